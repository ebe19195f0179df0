// How the engine reads a document it is given as a stream: all of it at
// once, in large pieces, never past the size the stream states.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTestUtil.h"
#include "TestDocuments.h"
#include "base/MemoryStream.h"

namespace {

// An IStream over bytes that counts its reads and notes any that reaches
// past the end (which Wine's global-memory stream would serve from beyond
// its block).
class CountingStream final : public IStream {
public:
    explicit CountingStream(std::string bytes) : bytes(std::move(bytes)) {}

    int reads = 0;
    bool readPastEnd = false;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IStream || riid == IID_ISequentialStream) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&refs);
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
        reads++;
        if (pos + count > bytes.size())
            readPastEnd = true;
        ULONG n = pos >= bytes.size() ? 0 : ULONG(std::min<uint64_t>(count, bytes.size() - pos));
        memcpy(buffer, bytes.data() + pos, n);
        pos += n;
        if (read)
            *read = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override {
        int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? int64_t(pos) : int64_t(bytes.size());
        if (base + move.QuadPart < 0)
            return STG_E_INVALIDFUNCTION;
        pos = uint64_t(base + move.QuadPart);
        if (now)
            now->QuadPart = pos;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG();
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    ~CountingStream() = default;
    std::string bytes;
    uint64_t pos = 0;
    LONG refs = 1;
};

// The same document through our memory stream and through a plain IStream
// gives the same pages, also in a copy made for another thread.
TEST(EngineStream, MemoryStreamAndOtherStreamsGiveTheSamePages) {
    std::string pdf = DrawingPdf();
    IStream* memory = CreateMemoryStream(pdf.data(), pdf.size());
    ASSERT_TRUE(memory);
    std::unique_ptr<PdfEngine> inPlace(CreatePdfEngine(memory, nullptr));
    memory->Release();  // the engine keeps what it reads
    ASSERT_TRUE(inPlace);
    auto other = LoadPdf(pdf);
    ASSERT_TRUE(other);
    std::unique_ptr<BaseEngine> copy(inPlace->CreateCopy());
    ASSERT_TRUE(copy);
    inPlace.reset();  // the copy outlives the engine it came from
    ASSERT_EQ(other->PageCount(), copy->PageCount());
    for (int p = 1; p <= copy->PageCount(); p++) {
        SCOPED_TRACE(p);
        EXPECT_EQ(0, CompareImages(RenderWithEngine(copy.get(), p, 1.0f, 0), RenderWithEngine(other.get(), p, 1.0f, 0), 0)
                         .maxDiff);
    }
    size_t size = 0;
    unsigned char* data = copy->CopyFileData(&size);
    ASSERT_TRUE(data);
    EXPECT_EQ(pdf, std::string(reinterpret_cast<char*>(data), size));
    free(data);
}

// Another IStream is read in large blocks (MuPDF asks for single bytes as
// often as for more), never past its size, also when the file's offsets
// point beyond its end.
TEST(EngineStream, OtherStreamsAreReadInBoundedBlocks) {
    std::string pdf = DrawingPdf();
    std::string damaged = pdf;
    // The cross-reference offset now points far past the end.
    size_t at = damaged.rfind("startxref\n");
    ASSERT_NE(std::string::npos, at);
    damaged = damaged.substr(0, at) + "startxref\n99999999\n%%EOF\n";
    for (const std::string* bytes : {&pdf, &damaged}) {
        auto* stream = new CountingStream(*bytes);
        std::unique_ptr<PdfEngine> engine(CreatePdfEngine(stream, nullptr));
        ASSERT_TRUE(engine);  // repaired by MuPDF
        for (int p = 1; p <= engine->PageCount(); p++)
            EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), p, 0.5f, 0)), 0u);
        EXPECT_FALSE(stream->readPastEnd);
        EXPECT_LT(stream->reads, 20) << "bytes read in small pieces";
        engine.reset();
        stream->Release();
    }
}

}  // namespace
