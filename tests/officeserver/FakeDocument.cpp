/*
 * Plays an embedded document: it loads a title or a package from storage, shows it in a child
 * window of the container and logs many of the calls it gets. The usual path is Load, then a
 * client or in-place site, then DoVerb, Show or UIActivate, which lead to ActivateInPlace and, for
 * the focus, on to ActivateUI. State climbs from inactive through in-place active (the window
 * exists) to UI active, and the Deactivate methods step down in reverse. Automation calls go to
 * root_, made by the model whose page number Paint draws. Options make chosen calls fail, stall or
 * end the process.
 */
#include "officeserver/FakeDocument.h"

#include <cwchar>
#include <vector>

#include "officeserver/FakeLog.h"
#include "officeserver/FakeServerModule.h"
#include "officeserver/FakeServerProtocol.h"

namespace fakeoffice {

namespace {

std::wstring RectText(const RECT& r) {
    // Four 32-bit numbers of up to 11 characters each, three commas and the terminator take 48
    // characters at most, so 96 is ample.
    wchar_t text[96];
    swprintf(text, 96, L"%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
             static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

// The found flag tells a missing stream from an empty one, since both return an empty string.
std::string ReadStream(IStorage* storage, const wchar_t* name, bool* found) {
    std::string bytes;
    IStream* stream = nullptr;
    *found = SUCCEEDED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
    if (!*found)
        return bytes;
    char buffer[4096];
    ULONG read = 0;
    // A read of zero bytes marks the end and a failed read also stops the loop, keeping what came
    // so far. A stream of 10000 bytes arrives as 4096, 4096 and 1808.
    while (SUCCEEDED(stream->Read(buffer, sizeof(buffer), &read)) && read > 0)
        bytes.append(buffer, read);
    stream->Release();
    return bytes;
}

// Ends the process at once with exit code 3, running no destructors or exit handlers, as a real
// crash would look to the container. Log lines written before it survive because LogLine closes
// the file each time.
void Die() { TerminateProcess(GetCurrentProcess(), 3); }

}  // namespace

FakeDocument::FakeDocument(const CLSID& clsid, const std::wstring& application)
    : clsid_(clsid), application_(application), model_(application) {
    // Paired with ModuleUnlock in the destructor, so the module counts as in use for the whole
    // life of the document.
    ModuleLock();
    root_ = model_.NewRoot();
    // The callback captures this, which is sound because model_ is a member and goes away with the
    // document. Without a window there is nothing to repaint, and the next Paint reads the current
    // page anyway.
    model_.SetPageChanged([this] {
        if (hwnd_)
            InvalidateRect(hwnd_, nullptr, TRUE);
    });
}

FakeDocument::~FakeDocument() {
    LogLine(L"document released");
    // Must happen while the object is still whole: messages sent during destruction reach
    // WindowProc, which still holds the pointer to this document.
    if (hwnd_)
        DestroyWindow(hwnd_);
    // The body of a destructor runs before members are destroyed, so the root goes while model_
    // still exists.
    root_->Release();
    ModuleUnlock();
}

HRESULT FakeDocument::QueryInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Each branch casts to a specific base because the interfaces sit at different addresses in
    // the object. IUnknown has to give the same pointer on every query, as COM compares it to
    // establish identity, hence the fixed choice of IPersistStorage.
    if (iid == IID_IUnknown || iid == IID_IPersist || iid == IID_IPersistStorage)
        *out = static_cast<IPersistStorage*>(this);
    else if (iid == IID_IOleObject)
        *out = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *out = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IOleDocument && !HasOption(L"no-docobj"))
        *out = static_cast<IOleDocument*>(this);
    else if (iid == IID_IOleDocumentView && !HasOption(L"no-docobj"))
        *out = static_cast<IOleDocumentView*>(this);
    else if (iid == IID_IOleCommandTarget)
        *out = static_cast<IOleCommandTarget*>(this);
    else if (iid == IID_IDispatch && !HasOption(L"no-dispatch"))
        *out = static_cast<IDispatch*>(this);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG FakeDocument::AddRef() { return ++refs_; }

ULONG FakeDocument::Release() {
    // The count is kept in a local because refs_ may not be read once the object has deleted
    // itself.
    ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT FakeDocument::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

// Accepts either of two layouts: a "Package" stream, which wins when present, or a title stream.
// The security state is logged first, so it is on record even when an option makes the load crash
// or hang.
HRESULT FakeDocument::Load(IStorage* storage) {
    if (!storage)
        return E_POINTER;
    // Whether the application's macros were forced off before the document came.
    const VARIANT* security = model_.Value(L"Application.AutomationSecurity");
    LogLine(L"load security=" + (security ? FormatVariant(*security) : std::wstring(L"unset")));
    if (HasOption(L"crash-load")) {
        LogLine(L"load crashing");
        Die();
    }
    if (HasOption(L"hang-load"))
        HangHere(L"load");
    STATSTG stat = {};
    CLSID stored = CLSID_NULL;
    // STATFLAG_NONAME leaves out the name, which the caller would otherwise have to free. If Stat
    // fails, the null class is logged and loading goes on.
    if (SUCCEEDED(storage->Stat(&stat, STATFLAG_NONAME)))
        stored = stat.clsid;
    wchar_t clsidText[64] = {};
    StringFromGUID2(stored, clsidText, 64);

    bool found = false;
    std::string package = ReadStream(storage, L"Package", &found);
    if (found) {
        wchar_t text[128];
        swprintf(text, 128, L" package bytes=%u hash=%08x", static_cast<unsigned>(package.size()),
                 Fnv1a(package));
        title_ = L"Package";
        LogLine(std::wstring(L"load class=") + clsidText + text);
        // The four bytes are the local file header signature that opens an ordinary ZIP file. A
        // shorter or different package is refused, though its size and hash are already logged.
        return package.size() >= 4 && package.compare(0, 4, "PK\x03\x04") == 0 ? S_OK : STG_E_INVALIDHEADER;
    }
    std::string title = ReadStream(storage, TITLE_STREAM, &found);
    if (!found) {
        LogLine(std::wstring(L"load class=") + clsidText + L" no title");
        return STG_E_FILENOTFOUND;
    }
    // The stream holds raw UTF-16 with its length given by its size, not by a terminator. With
    // two-byte characters 10 bytes make 5 characters, and an odd last byte is dropped.
    title_.assign(reinterpret_cast<const wchar_t*>(title.data()), title.size() / sizeof(wchar_t));
    LogLine(std::wstring(L"load class=") + clsidText + L" title=" + title_);
    return S_OK;
}

HRESULT FakeDocument::SetClientSite(IOleClientSite* site) {
    LogLine(site ? L"setclientsite" : L"setclientsite none");
    // The new site gains its reference before the old one loses its own, so passing the same site
    // again cannot free it in between.
    if (site)
        site->AddRef();
    if (clientSite_)
        clientSite_->Release();
    clientSite_ = site;
    return S_OK;
}

HRESULT FakeDocument::GetClientSite(IOleClientSite** site) {
    if (!site)
        return E_POINTER;
    *site = clientSite_;
    if (clientSite_)
        clientSite_->AddRef();
    return S_OK;
}

HRESULT FakeDocument::SetHostNames(LPCOLESTR application, LPCOLESTR object) {
    LogLine(std::wstring(L"hostnames ") + (application ? application : L"") + L"|" + (object ? object : L""));
    return S_OK;
}

// The save option is only logged; nothing is written back. The crash and hang options act before
// any teardown, so the container is then left with an active document and its sites still held.
HRESULT FakeDocument::Close(DWORD saveOption) {
    LogLine(L"close " + std::to_wstring(saveOption));
    if (HasOption(L"crash-close"))
        Die();
    if (HasOption(L"hang-close"))
        HangHere(L"close");
    // Comes before the sites are dropped, because deactivation notifies the in-place site.
    DeactivateInPlace();
    SetInPlaceSite(nullptr);
    if (clientSite_) {
        clientSite_->Release();
        clientSite_ = nullptr;
    }
    return S_OK;
}

HRESULT FakeDocument::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) {
    LogLine(L"doverb " + std::to_wstring(verb) + (rect ? L" " + RectText(*rect) : L""));
    (void)parent;
    if (HasOption(L"refuse"))
        return E_FAIL;
    // A site passed with the verb replaces the stored one, since ActivateInPlace asks clientSite_
    // for the in-place site when none was set.
    if (site && site != clientSite_)
        SetClientSite(site);
    switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
        return ActivateInPlace();
    case OLEIVERB_SHOW:
    case OLEIVERB_PRIMARY:
    case OLEIVERB_UIACTIVATE:
        return ActivateUI();
    // Hiding by verb destroys the window and leaves the in-place state, whereas Show(FALSE) keeps
    // both and only hides the window.
    case OLEIVERB_HIDE:
        DeactivateInPlace();
        return S_OK;
    default:
        return OLEOBJ_E_INVALIDVERB;
    }
}

HRESULT FakeDocument::GetMiscStatus(DWORD, DWORD* status) {
    if (!status)
        return E_POINTER;
    *status = OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE;
    return S_OK;
}

HRESULT FakeDocument::GetWindow(HWND* hwnd) {
    if (!hwnd)
        return E_POINTER;
    *hwnd = hwnd_;
    // The window exists only between ActivateInPlace and DeactivateInPlace; outside that span the
    // caller gets a null handle and E_FAIL.
    return hwnd_ ? S_OK : E_FAIL;
}

HRESULT FakeDocument::InPlaceDeactivate() {
    LogLine(L"inplacedeactivate");
    DeactivateInPlace();
    return S_OK;
}

HRESULT FakeDocument::UIDeactivate() {
    LogLine(L"uideactivate");
    DeactivateUI();
    return S_OK;
}

// The clip rectangle is ignored; only the position moves the window.
HRESULT FakeDocument::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position)
        return E_POINTER;
    LogLine(L"setobjectrects " + RectText(*position));
    MoveWindowTo(*position);
    return S_OK;
}

