#include "winkit/Bars.h"

#include <commctrl.h>

#include <cwchar>
#include <vector>

#include "winkit/AppModule.h"

namespace winkit {

namespace {
// Header as it lies in the resource: four 16-bit words, 8 bytes, with the command words directly
// behind it.
struct ToolbarResource {
    WORD version;
    WORD width;
    WORD height;
    WORD count;
    // followed by `count` command words
};

std::vector<WORD> LoadToolbarItems(HINSTANCE instance, UINT id, SIZE& buttonSize) {
    std::vector<WORD> items;
    HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(TOOLBAR_RESOURCE_TYPE));
    if (!res)
        return items;
    HGLOBAL handle = LoadResource(instance, res);
    auto* data = static_cast<const ToolbarResource*>(LockResource(handle));
    DWORD size = SizeofResource(instance, res);
    if (!data || size < sizeof(ToolbarResource) || data->version != 1)
        return items;
    auto* ids = reinterpret_cast<const WORD*>(data + 1);
    size_t count = (size - sizeof(ToolbarResource)) / sizeof(WORD);
    if (data->count < count)
        count = data->count;
    items.assign(ids, ids + count);
    buttonSize = {data->width, data->height};
    return items;
}
}  // namespace

HWND CreateToolBarFromResource(HWND parent, UINT id, HWND notifyOwner, int separatorWidth) {
    HINSTANCE instance = Module().Instance();
    SIZE buttonSize = {};
    std::vector<WORD> items = LoadToolbarItems(instance, id, buttonSize);
    if (items.empty())
        return nullptr;

    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TBSTYLE_TOOLTIPS |
                  TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance,
                                   nullptr);
    if (!toolbar)
        return nullptr;
    // The control needs the structure size before buttons are added, since it tells which layout
    // of TBBUTTON the caller uses.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    if (notifyOwner)
        SendMessageW(toolbar, TB_SETPARENT, reinterpret_cast<WPARAM>(notifyOwner), 0);

    // CLR_DEFAULT takes the top-left pixel as the transparent colour.
    HIMAGELIST images = ImageList_LoadImageW(instance, MAKEINTRESOURCEW(id), buttonSize.cx, 0,
                                             CLR_DEFAULT, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (images)
        SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(buttonSize.cx, buttonSize.cy));

    std::vector<TBBUTTON> buttons;
    // Counts images apart from items, because separators have none in the strip. The commands 101,
    // 0, 102 get image 0, a gap and image 1.
    int image = 0;
    for (WORD command : items) {
        TBBUTTON button = {};
        if (command == 0) {
            // For a separator this field is its width in pixels, not an image index.
            button.iBitmap = separatorWidth;
            button.fsStyle = BTNS_SEP;
        } else {
            button.iBitmap = image++;
            button.idCommand = command;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(button);
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

HWND AddToolBarLabel(HWND toolbar, UINT afterCommand, int width, HFONT font) {
    LRESULT after = SendMessageW(toolbar, TB_COMMANDTOINDEX, afterCommand, 0);
    if (after < 0)
        return nullptr;
    TBBUTTON room = {};
    room.iBitmap = width;
    room.fsStyle = BTNS_SEP;
    WPARAM index = static_cast<WPARAM>(after) + 1;
    if (!SendMessageW(toolbar, TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&room)))
        return nullptr;
    RECT rect = {};
    SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    HWND label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                                 rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                 toolbar, nullptr, Module().Instance(), nullptr);
    if (label && font)
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

HWND CreateReBar(HWND parent) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_VARHEIGHT |
                  RBS_BANDBORDERS | RBS_AUTOSIZE | CCS_NODIVIDER;
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, parent,
                                 nullptr, Module().Instance(), nullptr);
    if (rebar) {
        REBARINFO info = {};
        info.cbSize = sizeof(info);
        SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    }
    return rebar;
}

int AddReBarBand(HWND rebar, HWND child) {
    // The band is as tall as the toolbar's buttons and ideally as wide as all of them.
    SIZE ideal = {};
    SendMessageW(child, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    DWORD buttonSize = static_cast<DWORD>(SendMessageW(child, TB_GETBUTTONSIZE, 0, 0));
    // The larger height wins: a total height of 22 with buttons 24 high gives a band 24 high.
    if (HIWORD(buttonSize) > ideal.cy)
        ideal.cy = HIWORD(buttonSize);

    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_IDEALSIZE | RBBIM_SIZE;
    band.fStyle = RBBS_BREAK | RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS;
    band.hwndChild = child;
    // No minimum width, so the user can drag the band narrower than its toolbar.
    band.cxMinChild = 0;
    band.cyMinChild = ideal.cy;
    band.cxIdeal = ideal.cx;
    band.cx = ideal.cx;
    if (!SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)))
        return -1;
    // Inserting at -1 appends, so the new band is the last one: with three bands now present its
    // index is 2.
    return static_cast<int>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0)) - 1;
}

void ShowReBarBand(HWND rebar, int index, bool show) {
    // The index is the band's current position in the rebar, so it changes when bands are moved or
    // deleted.
    SendMessageW(rebar, RB_SHOWBAND, index, show);
}

HWND CreateStatusBar(HWND parent, UINT id) {
    return CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_CLIPSIBLINGS | SBARS_SIZEGRIP, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                           Module().Instance(), nullptr);
}

void SetStatusBarParts(HWND bar, const int* rightEdges, int count) {
    SendMessageW(bar, SB_SETPARTS, count, reinterpret_cast<LPARAM>(rightEdges));
}

void SetStatusBarText(HWND bar, int part, const wchar_t* text) {
    wchar_t current[256] = {};
    LRESULT length = SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0);
    if (LOWORD(length) < ARRAYSIZE(current)) {
        SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(current));
        if (wcscmp(current, text) == 0)
            return;
    }
    SendMessageW(bar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text));
}

}  // namespace winkit
