/*
 * Checks read-only IStream objects over a block of bytes, built either from a pointer and a length
 * or from a global memory block. The read and clone tests run over both kinds with the same
 * expectations, using helpers that turn Seek and Read into plain numbers and strings. Each stream
 * keeps a position of its own, clones included, and this is what lets several threads read the
 * same content at once through separate clones.
 */
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/MemoryStream.h"

namespace {

// COM objects are reference counted and must not be deleted, so the smart pointer gives up its one
// reference instead.
struct Release {
    void operator()(IUnknown* unknown) const { unknown->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, Release>;

// A move of 0 from STREAM_SEEK_CUR asks for the position without changing it. After a failed seek
// the returned number says nothing about the position, so callers check hr and ask again.
uint64_t SeekTo(IStream* stream, int64_t offset, DWORD origin, HRESULT* hr = nullptr) {
    LARGE_INTEGER move;
    move.QuadPart = offset;
    ULARGE_INTEGER now = {};
    HRESULT result = stream->Seek(move, origin, &now);
    if (hr)
        *hr = result;
    return now.QuadPart;
}

// The buffer has 16 spare bytes, and all of it starts with a filler value, so a write past the
// reported count is noticed. The odd start value of read exposes a Read that never sets the count.
std::string ReadUpTo(IStream* stream, ULONG wanted, HRESULT* hr = nullptr) {
    std::string buffer(wanted + 16, '\x5a');
    ULONG read = 12345;
    HRESULT result = stream->Read(&buffer[0], wanted, &read);
    if (hr)
        *hr = result;
    EXPECT_LE(read, wanted);
    // Nothing is written beyond what was read.
    EXPECT_EQ(std::string(buffer.size() - read, '\x5a'), buffer.substr(read));
    buffer.resize(read);
    return buffer;
}

// The block is returned unlocked and belongs to the caller. The extra bytes hold 'X', so a stream
// that runs past the given size returns visibly wrong data.
HGLOBAL GlobalCopy(const std::string& bytes, size_t extra) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + extra);
    void* p = GlobalLock(mem);
    memset(p, 'X', bytes.size() + extra);
    memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(mem);
    return mem;
}

// Both constructors give the same stream; the global block may be larger
// than the bytes (as GlobalAlloc rounds up), and its excess is never seen.
std::vector<StreamPtr> StreamsOver(const std::string& bytes) {
    std::vector<StreamPtr> streams;
    streams.emplace_back(CreateMemoryStream(bytes.data(), bytes.size()));
    // The stream takes over the global block, which is why it is not freed here.
    streams.emplace_back(CreateMemoryStreamOnHGlobal(GlobalCopy(bytes, 37), bytes.size()));
    return streams;
}

TEST(MemoryStream, ReadsStopAtTheEndWhateverThePosition) {
    const std::string bytes = "0123456789";
    for (StreamPtr& owned : StreamsOver(bytes)) {
        IStream* stream = owned.get();
        ASSERT_NE(nullptr, stream);
        HRESULT hr;
        EXPECT_EQ("0123", ReadUpTo(stream, 4, &hr));
        EXPECT_EQ(S_OK, hr);
        // A read across the end gives what is there, S_FALSE for the short count.
        EXPECT_EQ("456789", ReadUpTo(stream, 100, &hr));
        EXPECT_EQ(S_FALSE, hr);
        EXPECT_EQ("", ReadUpTo(stream, 1, &hr));
        EXPECT_EQ(S_FALSE, hr);

        // Positions past the end are valid and read as empty. The large offsets catch a position
        // cut to 32 bits: 0xffffffff + 7 would shrink to 6 and wrongly read "6789".
        struct Case {
            int64_t offset;
            DWORD origin;
            uint64_t position;
            const char* read;
        } cases[] = {
            {3, STREAM_SEEK_SET, 3, "3456789"},
            {-2, STREAM_SEEK_END, 8, "89"},
            {10, STREAM_SEEK_SET, 10, ""},                         // exactly at the end
            {1000000, STREAM_SEEK_SET, 1000000, ""},               // past it
            {INT64_C(0x7fffffff00000000), STREAM_SEEK_SET, UINT64_C(0x7fffffff00000000), ""},
            {5, STREAM_SEEK_END, 15, ""},
            {0xffffffffLL + 7, STREAM_SEEK_SET, 0xffffffffULL + 7, ""},  // beyond 32 bits
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.position, SeekTo(stream, c.offset, c.origin, &hr)) << c.offset;
            EXPECT_EQ(S_OK, hr);
            EXPECT_EQ(c.read, ReadUpTo(stream, 64)) << c.offset;
        }

        // Back from far past the end lands on real bytes again.
        SeekTo(stream, 1000, STREAM_SEEK_SET);
        // 1000 - 993 = 7 works out only if the far position was kept as it was and not pulled back
        // to the end at 10.
        EXPECT_EQ(7u, SeekTo(stream, -993, STREAM_SEEK_CUR));
        EXPECT_EQ("789", ReadUpTo(stream, 64));

        // Before the start is refused and leaves the position alone.
        SeekTo(stream, 4, STREAM_SEEK_SET);
        SeekTo(stream, -5, STREAM_SEEK_CUR, &hr);
        EXPECT_TRUE(FAILED(hr));
        // Adding this offset to the size of 10 overflows a signed 64-bit integer, and must fail
        // rather than wrap to some other position.
        SeekTo(stream, INT64_MAX, STREAM_SEEK_END, &hr);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(4u, SeekTo(stream, 0, STREAM_SEEK_CUR));
    }
}

