// Zoom and paging of a hosted document: each application exposes them
// differently, so they become late-bound automation calls per application,
// or keys posted to the document where no automation path is used. Each
// command's calls run as one bounded call (BoundedCall.h) on the document's
// in-place object.
#include "TvOfficeFrame/BoundedCall.h"
#include "TvOfficeFrame/OfficeAutomation.h"
#include "TvOfficeFrame/OfficeDocObject.h"
#include "TvOfficeFrame/OfficeFrame.h"

using office::BoundedCall;
using office::GetObjectPath;
using office::InvokeByName;
using office::ServerCall;
using office::Step;
using office::VariantBool;
using office::VariantI4;
using office::VariantR8;

namespace {

constexpr int FIT_PAGE = -2;
constexpr int FIT_WIDTH = -1;
constexpr int MIN_ZOOM = 10;
constexpr int MAX_ZOOM = 500;

int ClampZoom(int value) {
    if (value == FIT_PAGE || value == FIT_WIDTH)
        return value;
    if (value < MIN_ZOOM)
        return MIN_ZOOM;
    return value > MAX_ZOOM ? MAX_ZOOM : value;
}

// Releases the object it is given when it goes.
class DispatchRef {
public:
    DispatchRef() = default;
    explicit DispatchRef(IDispatch* object) : m_object(object) {}
    ~DispatchRef() {
        if (m_object)
            m_object->Release();
    }
    DispatchRef(const DispatchRef&) = delete;
    DispatchRef& operator=(const DispatchRef&) = delete;
    IDispatch* Get() const { return m_object; }
    IDispatch** Out() { return &m_object; }

private:
    IDispatch* m_object = nullptr;
};

HRESULT WordZoomObject(IDispatch* document, IDispatch** zoom) {
    return GetObjectPath(document, {Step(L"ActiveWindow"), Step(L"ActivePane"), Step(L"View"), Step(L"Zoom")},
                         zoom);
}

// Item takes 1 because Excel's collections count from one; this is the first window in the
// collection, picked by index.
HRESULT ExcelWindow(IDispatch* document, IDispatch** window) {
    return GetObjectPath(document, {Step(L"Windows"), Step(L"Item", VariantI4(1))}, window);
}

HRESULT VisioWindow(IDispatch* document, IDispatch** window) {
    return GetObjectPath(document, {Step(L"Application"), Step(L"ActiveWindow")}, window);
}

struct CommandInput {
    OfficeApplication application;
    int value;  // the zoom, or 1 for the previous page
};

// The calls below run on the bounded call's worker; the target is the
// document's in-place object, whose IDispatch is the automation object.

HRESULT AutomationObjectOf(ServerCall& call, DispatchRef& document) {
    HRESULT hr = call.target->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(document.Out()));
    // A success code with a null pointer is turned into an error, so callers can use
    // document.Get() after a single check.
    return SUCCEEDED(hr) && !document.Get() ? E_NOINTERFACE : hr;
}

HRESULT SetZoomOnServer(ServerCall& call) {
    DispatchRef document;
    HRESULT hr = AutomationObjectOf(call, document);
    if (FAILED(hr))
        return S_FALSE;  // no automation object: nothing to do
    const CommandInput& in = call.Input<CommandInput>();
    bool fit = in.value == FIT_PAGE || in.value == FIT_WIDTH;
    DispatchRef target;
    switch (in.application) {
    case OfficeApplication::Word:
        hr = WordZoomObject(document.Get(), target.Out());
        if (FAILED(hr))
            return hr;
        if (fit)
            return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"PageFit",
                                {VariantI4(in.value == FIT_PAGE ? 1 : 2)});
        return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Percentage", {VariantI4(in.value)});
    case OfficeApplication::Excel:
        hr = ExcelWindow(document.Get(), target.Out());
        if (FAILED(hr))
            return hr;
        if (fit)
            return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantBool(true)});
        return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantI4(in.value)});
    case OfficeApplication::Visio:
        hr = VisioWindow(document.Get(), target.Out());
        if (FAILED(hr))
            return hr;
        if (fit)
            return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"ViewFit",
                                {VariantI4(in.value == FIT_PAGE ? 1 : 2)});
        return InvokeByName(target.Get(), DISPATCH_PROPERTYPUT, nullptr, L"Zoom", {VariantR8(in.value / 100.0)});
    default:
        return S_FALSE;
    }
}