HRESULT FakeDocument::ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) {
    LogLine(L"resizeborder " + (border ? RectText(*border) : std::wstring(L"none")) +
            (frame ? L" frame" : L""));
    // The delay falls after the call is logged and before the window moves, so a slow server shows
    // up as a late resize.
    Linger(L"slow-resize", L"resizeborder");
    // No tools of our own: the whole area is the document's. A document view
    // is given its rectangle by the container; a plain in-place object (no
    // view) fills its parent, the container's document window.
    if (window) {
        BORDERWIDTHS none = {0, 0, 0, 0};
        window->SetBorderSpace(&none);
    }
    RECT parent;
    // With "no-docobj" QueryInterface hides the view interfaces, so SetRect cannot be reached that
    // way and the size is taken from the parent's client area.
    if (hwnd_ && HasOption(L"no-docobj") && GetClientRect(GetParent(hwnd_), &parent))
        MoveWindowTo(parent);
    return S_OK;
}

HRESULT FakeDocument::CreateView(IOleInPlaceSite* site, IStream*, DWORD, IOleDocumentView** view) {
    LogLine(L"createview");
    if (!view)
        return E_POINTER;
    *view = nullptr;
    if (HasOption(L"refuse"))
        return E_FAIL;
    // A null site is accepted and leaves the present one in place; the container can set it later
    // through SetInPlaceSite.
    if (site)
        SetInPlaceSite(site);
    *view = static_cast<IOleDocumentView*>(this);
    // The view is this same object, so handing it out costs one more reference on the document,
    // which the caller must release.
    AddRef();
    return S_OK;
}

