#include "winkit/Window.h"

#include "winkit/AppModule.h"

namespace winkit {

namespace {
const wchar_t THIS_PROP[] = L"winkit.WindowImpl";
// The object whose window is being created on this thread: the first message
// of the new window (which may come before WM_NCCREATE) attaches it.
thread_local WindowImpl* tCreating = nullptr;
}  // namespace

WindowImpl::~WindowImpl() {
    if (!hwnd_ || !::IsWindow(hwnd_))
        return;
    if (superProc_) {
        UnsubclassWindow();
        return;
    }
    // The derived object is gone already: the window's last messages go to
    // the default procedure, not to this half-destroyed object.
    HWND hwnd = hwnd_;
    RemovePropW(hwnd, THIS_PROP);
    hwnd_ = nullptr;
    ::DestroyWindow(hwnd);
}

void WindowImpl::AdjustClass(WNDCLASSEXW&) const {}
void WindowImpl::OnFinalMessage(HWND) {}

HWND WindowImpl::Create(HWND parent, const RECT& rect, const wchar_t* title, DWORD style,
                        DWORD exStyle, HMENU menuOrId) {
    HINSTANCE instance = Module().Instance();
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // A class that is already registered is reused as it stands, so AdjustClass takes effect only
    // when the class name is first registered.
    if (!GetClassInfoExW(instance, ClassName(), &wc)) {
        wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = StartWindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = ClassName();
        AdjustClass(wc);
        if (!RegisterClassExW(&wc))
            return nullptr;
    }
    int x = rect.left, y = rect.top, width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (rect.left == CW_USEDEFAULT)
        x = y = width = height = CW_USEDEFAULT;
    tCreating = this;
    HWND hwnd = CreateWindowExW(exStyle, ClassName(), title, style, x, y, width, height, parent,
                                menuOrId, instance, nullptr);
    // Creation can fail before any message arrives; a slot left filled would then attach this
    // object to a later window.
    tCreating = nullptr;
    return hwnd;
}

WindowImpl* WindowImpl::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<WindowImpl*>(GetPropW(hwnd, THIS_PROP)) : nullptr;
}

void WindowImpl::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropW(hwnd, THIS_PROP, this);
}

bool WindowImpl::SubclassWindow(HWND hwnd) {
    if (hwnd_ || !::IsWindow(hwnd))
        return false;
    // The property must be in place before the procedure is swapped, because WindowProc finds the
    // object only through it.
    Attach(hwnd);
    superProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
    return true;
}

HWND WindowImpl::UnsubclassWindow() {
    HWND hwnd = hwnd_;
    if (hwnd && superProc_) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
        RemovePropW(hwnd, THIS_PROP);
        superProc_ = nullptr;
        hwnd_ = nullptr;
    }
    return hwnd;
}

void WindowImpl::DestroyWindow() {
    if (hwnd_ && ::IsWindow(hwnd_))
        ::DestroyWindow(hwnd_);
}

LRESULT WindowImpl::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (superProc_)
        return CallWindowProcW(superProc_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK WindowImpl::StartWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowImpl* self = tCreating;
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Emptied before dispatching, so that another window created by the handler cannot attach to
    // this object.
    tCreating = nullptr;
    self->Attach(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    return self->Dispatch(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WindowImpl::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowImpl* self = FromHandle(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Dispatch(hwnd, msg, wParam, lParam);
}

LRESULT WindowImpl::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!ProcessWindowMessage(hwnd, msg, wParam, lParam, result))
        result = DefaultProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        if (superProc_)
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
        RemovePropW(hwnd, THIS_PROP);
        superProc_ = nullptr;
        hwnd_ = nullptr;
        OnFinalMessage(hwnd);
    }
    return result;
}

}  // namespace winkit
