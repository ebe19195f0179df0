// Zoom and paging of a hosted document: each application exposes them
// differently, so they become late-bound automation calls per application,
// or keys posted to the document where no automation path is used.
#include "TvOfficeFrame/OfficeAutomation.h"
#include "TvOfficeFrame/OfficeDocObject.h"
#include "TvOfficeFrame/OfficeFrame.h"

using office::GetObjectPath;
using office::InvokeByName;
using office::Step;
using office::VariantBool;
using office::VariantI4;
using office::VariantR8;

namespace {

constexpr int kFitPage = -2;
constexpr int kFitWidth = -1;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;

int ClampZoom(int value) {
    if (value == kFitPage || value == kFitWidth)
        return value;
    if (value < kMinZoom)
        return kMinZoom;
    return value > kMaxZoom ? kMaxZoom : value;
}

// Releases the object it is given when it goes.
class DispatchRef {
public:
    DispatchRef() = default;
    explicit DispatchRef(IDispatch* object) : object_(object) {}
    ~DispatchRef() {
        if (object_)
            object_->Release();
    }
    DispatchRef(const DispatchRef&) = delete;
    DispatchRef& operator=(const DispatchRef&) = delete;
    IDispatch* Get() const { return object_; }
    IDispatch** Out() { return &object_; }

private:
    IDispatch* object_ = nullptr;
};

HRESULT WordZoomObject(IDispatch* document, IDispatch** zoom) {
    return GetObjectPath(document, {Step(L"ActiveWindow"), Step(L"ActivePane"), Step(L"View"), Step(L"Zoom")},
                         zoom);
}

HRESULT ExcelWindow(IDispatch* document, IDispatch** window) {
    return GetObjectPath(document, {Step(L"Windows"), Step(L"Item", VariantI4(1))}, window);
}

HRESULT VisioWindow(IDispatch* document, IDispatch** window) {
    return GetObjectPath(document, {Step(L"Application"), Step(L"ActiveWindow")}, window);
}

void PostKey(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

}  // namespace

HRESULT COfficeFrame::SetZoom(int value) {
    if (!doc)
        return E_ACCESSDENIED;
    DispatchRef document(AutomationObject());
    if (!document.Get())
        return S_FALSE;
    value = ClampZoom(value);
    DispatchRef target;
    HRESULT hr = S_FALSE;
    switch (doc->Application()) {
    case OfficeApplication::Word:
        hr = WordZoomObject(document.Get(), target.Out());
        if (SUCCEEDED(hr)) {
            if (value == kFitPage || value == kFitWidth)
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"PageFit",
                                  {VariantI4(value == kFitPage ? 1 : 2)});
            else
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Percentage", {VariantI4(value)});
        }
        break;
    case OfficeApplication::Excel:
        hr = ExcelWindow(document.Get(), target.Out());
        if (SUCCEEDED(hr)) {
            if (value == kFitPage || value == kFitWidth)
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantBool(true)});
            else
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantI4(value)});
        }
        break;
    case OfficeApplication::Visio:
        hr = VisioWindow(document.Get(), target.Out());
        if (SUCCEEDED(hr)) {
            if (value == kFitPage || value == kFitWidth)
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"ViewFit",
                                  {VariantI4(value == kFitPage ? 1 : 2)});
            else
                hr = InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantR8(value / 100.0)});
        }
        break;
    default:
        break;
    }
    return hr;
}

HRESULT COfficeFrame::GetZoom(int* percentage) {
    if (!percentage)
        return E_POINTER;
    if (!doc)
        return E_ACCESSDENIED;
    DispatchRef document(AutomationObject());
    if (!document.Get())
        return S_FALSE;
    DispatchRef target;
    const wchar_t* member = nullptr;
    HRESULT hr = S_FALSE;
    switch (doc->Application()) {
    case OfficeApplication::Word:
        hr = WordZoomObject(document.Get(), target.Out());
        member = L"Percentage";
        break;
    case OfficeApplication::Excel:
        hr = ExcelWindow(document.Get(), target.Out());
        member = L"Zoom";
        break;
    case OfficeApplication::Visio:
        hr = VisioWindow(document.Get(), target.Out());
        member = L"Zoom";
        break;
    default:
        return S_FALSE;  // no row: the value stays as it is
    }
    if (FAILED(hr))
        return hr;
    VARIANT value;
    hr = InvokeByName(target.Get(), DISPATCH_PROPERTYGET, &value, member);
    if (FAILED(hr))
        return hr;
    VARIANT number;
    VariantInit(&number);
    if (doc->Application() == OfficeApplication::Word) {
        hr = VariantChangeType(&number, &value, 0, VT_I4);
        if (SUCCEEDED(hr))
            *percentage = number.lVal;
    } else {
        hr = VariantChangeType(&number, &value, 0, VT_R8);
        if (SUCCEEDED(hr)) {
            double scaled = doc->Application() == OfficeApplication::Visio ? number.dblVal * 100.0 : number.dblVal;
            *percentage = static_cast<int>(scaled);
        }
    }
    VariantClear(&number);
    VariantClear(&value);
    return hr;
}

HRESULT COfficeFrame::ScrollPage(bool previous) {
    if (!doc)
        return E_ACCESSDENIED;
    switch (doc->Application()) {
    case OfficeApplication::Word:
    case OfficeApplication::PowerPoint: {
        DispatchRef document(AutomationObject());
        if (!document.Get())
            return S_FALSE;
        DispatchRef target;
        if (doc->Application() == OfficeApplication::Word) {
            HRESULT hr = GetObjectPath(document.Get(), {Step(L"ActiveWindow"), Step(L"ActivePane")}, target.Out());
            if (FAILED(hr))
                return hr;
            return InvokeByName(target.Get(), DISPATCH_METHOD, nullptr, L"PageScroll",
                                {VariantI4(previous ? 0 : 1), VariantI4(previous ? 1 : 0)});
        }
        HRESULT hr = GetObjectPath(document.Get(), {Step(L"SlideShowWindow"), Step(L"View")}, target.Out());
        if (FAILED(hr))
            return hr;
        return InvokeByName(target.Get(), DISPATCH_METHOD, nullptr, previous ? L"Previous" : L"Next");
    }
    default: {
        // The keys go where the document takes its keyboard input: the
        // server's active window, else its in-place window, else ours.
        HWND target = doc->ActiveWindow();
        if (!target)
            target = doc->InPlaceWindow();
        if (!target)
            target = doc->DocumentWindow();
        if (!target)
            return S_FALSE;
        PostKey(target, previous ? VK_UP : VK_DOWN);
        return S_OK;
    }
    }
}
