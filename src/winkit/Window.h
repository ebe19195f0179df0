// Windows as C++ objects: a class registered per C++ window type, a virtual
// message handler, and subclassing of windows that already exist (controls).
#pragma once
#include <windows.h>
#include <windowsx.h>

// The message-cracker macro of that name would rewrite the member below.
#undef SubclassWindow

namespace winkit {

constexpr RECT DEFAULT_RECT = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};

class WindowImpl {
public:
    WindowImpl() = default;
    virtual ~WindowImpl();
    WindowImpl(const WindowImpl&) = delete;
    WindowImpl& operator=(const WindowImpl&) = delete;

    // Registers the class (first time) and creates the window; null on failure.
    // A rectangle whose left is CW_USEDEFAULT lets the system place and size it.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* title, DWORD style, DWORD exStyle,
                HMENU menuOrId = nullptr);
    // Routes the messages of an existing window through this object.
    bool SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();

    HWND Hwnd() const { return hwnd_; }
    // The object a window was created or subclassed by, or null.
    static WindowImpl* FromHandle(HWND hwnd);
    bool IsWindow() const { return hwnd_ && ::IsWindow(hwnd_); }
    void DestroyWindow();

    // Handles a message; returns true and sets `result` when it did.
    virtual bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                      LRESULT& result) = 0;

protected:
    // The window class this type registers (not used for subclassed windows).
    virtual const wchar_t* ClassName() const = 0;
    // Lets a type adjust its class before registration (cursor, brush, style).
    virtual void AdjustClass(WNDCLASSEXW& wc) const;
    // Called after the last message (WM_NCDESTROY) once the handle is gone.
    virtual void OnFinalMessage(HWND hwnd);
    // The default handling: the original procedure of a subclassed window, else DefWindowProc.
    LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK StartWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);

    HWND hwnd_ = nullptr;
    WNDPROC superProc_ = nullptr;  // original procedure of a subclassed window
};

}  // namespace winkit
