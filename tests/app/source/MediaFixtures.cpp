// Compound files, images and texts for the tests.
#include <objbase.h>
#include <propidl.h>
// GDI+ wants min and max, which NOMINMAX takes away.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include "DocumentFixtures.h"

namespace fixtures {

namespace {

// Reads the stream from its start, wherever a writer left the position, and shrinks the result to
// the bytes actually read. An empty string stands for failure as well as for an empty stream.
// STATFLAG_NONAME spares a name that would have to be freed.
std::string StreamBytes(IStream* stream) {
    STATSTG stat = {};
    LARGE_INTEGER zero = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr)))
        return std::string();
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    ULONG read = 0;
    if (!bytes.empty() && FAILED(stream->Read(&bytes[0], static_cast<ULONG>(bytes.size()), &read)))
        return std::string();
    bytes.resize(read);
    return bytes;
}

bool FindEncoder(const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<unsigned char> buffer(size);
    // The size is in bytes and covers more than count records, because the strings that the
    // records point to lie in the same buffer. The class is copied out before the buffer goes.
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, mimeType) == 0) {
            clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

std::string Convert(const std::wstring& text, UINT codePage) {
    // The first call only measures. With an explicit input length no terminator is counted or
    // written, and an empty text yields 0 and so an empty result.
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string bytes(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0], length, nullptr,
                            nullptr);
    return bytes;
}

bool WriteAuthor(IStorage* storage, const std::string& author) {
    IPropertySetStorage* sets = nullptr;
    if (FAILED(storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets))))
        return false;
    IPropertyStorage* properties = nullptr;
    HRESULT hr = sets->Create(FMTID_SummaryInformation, nullptr, PROPSETFLAG_ANSI,
                              STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &properties);
    sets->Release();
    if (FAILED(hr))
        return false;
    PROPSPEC property = {};
    property.ulKind = PRSPEC_PROPID;
    property.propid = PIDSI_AUTHOR;
    PROPVARIANT value;
    PropVariantInit(&value);
    value.vt = VT_LPSTR;
    // The value borrows the caller's string, which writing only reads. It must not be cleared with
    // PropVariantClear, which would free memory that the variant does not own.
    value.pszVal = const_cast<char*>(author.c_str());
    hr = properties->WriteMultiple(1, &property, &value, PID_FIRST_USABLE);
    if (SUCCEEDED(hr))
        hr = properties->Commit(STGC_DEFAULT);
    properties->Release();
    return SUCCEEDED(hr);
}

}  // namespace

// Once a step fails, ok skips the remaining ones, yet whatever was opened is still released.
bool WriteCompoundFile(const std::wstring& path, const CompoundSpec& layout) {
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        return false;
    bool ok = SUCCEEDED(storage->SetClass(layout.rootClass));
    for (const std::wstring& name : layout.streams) {
        IStream* stream = nullptr;
        ok = ok && SUCCEEDED(storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                   0, 0, &stream));
        if (stream) {
            ok = ok && SUCCEEDED(stream->Write("content", 7, nullptr));
            stream->Release();
        }
    }
    for (const std::wstring& name : layout.storages) {
        IStorage* child = nullptr;
        ok = ok && SUCCEEDED(storage->CreateStorage(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                    0, 0, &child));
        if (child)
            child->Release();
    }
    if (!layout.author.empty())
        ok = ok && WriteAuthor(storage, layout.author);
    ok = ok && SUCCEEDED(storage->Commit(STGC_DEFAULT));
    // The file was opened for exclusive use, so a test can load or read it only after this
    // release.
    storage->Release();
    return ok;
}

