/*
 * Builds Office input documents in memory and watches a fake server through the log file it
 * writes. A document is produced either as a compound file, by OLE storage over global memory, or
 * as a hand-written ZIP, and comes back as a byte string the tests pass to the host. The server
 * object sets process-wide environment variables naming the log and options, so it must exist
 * before a server is started. Its queries keep no state: they reread the log, and process ids are
 * taken from there too. The window helpers give tests a parent window and rectangles in its client
 * coordinates.
 */
#include "TvOfficeFrame/OfficeFixtures.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>

#include "officeserver/FakeServerProtocol.h"
#include "winkit/PrivateHeap.h"

namespace officetest {

namespace {

// The host's objects live on the reader's private heap, as in the reader.
class PrivateHeapEnvironment : public ::testing::Environment {
public:
    // Runs once, before the first test. The environment is handed over to gtest, which deletes it,
    // so nothing here frees it.
    void SetUp() override { ASSERT_TRUE(winkit::CreatePrivateHeap()); }
};
::testing::Environment* const HEAP = ::testing::AddGlobalTestEnvironment(new PrivateHeapEnvironment);

}  // namespace

// Tests pick entries by index (0 for Word, 1 for Excel, 4 for Visio), so the order matters as much
// as the contents.
const KindCase KIND_CASES[5] = {
    {0x101, L"Word", L"{00020906-0000-0000-C000-000000000046}"},
    {0x102, L"Excel", L"{00020820-0000-0000-C000-000000000046}"},
    {0x104, L"PowerPoint", L"{64818D10-4F9B-11CF-86EA-00AA00B929E8}"},
    {0x108, L"Project", L"{74B78F3A-C8C8-11D1-BE11-00C04FB6FAF1}"},
    {0x110, L"Visio", L"{00021A14-0000-0000-C000-000000000046}"},
};

namespace {

std::string BytesOfLockBytes(ILockBytes* lockBytes) {
    STATSTG stat = {};
    HGLOBAL block = nullptr;
    if (FAILED(lockBytes->Stat(&stat, STATFLAG_NONAME)) || FAILED(GetHGlobalFromILockBytes(lockBytes, &block)))
        return std::string();
    // The length comes from Stat because a global memory block may be allocated larger than the
    // data in it; the block's own size could add stray bytes at the end.
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    void* data = GlobalLock(block);
    std::memcpy(&bytes[0], data, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// The bitwise CRC-32 that ZIP entries carry: start with all ones, complement at the end. Empty
// input gives 0.
unsigned Crc32(const std::string& bytes) {
    unsigned crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction makes a mask without a branch: a low bit of 1 gives 0xFFFFFFFF and
        // applies the polynomial, a low bit of 0 gives 0 and leaves a plain shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// ZIP numbers are little-endian, so 0x4B50 is written as the bytes 50 4B. Bits above the low 16
// are dropped.
void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::string CompoundDocument(const wchar_t* clsid, const std::wstring& title) {
    ILockBytes* lockBytes = nullptr;
    IStorage* storage = nullptr;
    std::string bytes;
    // TRUE ties the global memory to the lock bytes object: the last release frees it, so the
    // bytes have to be copied out before that.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &lockBytes)))
        return bytes;
    if (SUCCEEDED(StgCreateDocfileOnILockBytes(lockBytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                               &storage))) {
        CLSID id;
        CLSIDFromString(clsid, &id);
        // The class id is stored in the root storage, which is how a reader of the file learns the
        // document's application.
        WriteClassStg(storage, id);
        IStream* stream = nullptr;
        if (SUCCEEDED(storage->CreateStream(fakeoffice::TITLE_STREAM, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                            0, 0, &stream))) {
            stream->Write(title.data(), static_cast<ULONG>(title.size() * sizeof(wchar_t)), nullptr);
            stream->Release();
        }
        // Commit and release come before the copy, so that the storage has written everything to
        // the lock bytes by the time they are read.
        storage->Commit(STGC_DEFAULT);
        storage->Release();
        bytes = BytesOfLockBytes(lockBytes);
    }
    lockBytes->Release();
    return bytes;
}

std::string WordPackage() {
    const std::pair<std::string, std::string> parts[] = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Override "
         "PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>"
         "\xe4\xbd\xa0\xe5\xa5\xbd</w:t></w:r></w:p></w:body></w:document>"},
    };
    // Entries go straight into the archive while their directory records gather separately, since
    // the central directory must follow all of the entries.
    std::string zip, directory;
    unsigned count = 0;
    for (const auto& part : parts) {
        // Taken before the local header is written, as the directory has to point at that header.
        // The first part is at 0; the second is at 30 header bytes plus 19 name bytes plus the
        // first part's content size.
        unsigned offset = static_cast<unsigned>(zip.size());
        unsigned crc = Crc32(part.second);
        unsigned size = static_cast<unsigned>(part.second.size());
        Put32(zip, 0x04034B50);
        Put16(zip, 20);
        Put16(zip, 0);
        Put16(zip, 0);  // stored
        Put16(zip, 0);
        // The date field packs the day in the low 5 bits and the month in the next 4, so 0x21 is
        // day 1 of month 1. Zero would be no valid date.
        Put16(zip, 0x21);
        Put32(zip, crc);
        // Compressed and uncompressed sizes are equal because the entries are stored.
        Put32(zip, size);
        Put32(zip, size);
        Put16(zip, static_cast<unsigned>(part.first.size()));
        Put16(zip, 0);
        zip += part.first + part.second;
        Put32(directory, 0x02014B50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0x21);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<unsigned>(part.first.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += part.first;
        ++count;
    }
    // Must be read before the directory is appended; the end record uses it to locate the
    // directory.
    unsigned directoryOffset = static_cast<unsigned>(zip.size());
    zip += directory;
    Put32(zip, 0x06054B50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, count);
    Put16(zip, count);
    Put32(zip, static_cast<unsigned>(directory.size()));
    Put32(zip, directoryOffset);
    Put16(zip, 0);
    return zip;
}

// Keeps one char for each UTF-16 unit, so only ASCII survives unchanged.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The log path is built from the directory member, which therefore has to be declared before it.
// As the variables belong to the whole process, two of these objects must not overlap: the first
// one destroyed would clear them for the other.
FakeServer::FakeServer(const std::wstring& options) : log_(dir_.Path() + L"\\server.log") {
    SetEnvironmentVariableW(fakeoffice::LOG_VARIABLE, log_.c_str());
    SetEnvironmentVariableW(fakeoffice::OPTIONS_VARIABLE, options.c_str());
}

FakeServer::~FakeServer() {
    for (DWORD pid : Processes()) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!process)
            continue;
        // A process that has ended can still be opened while somebody holds a handle to it; a zero
        // wait that times out shows it is really running.
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process, 9);
            // Termination is asynchronous, hence the bounded wait for the process to go.
            WaitForSingleObject(process, 5000);
        }
        CloseHandle(process);
    }
    SetEnvironmentVariableW(fakeoffice::LOG_VARIABLE, nullptr);
    SetEnvironmentVariableW(fakeoffice::OPTIONS_VARIABLE, nullptr);
}