HRESULT FakeDocument::GetDocMiscStatus(DWORD* status) {
    if (!status)
        return E_POINTER;
    *status = 0;
    return S_OK;
}

HRESULT FakeDocument::SetInPlaceSite(IOleInPlaceSite* site) {
    // Setting the same site again changes nothing, not even the reference count.
    if (site == inPlaceSite_)
        return S_OK;
    // Deactivation has to run while inPlaceSite_ is still set, or the site would never hear
    // OnUIDeactivate and OnInPlaceDeactivate.
    if (!site)
        DeactivateInPlace();
    if (site)
        site->AddRef();
    if (inPlaceSite_)
        inPlaceSite_->Release();
    inPlaceSite_ = site;
    return S_OK;
}

HRESULT FakeDocument::GetInPlaceSite(IOleInPlaceSite** site) {
    if (!site)
        return E_POINTER;
    *site = inPlaceSite_;
    if (inPlaceSite_)
        inPlaceSite_->AddRef();
    return S_OK;
}

HRESULT FakeDocument::GetDocument(IUnknown** document) {
    if (!document)
        return E_POINTER;
    return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(document));
}

HRESULT FakeDocument::SetRect(LPRECT rect) {
    if (!rect)
        return E_POINTER;
    LogLine(L"setrect " + RectText(*rect));
    Linger(L"slow-resize", L"setrect");
    // Works before activation too: the rectangle is remembered and ActivateInPlace creates the
    // window there.
    MoveWindowTo(*rect);
    return S_OK;
}

HRESULT FakeDocument::GetRect(LPRECT rect) {
    if (!rect)
        return E_POINTER;
    *rect = rect_;
    return S_OK;
}