std::string EncodeImage(const wchar_t* mimeType) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return std::string();
    std::string bytes;
    {
        // The inner block ends the bitmap's life before GdiplusShutdown, which must come after all
        // GDI+ objects are gone. Colours reach 3 * 60 = 180 and fit a byte.
        Gdiplus::Bitmap bitmap(4, 4, PixelFormat24bppRGB);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                bitmap.SetPixel(x, y, Gdiplus::Color(255, static_cast<BYTE>(x * 60), static_cast<BYTE>(y * 60), 90));
        }
        CLSID encoder;
        IStream* stream = nullptr;
        // TRUE lets the last release free the memory, so the bytes have to be copied out before
        // it.
        if (FindEncoder(mimeType, encoder) && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
            if (bitmap.Save(stream, &encoder, nullptr) == Gdiplus::Ok)
                bytes = StreamBytes(stream);
            stream->Release();
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return bytes;
}

std::string EnhancedMetafile() {
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // With a null buffer the call just returns the size needed.
    std::string bytes(GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0]));
    DeleteEnhMetaFile(metafile);
    return bytes;
}

std::string WindowsMetafile(bool placeable) {
    HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    HMETAFILE metafile = CloseMetaFile(dc);
    std::string bytes(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), &bytes[0]);
    DeleteMetaFile(metafile);
    if (!placeable)
        return bytes;
    // Key, handle, bounds 0 0 10 10, 1440 units an inch, reserved, checksum.
    std::string header;
    PutLe32(header, 0x9AC6CDD7);
    for (uint32_t word : {0u, 0u, 0u, 10u, 10u, 1440u, 0u, 0u})
        PutLe16(header, word);
    // The checksum is the XOR of the ten words before it: 0xCDD7 ^ 0x9AC6 = 0x5711, the two 10s
    // cancel out, and 0x05A0 (1440) turns it into 0x52B1. The casts keep bytes such as 0xD7 from
    // turning negative and filling the high bits.
    uint32_t checksum = 0;
    for (size_t i = 0; i < header.size(); i += 2)
        checksum ^= static_cast<unsigned char>(header[i]) | (static_cast<unsigned char>(header[i + 1]) << 8);
    PutLe16(header, checksum);
    return header + bytes;
}

std::string Icon() {
    std::string bytes;
    PutLe16(bytes, 0);  // icon directory: reserved, type 1, one image
    PutLe16(bytes, 1);
    PutLe16(bytes, 1);
    bytes += std::string("\x01\x01\x00\x00", 4);  // 1x1, no palette, reserved
    PutLe16(bytes, 1);                              // planes
    PutLe16(bytes, 32);                             // bits
    // Size of the image: 40 bytes of header, 4 for the one pixel, 4 for the mask row padded to 32
    // bits.
    PutLe32(bytes, 40 + 4 + 4);
    // Offset of the image: 6 bytes of directory plus one entry of 16.
    PutLe32(bytes, 22);
    PutLe32(bytes, 40);  // BITMAPINFOHEADER, height doubled for the mask
    PutLe32(bytes, 1);
    PutLe32(bytes, 2);
    PutLe16(bytes, 1);
    PutLe16(bytes, 32);
    // The fields so far take 16 of the header's 40 bytes; six zeros of 4 bytes fill the other 24.
    for (int i = 0; i < 6; ++i)
        PutLe32(bytes, 0);
    PutLe32(bytes, 0xFF3366CC);  // the pixel
    PutLe32(bytes, 0);           // the mask row
    return bytes;
}

std::string Utf16Le(const std::wstring& text, bool byteOrderMark) {
    std::string bytes = byteOrderMark ? "\xFF\xFE" : "";
    // Code units go out as they are; wchar_t has 16 bits on Windows, so surrogate pairs pass
    // through.
    for (wchar_t c : text)
        PutLe16(bytes, c);
    return bytes;
}

std::string Utf8(const std::wstring& text) { return Convert(text, CP_UTF8); }

std::string Ansi(const std::wstring& text) { return Convert(text, CP_ACP); }

std::string ReadFileBytes(const std::wstring& path) {
    // Sharing for reading only makes this fail while another handle has the file open for writing.
    // Failure gives the same empty string as an empty file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which ends the loop just as an error
    // does.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

}  // namespace fixtures