TEST(MemoryStream, StatClonesAndBytes) {
    const std::string bytes(5000, 'q');
    for (StreamPtr& owned : StreamsOver(bytes)) {
        IStream* stream = owned.get();
        STATSTG stat;
        ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
        // The size is that of the bytes given, even for the global block, which was allocated at
        // least 37 bytes larger.
        EXPECT_EQ(5000u, stat.cbSize.QuadPart);
        EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), stat.type);

        // A clone starts where its original stands, then each moves alone.
        SeekTo(stream, 100, STREAM_SEEK_SET);
        IStream* rawClone = nullptr;
        ASSERT_EQ(S_OK, stream->Clone(&rawClone));
        StreamPtr clone(rawClone);
        EXPECT_EQ(100u, SeekTo(clone.get(), 0, STREAM_SEEK_CUR));
        // This leaves 10 of the 5000 bytes for the clone to read, while the original must still
        // stand at 100.
        SeekTo(clone.get(), 4990, STREAM_SEEK_SET);
        EXPECT_EQ(10u, ReadUpTo(clone.get(), 64).size());
        EXPECT_EQ(100u, SeekTo(stream, 0, STREAM_SEEK_CUR));
    }
}

TEST(MemoryStream, RefusesWhatItCannotServe) {
    EXPECT_EQ(nullptr, CreateMemoryStream(nullptr, 3));
    StreamPtr empty(CreateMemoryStream(nullptr, 0));
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ("", ReadUpTo(empty.get(), 8));

    // A size beyond the block is refused (and the block freed: not checkable
    // here beyond not crashing).
    EXPECT_EQ(nullptr, CreateMemoryStreamOnHGlobal(GlobalCopy("abc", 0), 1 << 20));
    // A null handle is refused even for 0 bytes, unlike the null pointer above, which makes an
    // empty stream.
    EXPECT_EQ(nullptr, CreateMemoryStreamOnHGlobal(nullptr, 0));

    // Read-only: nothing is written or resized.
    StreamPtr stream(CreateMemoryStream("abc", 3));
    // The 9 must be overwritten with 0 although the write fails.
    ULONG written = 9;
    EXPECT_TRUE(FAILED(stream->Write("z", 1, &written)));
    EXPECT_EQ(0u, written);
    ULARGE_INTEGER size;
    size.QuadPart = 1;
    EXPECT_TRUE(FAILED(stream->SetSize(size)));
    EXPECT_EQ("abc", ReadUpTo(stream.get(), 8));
}

TEST(MemoryStream, CopyToStopsAtTheEnd) {
    StreamPtr stream(CreateMemoryStream("hello world", 11));
    IStream* rawTarget = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &rawTarget));
    StreamPtr target(rawTarget);
    SeekTo(stream.get(), 6, STREAM_SEEK_SET);
    ULARGE_INTEGER wanted, read, written;
    // Only 11 - 6 = 5 bytes remain. Running out early still counts as S_OK here, whereas a short
    // Read reports S_FALSE.
    wanted.QuadPart = 1000;
    ASSERT_EQ(S_OK, stream->CopyTo(target.get(), wanted, &read, &written));
    EXPECT_EQ(5u, read.QuadPart);
    EXPECT_EQ(5u, written.QuadPart);
    // The copy left the target's position behind the last byte written, so it is rewound before
    // reading.
    SeekTo(target.get(), 0, STREAM_SEEK_SET);
    char out[8] = {};
    ULONG n = 0;
    target->Read(out, sizeof(out), &n);
    EXPECT_EQ("world", std::string(out, n));
}

TEST(MemoryStream, ClonesReadOnManyThreads) {
    std::string bytes(1 << 16, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    StreamPtr stream(CreateMemoryStream(bytes.data(), bytes.size()));
    std::vector<std::thread> threads;
    // Each thread counts in its own slot, and the vector keeps its size while they run, so no lock
    // is needed.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        IStream* clone = nullptr;
        ASSERT_EQ(S_OK, stream->Clone(&clone));
        threads.emplace_back([clone, t, &bytes, &mismatches] {
            for (int round = 0; round < 200; ++round) {
                // The range goes 500 past the end to cover short and empty reads. In round 67,
                // thread 0 starts at 65459 and gets the last 77 bytes, while thread 1 starts at
                // 65590 and gets none.
                int64_t at = (round * 977 + t * 131) % (bytes.size() + 500);
                SeekTo(clone, at, STREAM_SEEK_SET);
                char chunk[300];
                ULONG read = 0;
                clone->Read(chunk, sizeof(chunk), &read);
                size_t expected = at < static_cast<int64_t>(bytes.size())
                                      ? std::min<size_t>(300, bytes.size() - at) : 0;
                // After an empty read the comparison uses offset 0, as a pointer from a position
                // past the end would be invalid even for 0 bytes.
                if (read != expected || memcmp(chunk, bytes.data() + (read ? at : 0), read) != 0)
                    ++mismatches[t];
            }
            // The thread owns its clone's reference and gives it up while other clones may still
            // be reading.
            clone->Release();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(4, 0), mismatches);
}

}  // namespace
