#include "views/ImageFrameSize.h"

#include <wincodec.h>

#include <cstring>

namespace views {

namespace {

template <class T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p)
            p->Release();
    }
};

// COM for this thread, for as long as the size is read; a thread already in
// another apartment keeps it.
class ComScope {
public:
    ComScope() : m_hr(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_hr;
};

bool Rewind(IStream* stream) {
    LARGE_INTEGER start = {};
    return SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr));
}

}  // namespace

bool SizeReadableFromHeaders(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    if (!p || size < 4)
        return false;
    return memcmp(p, "BM", 2) == 0 || memcmp(p, "II*\0", 4) == 0 || memcmp(p, "MM\0*", 4) == 0 ||
           memcmp(p, "\xFF\xD8\xFF", 3) == 0;
}

bool ReadFirstFrameSize(IStream* stream, UINT* width, UINT* height) {
    bool read = false;
    {
        ComScope com;
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        // Only the headers are read here: the decoders decode pixels when
        // they are copied out, which this never asks for.
        read = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IWICImagingFactory, reinterpret_cast<void**>(&factory.p))) &&
               SUCCEEDED(factory.p->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                            &decoder.p)) &&
               SUCCEEDED(decoder.p->GetFrame(0, &frame.p)) && SUCCEEDED(frame.p->GetSize(width, height));
    }
    return Rewind(stream) && read;
}

}  // namespace views