HRESULT FakeDocument::Show(BOOL show) {
    LogLine(show ? L"show 1" : L"show 0");
    if (show) {
        // Showing activates in place if needed, which guarantees a window for ShowWindow. It does
        // not take the focus; SW_SHOWNA shows without activating.
        HRESULT hr = ActivateInPlace();
        if (FAILED(hr))
            return hr;
        ShowWindow(hwnd_, SW_SHOWNA);
    } else if (hwnd_) {
        ShowWindow(hwnd_, SW_HIDE);
    }
    return S_OK;
}

HRESULT FakeDocument::UIActivate(BOOL activate) {
    LogLine(activate ? L"uiactivate 1" : L"uiactivate 0");
    if (HasOption(L"refuse"))
        return E_FAIL;
    if (!activate) {
        DeactivateUI();
        return S_OK;
    }
    return ActivateUI();
}

HRESULT FakeDocument::CloseView(DWORD) {
    LogLine(L"closeview");
    DeactivateInPlace();
    SetInPlaceSite(nullptr);
    return S_OK;
}

HRESULT FakeDocument::ApplyViewState(IStream* state) {
    LogLine(state ? L"applyviewstate" : L"applyviewstate none");
    return S_OK;
}

HRESULT FakeDocument::QueryStatus(const GUID* group, ULONG count, OLECMD* commands, OLECMDTEXT*) {
    if (group)
        return OLECMDERR_E_UNKNOWNGROUP;
    if (!commands)
        return E_POINTER;
    // Each entry is answered on its own: an unknown command gets flags of 0, and the call as a
    // whole still succeeds.
    for (ULONG i = 0; i < count; ++i) {
        LogLine(L"querystatus " + std::to_wstring(commands[i].cmdID));
        switch (commands[i].cmdID) {
        case OLECMDID_PRINT:
        case OLECMDID_PAGESETUP:
        case OLECMDID_PROPERTIES:
        case OLECMDID_HIDETOOLBARS:
            commands[i].cmdf = OLECMDF_SUPPORTED | OLECMDF_ENABLED;
            break;
        default:
            commands[i].cmdf = 0;
            break;
        }
    }
    return S_OK;
}

HRESULT FakeDocument::Exec(const GUID* group, DWORD id, DWORD option, VARIANT*, VARIANT*) {
    if (group)
        return OLECMDERR_E_UNKNOWNGROUP;
    LogLine(L"exec " + std::to_wstring(id) + L" " + std::to_wstring(option));
    // As PowerPoint does: printing with a prompt is refused, the default prints.
    if (id == OLECMDID_PRINT && application_ == L"PowerPoint" && option == OLECMDEXECOPT_PROMPTUSER)
        return E_INVALIDARG;
    // The supported commands match those QueryStatus reports as enabled. They succeed without
    // doing anything beyond the log line.
    switch (id) {
    case OLECMDID_PRINT:
    case OLECMDID_PAGESETUP:
    case OLECMDID_PROPERTIES:
    case OLECMDID_HIDETOOLBARS:
        return S_OK;
    default:
        return OLECMDERR_E_NOTSUPPORTED;
    }
}

HRESULT FakeDocument::GetTypeInfoCount(UINT* count) { return root_->GetTypeInfoCount(count); }

HRESULT FakeDocument::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
    return root_->GetIDsOfNames(iid, names, count, lcid, ids);
}

HRESULT FakeDocument::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT* argError) {
    return root_->Invoke(id, iid, lcid, flags, params, result, exception, argError);
}

// Creates the window and enters the in-place active state; calling it again while active does
// nothing. It needs an in-place site, either set directly or obtained from the client site, and
// returns E_UNEXPECTED without one.
HRESULT FakeDocument::ActivateInPlace() {
    if (inPlaceActive_)
        return S_OK;
    IOleInPlaceSite* site = inPlaceSite_;
    // On success the query stores a reference straight into inPlaceSite_, which the document then
    // owns and SetInPlaceSite later releases.
    if (!site && clientSite_)
        clientSite_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite_));
    site = inPlaceSite_;
    if (!site)
        return E_UNEXPECTED;
    // Compared with S_OK rather than tested with FAILED, because a site refuses with S_FALSE,
    // which counts as a success code.
    if (site->CanInPlaceActivate() != S_OK)
        return E_FAIL;
    site->OnInPlaceActivate();
    HWND parent = nullptr;
    if (FAILED(site->GetWindow(&parent)) || !parent)
        return E_FAIL;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT position = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof(info);
    // The result is logged but not checked, so after a failure the position stays at its zeroed
    // start value unless the site wrote to it.
    HRESULT hr = site->GetWindowContext(&frame, &document, &position, &clip, &info);
    LogLine(L"getwindowcontext " + std::to_wstring(hr) + L" " + RectText(position));
    // Only the frame is kept for later calls; the reference to the document window is given back
    // at once.
    if (document)
        document->Release();
    if (frame_)
        frame_->Release();
    frame_ = frame;
    // A rectangle set by the container beats the one in the window context. rect_ is filled here
    // without setting hasRect_, so a later activation takes the position of its own context.
    if (!hasRect_)
        rect_ = position;
    // The edges become an origin and a size: 10,20,110,220 gives a window at 10,20 that is 100
    // wide and 200 high. The last argument carries this to WM_NCCREATE.
    hwnd_ = CreateWindowExW(0, WINDOW_CLASS, title_.c_str(), WS_CHILD | WS_CLIPSIBLINGS, rect_.left, rect_.top,
                            rect_.right - rect_.left, rect_.bottom - rect_.top, parent, nullptr,
                            ModuleInstance(), this);
    if (!hwnd_)
        return E_OUTOFMEMORY;
    ShowWindow(hwnd_, SW_SHOWNA);
    inPlaceActive_ = true;
    wchar_t text[64];
    swprintf(text, 64, L"window %p", static_cast<void*>(hwnd_));
    LogLine(text);
    return S_OK;
}