std::vector<std::string> FakeServer::Lines() const {
    std::vector<std::string> lines;
    // Full sharing lets the log be read while a server has it open for writing. A log that does
    // not exist yet reads as no lines.
    HANDLE file = CreateFileW(log_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    size_t start = 0;
    // Only text ended by a newline counts, so a line still being written is not seen half
    // finished: "a\nb" yields just "a".
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool FakeServer::HasLine(const std::string& line) const {
    for (const std::string& seen : Lines()) {
        if (seen == line)
            return true;
    }
    return false;
}

bool FakeServer::HasLineStartingWith(const std::string& prefix) const {
    for (const std::string& seen : Lines()) {
        if (seen.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> FakeServer::Calls() const {
    std::vector<std::string> calls;
    for (const std::string& line : Lines()) {
        // Searching backwards from position 0 can match only at the start of the line. The
        // trailing space keeps longer words with the same beginning out.
        if (line.rfind("invoke ", 0) == 0 || line.rfind("exec ", 0) == 0 || line.rfind("key ", 0) == 0)
            calls.push_back(line);
    }
    return calls;
}

bool FakeServer::WaitForLine(const std::string& line, DWORD ms) const {
    return testsupport::PumpUntil([&] { return HasLine(line); }, ms);
}

std::vector<DWORD> FakeServer::Processes() const {
    std::vector<DWORD> pids;
    for (const std::string& line : Lines()) {
        // The prefix is 10 characters long, so "start pid=412" gives 412.
        if (line.rfind("start pid=", 0) == 0)
            pids.push_back(static_cast<DWORD>(std::stoul(line.substr(10))));
    }
    return pids;
}

bool FakeServer::WaitForExit(DWORD ms) const {
    return testsupport::PumpUntil(
        [&] {
            // The log is read again on every check, so a server that starts during the wait is
            // included. With no process logged the result is true at once.
            for (DWORD pid : Processes()) {
                HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
                if (!process)
                    continue;  // gone
                bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
                CloseHandle(process);
                if (running)
                    return false;
            }
            return true;
        },
        ms);
}

void FakeServer::ClearLog() const {
    // Truncating needs an existing file; without one the call fails and no empty log is created.
    HANDLE file = CreateFileW(log_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              TRUNCATE_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

namespace {

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

HostWindow::HostWindow(int width, int height) {
    // A window class can be registered only once per process, while tests create many of these
    // windows.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"TavrelOfficeTestHost";
        RegisterClassExW(&wc);
        registered = true;
    }
    // The initial size is a placeholder; the next call sets the requested client size before the
    // window is shown.
    hwnd_ = CreateWindowExW(0, L"TavrelOfficeTestHost", L"Office host test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            50, 50, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetClientSize(width, height);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
}

HostWindow::~HostWindow() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void HostWindow::SetClientSize(int width, int height) {
    RECT rc = {0, 0, width, height};
    // Turns the client rectangle into the outer one, whose left and top become negative. With
    // borders of 8 and a top of 31, 640x480 becomes (-8,-31)-(648,488), so the window is sized
    // 656x519.
    AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
}

RECT RectIn(HWND window, HWND reference) {
    RECT rc = {};
    GetWindowRect(window, &rc);
    // The rectangle is mapped as two points from screen to client coordinates. If the reference's
    // client area starts at (58,81), a window at (58,81)-(698,561) becomes (0,0)-(640,480).
    MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

}  // namespace officetest