// The percentage comes back as the call's value.
HRESULT GetZoomOnServer(ServerCall& call) {
    DispatchRef document;
    if (FAILED(AutomationObjectOf(call, document)))
        return S_FALSE;
    OfficeApplication application = call.Input<CommandInput>().application;
    DispatchRef target;
    HRESULT hr;
    const wchar_t* member = L"Zoom";
    if (application == OfficeApplication::Word) {
        hr = WordZoomObject(document.Get(), target.Out());
        member = L"Percentage";
    } else if (application == OfficeApplication::Excel) {
        hr = ExcelWindow(document.Get(), target.Out());
    } else {
        // Whatever is neither Word nor Excel is treated as Visio here; GetZoom turns PowerPoint
        // and Other away before this runs.
        hr = VisioWindow(document.Get(), target.Out());
    }
    if (FAILED(hr))
        return hr;
    VARIANT value;
    hr = InvokeByName(target.Get(), DISPATCH_PROPERTYGET, &value, member);
    if (FAILED(hr))
        return hr;
    VARIANT number;
    VariantInit(&number);
    // The value is converted before use, whatever type the server returned: Word's to a whole
    // number, the others' to a double. Visio's fraction is scaled back, so 1.5 is reported as 150.
    if (application == OfficeApplication::Word) {
        hr = VariantChangeType(&number, &value, 0, VT_I4);
        if (SUCCEEDED(hr))
            call.value = number.lVal;
    } else {
        hr = VariantChangeType(&number, &value, 0, VT_R8);
        if (SUCCEEDED(hr))
            call.value = static_cast<LONG>(application == OfficeApplication::Visio ? number.dblVal * 100.0
                                                                                  : number.dblVal);
    }
    VariantClear(&number);
    VariantClear(&value);
    return hr;
}

HRESULT ScrollPageOnServer(ServerCall& call) {
    DispatchRef document;
    if (FAILED(AutomationObjectOf(call, document)))
        return S_FALSE;
    const CommandInput& in = call.Input<CommandInput>();
    bool previous = in.value != 0;
    DispatchRef target;
    if (in.application == OfficeApplication::Word) {
        HRESULT hr = GetObjectPath(document.Get(), {Step(L"ActiveWindow"), Step(L"ActivePane")}, target.Out());
        if (FAILED(hr))
            return hr;
        // PageScroll takes two counts, down and then up: the next page is (1, 0), the previous one
        // (0, 1).
        return InvokeByName(target.Get(), DISPATCH_METHOD, nullptr, L"PageScroll",
                            {VariantI4(previous ? 0 : 1), VariantI4(previous ? 1 : 0)});
    }
    // PowerPoint is paged through the view of its slide show; when that path cannot be followed,
    // the error goes back to the caller.
    HRESULT hr = GetObjectPath(document.Get(), {Step(L"SlideShowWindow"), Step(L"View")}, target.Out());
    if (FAILED(hr))
        return hr;
    return InvokeByName(target.Get(), DISPATCH_METHOD, nullptr, previous ? L"Previous" : L"Next");
}

// Posting returns without waiting for the window's thread, so a busy server does not hold up the
// caller. The low word is a repeat count of one; the two top bits of the key-up value mark a key
// that was down and is now released.
void PostKey(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

}  // namespace

HRESULT COfficeFrame::RunCommand(office::ServerCallFunction call, int value, LONG* result) {
    if (!m_doc)
        return E_ACCESSDENIED;
    if (m_doc->ServerHung())
        return office::SERVER_TIMEOUT;
    if (!m_doc->InPlaceObject())
        return S_FALSE;  // nothing is active to command
    CommandInput input = {m_doc->Application(), value};
    return m_doc->Watch(
        BoundedCall(m_doc->InPlaceObject(), IID_IOleInPlaceObject, call).Input(input).ReturningValue(result).Run());
}

HRESULT COfficeFrame::SetZoom(int value) {
    if (!m_doc)
        return E_ACCESSDENIED;
    OfficeApplication application = m_doc->Application();
    if (application == OfficeApplication::PowerPoint || application == OfficeApplication::Other)
        return S_FALSE;
    return RunCommand(SetZoomOnServer, ClampZoom(value), nullptr);
}

HRESULT COfficeFrame::GetZoom(int* percentage) {
    if (!percentage)
        return E_POINTER;
    if (!m_doc)
        return E_ACCESSDENIED;
    OfficeApplication application = m_doc->Application();
    if (application == OfficeApplication::PowerPoint || application == OfficeApplication::Other)
        return S_FALSE;  // no row: the value stays as it is
    LONG value = *percentage;
    HRESULT hr = RunCommand(GetZoomOnServer, 0, &value);
    if (hr == S_OK)
        *percentage = static_cast<int>(value);
    return hr;
}

HRESULT COfficeFrame::ScrollPage(bool previous) {
    if (!m_doc)
        return E_ACCESSDENIED;
    switch (m_doc->Application()) {
    case OfficeApplication::Word:
    case OfficeApplication::PowerPoint:
        return RunCommand(ScrollPageOnServer, previous ? 1 : 0, nullptr);
    default: {
        if (m_doc->ServerHung())
            return office::SERVER_TIMEOUT;
        // The keys go where the document takes its keyboard input: the
        // server's active window, else its in-place window, else ours.
        HWND target = m_doc->ActiveWindow();
        if (!target)
            target = m_doc->InPlaceWindow();
        if (!target)
            target = m_doc->DocumentWindow();
        if (!target)
            return S_FALSE;
        PostKey(target, previous ? VK_UP : VK_DOWN);
        return S_OK;
    }
    }
}