HRESULT FakeDocument::ActivateUI() {
    HRESULT hr = ActivateInPlace();
    if (FAILED(hr))
        return hr;
    if (uiActive_)
        return S_OK;
    // Placed after in-place activation, so the window already exists when the thread stops
    // answering.
    if (HasOption(L"hang-activate"))
        HangHere(L"uiactivate");
    uiActive_ = true;
    inPlaceSite_->OnUIActivate();
    if (frame_)
        frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), L"Fake");
    SetFocus(hwnd_);
    return S_OK;
}

// The flag is cleared before the frame and the site are called, so a call back into this method
// from either returns at once.
void FakeDocument::DeactivateUI() {
    if (!uiActive_)
        return;
    uiActive_ = false;
    if (frame_)
        frame_->SetActiveObject(nullptr, nullptr);
    if (inPlaceSite_)
        inPlaceSite_->OnUIDeactivate(FALSE);
}

void FakeDocument::DeactivateInPlace() {
    if (!inPlaceActive_)
        return;
    // UI state goes first because it still needs frame_, which is released below. The site is told
    // last, when the window is already gone.
    DeactivateUI();
    inPlaceActive_ = false;
    if (hwnd_) {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
    if (frame_) {
        frame_->Release();
        frame_ = nullptr;
    }
    if (inPlaceSite_)
        inPlaceSite_->OnInPlaceDeactivate();
}

void FakeDocument::MoveWindowTo(const RECT& rect) {
    rect_ = rect;
    hasRect_ = true;
    if (hwnd_)
        MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void FakeDocument::Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT frame = client;
    // The border lies 12 pixels inside the client area and the text another 24 inside that, 36
    // pixels from the edge.
    InflateRect(&frame, -12, -12);
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    std::wstring text = application_ + L" (fake server)\n" + title_ + L"\n\nPage " + std::to_wstring(model_.Page());
    RECT textRect = frame;
    InflateRect(&textRect, -24, -24);
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_LEFT | DT_TOP | DT_WORDBREAK);
    EndPaint(hwnd, &ps);
}

void FakeDocument::RegisterWindowClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = WINDOW_CLASS;
    RegisterClassExW(&wc);
}

// The document pointer travels in the window's user data. Messages before WM_NCCREATE find it null
// and get default handling.
LRESULT CALLBACK FakeDocument::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* document = reinterpret_cast<FakeDocument*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        // Falls through to DefWindowProcW, whose nonzero result lets the window creation continue.
        break;
    case WM_PAINT:
        if (document) {
            LogLine(L"paint");
            document->Paint(hwnd);
            return 0;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (document && (wParam == VK_UP || wParam == VK_DOWN)) {
            wchar_t text[64];
            swprintf(text, 64, L"key %ls %ls %08lx", msg == WM_KEYDOWN ? L"down" : L"up",
                     wParam == VK_UP ? L"VK_UP" : L"VK_DOWN", static_cast<unsigned long>(lParam));
            LogLine(text);
            // Only the press turns the page, up by -1 and down by +1; the release is logged and
            // swallowed, so one keystroke does not count twice.
            if (msg == WM_KEYDOWN)
                document->model_.MovePage(wParam == VK_UP ? -1 : 1);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // Cuts the link to the document as the window dies, so a later message cannot reach it
        // through this handle.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace fakeoffice
