// Menus and toolbar buttons per document kind. The File and View pop-ups are
// edited in place: the items a kind may add are deleted by number, then the
// kind's items are appended.
#include "app/KindMenus.h"

#include <commctrl.h>

#include <initializer_list>

#include "app/DocumentKinds.h"
#include "app/ResourceIds.h"

namespace {

struct MenuItem {
    UINT id;  // a separator when text is null
    const wchar_t* text;
};

const MenuItem SEPARATOR1_ITEM = {ID_SEP_VIEW1, nullptr};
const MenuItem SEPARATOR2_ITEM = {ID_SEP_VIEW2, nullptr};
const MenuItem SEPARATOR3_ITEM = {ID_SEP_VIEW3, nullptr};
const MenuItem SEPARATOR4_ITEM = {ID_SEP_VIEW4, nullptr};
const MenuItem SEPARATOR5_ITEM = {ID_SEP_VIEW5, nullptr};
const MenuItem ZOOM_IN_ITEM = {ID_ZOOM_IN, L"放大(&I)\t+"};
const MenuItem ZOOM_OUT_ITEM = {ID_ZOOM_OUT, L"缩小(O)\t－"};
const MenuItem ACTUAL_SIZE_ITEM = {ID_ACTUAL_SIZE, L"实际大小(&A)\tCtrl+0"};
const MenuItem FIT_PAGE_ITEM = {ID_FIT_PAGE, L"适合页面(&P)\tCtrl+1"};
const MenuItem FIT_WIDTH_ITEM = {ID_FIT_WIDTH, L"适合宽度(&W)\tCtrl+2"};
const MenuItem FULL_SCREEN_ITEM = {ID_FULL_SCREEN, L"全屏显示(&L)\tF11"};
const MenuItem FIND_ITEM = {ID_EDIT_FIND, L"查找(&F)...\tCtrl+F"};
const MenuItem FIND_NEXT_ITEM = {ID_FIND_NEXT, L"查找下一个(&N)\tF3"};
const MenuItem GO_TO_ITEM = {ID_GOTO_PAGE, L"转到(&G)...\tCtrl+G"};
const MenuItem WORD_WRAP_ITEM = {ID_WORD_WRAP, L"自动换行(&W)"};
const MenuItem FONT_ITEM = {ID_FORMAT_FONT, L"字体(&T)..."};
const MenuItem TOC_ITEM = {ID_VIEW_TOC, L"书签(&K)\tF9"};
const MenuItem MODE_SINGLE_ITEM = {ID_MODE_SINGLE, L"单页"};
const MenuItem MODE_CONTINUOUS_ITEM = {ID_MODE_CONTINUOUS, L"连续单页"};
const MenuItem MODE_FACING_ITEM = {ID_MODE_FACING, L"双页"};
const MenuItem MODE_CONTINUOUS_FACING_ITEM = {ID_MODE_CONTINUOUS_FACING, L"连续双页"};
const MenuItem MODE_BOOK_ITEM = {ID_MODE_BOOK, L"书本"};
const MenuItem MODE_CONTINUOUS_BOOK_ITEM = {ID_MODE_CONTINUOUS_BOOK, L"连续书本"};
const MenuItem PRESENTATION_ITEM = {ID_PRESENTATION, L"演示(&R)\tF5"};

void Append(HMENU menu, const MenuItem& item) {
    if (item.text)
        AppendMenuW(menu, MF_STRING, item.id, item.text);
    else
        AppendMenuW(menu, MF_SEPARATOR, item.id, nullptr);
}

// Separators carry numbers so that DeleteMenu can find them by command.
void AppendSeparator(HMENU menu, UINT id) { AppendMenuW(menu, MF_SEPARATOR, id, nullptr); }

enum KindGroup { GroupNone, GroupText, GroupWord, GroupExcel, GroupPowerPoint, GroupProject,
                 GroupVisio, GroupImage, GroupPaged, GroupOtherOffice, GroupOther };

// The named kinds are matched first, so the range test sees only what is left: 0x0101 is
// GroupWord, 0x0120 matches no case but lies within 0x0100 to 0x01FF and becomes GroupOtherOffice,
// and 0x0302 ends as GroupOther.
KindGroup GroupOf(int kind) {
    switch (kind) {
    case app::KindNone: return GroupNone;
    case app::KindText: return GroupText;
    case app::KindWord: return GroupWord;
    case app::KindExcel: return GroupExcel;
    case app::KindPowerPoint: return GroupPowerPoint;
    case app::KindProject: return GroupProject;
    case app::KindVisio: return GroupVisio;
    case app::KindImage: return GroupImage;
    default:
        if (app::IsPagedKind(kind))
            return GroupPaged;
        return app::IsOfficeKind(kind) ? GroupOtherOffice : GroupOther;
    }
}

// Items can only be appended at the end here, so everything from the print preview down is removed
// and put back in order. Deleting an item that is absent merely fails, which makes repeated calls
// harmless. Kind 0x0001 ends with preview, page setup, separator and exit; kind 0x0101 gets the
// last three.
void RebuildFileMenu(HMENU file, int kind) {
    for (UINT id : {ID_FILE_PRINT_PREVIEW, ID_FILE_PAGE_SETUP, ID_SEP_FILE, ID_APP_EXIT})
        DeleteMenu(file, id, MF_BYCOMMAND);
    if (kind == app::KindText || kind == app::KindImage)
        AppendMenuW(file, MF_STRING, ID_FILE_PRINT_PREVIEW, L"打印预览(&V)");
    AppendMenuW(file, MF_STRING, ID_FILE_PAGE_SETUP, L"页面设置(&U)...");
    AppendSeparator(file, ID_SEP_FILE);
    AppendMenuW(file, MF_STRING, ID_APP_EXIT, L"退出(&X)");
}

void RebuildViewMenu(HMENU view, int kind) {
    for (UINT id : {ID_SEP_VIEW1, ID_SEP_VIEW2, ID_SEP_VIEW3, ID_SEP_VIEW4, ID_SEP_VIEW5,
                    ID_EDIT_FIND, ID_FIND_NEXT, ID_GOTO_PAGE, ID_WORD_WRAP, ID_FORMAT_FONT,
                    ID_ZOOM_OUT, ID_ZOOM_IN, ID_ACTUAL_SIZE, ID_FIT_PAGE, ID_FIT_WIDTH,
                    ID_VIEW_TOC, ID_MODE_SINGLE, ID_MODE_CONTINUOUS, ID_MODE_FACING,
                    ID_MODE_CONTINUOUS_FACING, ID_MODE_BOOK, ID_MODE_CONTINUOUS_BOOK,
                    ID_PRESENTATION, ID_FULL_SCREEN})
        DeleteMenu(view, id, MF_BYCOMMAND);

    switch (GroupOf(kind)) {
    case GroupText:
        for (const MenuItem& item : {SEPARATOR1_ITEM, FIND_ITEM, FIND_NEXT_ITEM, SEPARATOR2_ITEM, WORD_WRAP_ITEM, FONT_ITEM,
                                     SEPARATOR3_ITEM, FULL_SCREEN_ITEM})
            Append(view, item);
        break;
    case GroupWord:
    case GroupVisio:
        for (const MenuItem& item : {SEPARATOR1_ITEM, ZOOM_IN_ITEM, ZOOM_OUT_ITEM, ACTUAL_SIZE_ITEM, FIT_PAGE_ITEM,
                                     FIT_WIDTH_ITEM, SEPARATOR2_ITEM, FULL_SCREEN_ITEM})
            Append(view, item);
        break;
    case GroupPaged:
        for (const MenuItem& item : {SEPARATOR1_ITEM, ZOOM_IN_ITEM, ZOOM_OUT_ITEM, ACTUAL_SIZE_ITEM, FIT_PAGE_ITEM,
                                     FIT_WIDTH_ITEM, SEPARATOR2_ITEM, FIND_ITEM, FIND_NEXT_ITEM, GO_TO_ITEM, SEPARATOR3_ITEM,
                                     TOC_ITEM, SEPARATOR4_ITEM, MODE_SINGLE_ITEM, MODE_CONTINUOUS_ITEM, MODE_FACING_ITEM,
                                     MODE_CONTINUOUS_FACING_ITEM, MODE_BOOK_ITEM, MODE_CONTINUOUS_BOOK_ITEM,
                                     SEPARATOR5_ITEM, PRESENTATION_ITEM, FULL_SCREEN_ITEM})
            Append(view, item);
        break;
    case GroupExcel:
    case GroupImage:
        for (const MenuItem& item : {SEPARATOR1_ITEM, ZOOM_IN_ITEM, ZOOM_OUT_ITEM, ACTUAL_SIZE_ITEM, FIT_PAGE_ITEM,
                                     SEPARATOR2_ITEM, FULL_SCREEN_ITEM})
            Append(view, item);
        break;
    case GroupPowerPoint:
        Append(view, SEPARATOR1_ITEM);
        Append(view, FULL_SCREEN_ITEM);
        break;
    default:  // no document, Project, kinds without a view
        break;
    }
}

// The buttons stay in the toolbar and are only hidden or shown, so nothing has to be rebuilt. For
// Excel only `zoom` is true: zoom out, zoom in, actual size and fit page show, while fit width,
// find and the two page buttons are hidden.
void ShowToolbarButtonsForKind(HWND toolbar, int kind) {
    KindGroup group = GroupOf(kind);
    bool zoom = group == GroupWord || group == GroupExcel || group == GroupVisio ||
                group == GroupImage || group == GroupPaged;
    bool fitWidth = group == GroupWord || group == GroupVisio || group == GroupPaged;
    bool find = group == GroupText || group == GroupPaged;
    bool paging = group == GroupWord || group == GroupPowerPoint || group == GroupPaged;
    struct {
        UINT id;
        bool shown;
    } const buttons[] = {
        {ID_TB_ZOOM_OUT, zoom}, {ID_TB_ZOOM_IN, zoom}, {ID_TB_ACTUAL_SIZE, zoom},
        {ID_TB_FIT_PAGE, zoom}, {ID_TB_FIT_WIDTH, fitWidth}, {ID_TB_FIND, find},
        {ID_TB_NEXT_PAGE, paging}, {ID_TB_PREV_PAGE, paging},
    };
    // TB_HIDEBUTTON takes true to hide, hence the negation; the button is addressed by its command
    // number, not by its position.
    for (const auto& button : buttons)
        SendMessageW(toolbar, TB_HIDEBUTTON, button.id, MAKELPARAM(!button.shown, 0));
}

}  // namespace

namespace app {

// The result depends on `kind` alone, not on the kind applied before. The pop-ups are found by
// position, so reordering them in the menu resource would make the rebuilds edit the wrong ones.
// Without a menu the toolbar is still updated.
void ApplyMenusForKind(HMENU menu, HWND toolbar, int kind) {
    if (menu) {
        RebuildFileMenu(GetSubMenu(menu, 0), kind);
        RebuildViewMenu(GetSubMenu(menu, 1), kind);
    }
    ShowToolbarButtonsForKind(toolbar, kind);
}

}  // namespace app
