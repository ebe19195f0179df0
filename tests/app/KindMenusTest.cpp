// The menus and toolbar buttons each document kind gets, checked against the
// reader's menu and toolbar resources.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/DocumentKinds.h"
#include "app/KindMenus.h"
#include "app/ResourceIds.h"
#include "winkit/AppModule.h"
#include "winkit/Bars.h"

namespace {

// MenuItems reports a separator as this value whatever its identifier, so expected lists can be
// compared directly.
constexpr UINT S = 0;  // any separator

// Reads the menu by position, so a comparison checks the order and the separators as well as the
// commands. A null menu has an item count of -1, which skips the loop and gives an empty list.
std::vector<UINT> MenuItems(HMENU menu) {
    std::vector<UINT> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        items.push_back((info.fType & MFT_SEPARATOR) ? S : info.wID);
    }
    return items;
}

// Hidden buttons remain in the toolbar and are included in its button count, so they are filtered
// out by state. Separators are dropped too, while disabled buttons are still listed.
std::vector<UINT> VisibleButtons(HWND toolbar) {
    std::vector<UINT> ids;
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (!(button.fsStyle & BTNS_SEP) && !(button.fsState & TBSTATE_HIDDEN))
            ids.push_back(static_cast<UINT>(button.idCommand));
    }
    return ids;
}

const std::vector<UINT> ZOOM_VIEW = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, S, ID_ZOOM_IN,
                                     ID_ZOOM_OUT, ID_ACTUAL_SIZE, ID_FIT_PAGE, ID_FIT_WIDTH, S,
                                     ID_FULL_SCREEN};
const std::vector<UINT> FOUR_ZOOM_VIEW = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, S, ID_ZOOM_IN,
                                         ID_ZOOM_OUT,
                                         ID_ACTUAL_SIZE, ID_FIT_PAGE, S, ID_FULL_SCREEN};
const std::vector<UINT> ALL_ZOOM_BUTTONS = {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES,
                                           ID_TB_FIT_WIDTH, ID_TB_FIT_PAGE, ID_TB_ACTUAL_SIZE,
                                           ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN, ID_TB_FULL_SCREEN,
                                           ID_TB_PREV_PAGE, ID_TB_NEXT_PAGE};

// What one kind must produce: whether the File menu has a print preview item, the complete View
// menu with separators, and the visible buttons in toolbar order.
struct KindCase {
    int kind;
    bool printPreview;
    std::vector<UINT> view;
    std::vector<UINT> buttons;
};

const KindCase CASES[] = {
    {app::KindNone, false, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR},
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FULL_SCREEN}},
    {app::KindText, true,
     {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, S, ID_EDIT_FIND, ID_FIND_NEXT, S, ID_WORD_WRAP,
      ID_FORMAT_FONT, S,
      ID_FULL_SCREEN},
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIND, ID_TB_FULL_SCREEN}},
    {app::KindWord, false, ZOOM_VIEW, ALL_ZOOM_BUTTONS},
    {app::KindVisio, false, ZOOM_VIEW,
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIT_WIDTH, ID_TB_FIT_PAGE,
      ID_TB_ACTUAL_SIZE, ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN, ID_TB_FULL_SCREEN}},
    {app::KindExcel, false, FOUR_ZOOM_VIEW,
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIT_PAGE, ID_TB_ACTUAL_SIZE,
      ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN, ID_TB_FULL_SCREEN}},
    {app::KindImage, true, FOUR_ZOOM_VIEW,
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIT_PAGE, ID_TB_ACTUAL_SIZE,
      ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN, ID_TB_FULL_SCREEN}},
    {app::KindPowerPoint, false, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, S, ID_FULL_SCREEN},
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FULL_SCREEN, ID_TB_PREV_PAGE,
      ID_TB_NEXT_PAGE}},
    {app::KindProject, false, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR},
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FULL_SCREEN}},
    {app::KindPdf, false,
     {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, S, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ACTUAL_SIZE, ID_FIT_PAGE,
      ID_FIT_WIDTH, S,
      ID_EDIT_FIND, ID_FIND_NEXT, ID_GOTO_PAGE, S, ID_VIEW_TOC, S, ID_MODE_SINGLE,
      ID_MODE_CONTINUOUS, ID_MODE_FACING, ID_MODE_CONTINUOUS_FACING, ID_MODE_BOOK,
      ID_MODE_CONTINUOUS_BOOK, S, ID_PRESENTATION, ID_FULL_SCREEN},
     {ID_TB_OPEN, ID_TB_PRINT, ID_TB_PROPERTIES, ID_TB_FIND, ID_TB_FIT_WIDTH, ID_TB_FIT_PAGE,
      ID_TB_ACTUAL_SIZE, ID_TB_ZOOM_OUT, ID_TB_ZOOM_IN, ID_TB_FULL_SCREEN, ID_TB_PREV_PAGE,
      ID_TB_NEXT_PAGE}},
};

// ApplyMenusForKind changes the menu and the toolbar in place. GoogleTest builds a new fixture
// object for each test, so each one starts from freshly loaded resources.
class KindMenus : public testing::Test {
protected:
    void SetUp() override {
        HINSTANCE instance = winkit::Module().Instance();
        menu_ = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
        // The parent is created without WS_VISIBLE and stays off the screen. That does not disturb
        // the checks, which read the state of the buttons and not the visibility of their window.
        parent_ = CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP, 0, 0, 800, 100, nullptr,
                                  nullptr, instance, nullptr);
        toolbar_ = winkit::CreateToolBarFromResource(parent_, IDR_MAINFRAME, parent_);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(menu_ && toolbar_);
    }
    void TearDown() override {
        // The menu was never assigned to a window, so no window frees it and it needs its own
        // call.
        DestroyMenu(menu_);
        DestroyWindow(parent_);
    }
    HMENU menu_ = nullptr;
    HWND parent_ = nullptr;
    HWND toolbar_ = nullptr;
};

TEST_F(KindMenus, EachKindGetsItsMenusAndButtons) {
    for (const KindCase& c : CASES) {
        // Start from the richest menus so that the rebuild must remove items first.
        app::ApplyMenusForKind(menu_, toolbar_, app::KindText);
        app::ApplyMenusForKind(menu_, toolbar_, app::KindXps);
        app::ApplyMenusForKind(menu_, toolbar_, c.kind);

        std::vector<UINT> file = {ID_FILE_OPEN, S, ID_FILE_CLOSE, ID_FILE_PROPERTIES, S,
                                  ID_FILE_PRINT};
        if (c.printPreview)
            file.push_back(ID_FILE_PRINT_PREVIEW);
        file.insert(file.end(), {ID_FILE_PAGE_SETUP, S, ID_APP_EXIT});
        SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << c.kind);
        EXPECT_EQ(MenuItems(GetSubMenu(menu_, 0)), file);
        EXPECT_EQ(MenuItems(GetSubMenu(menu_, 1)), c.view);
        EXPECT_EQ(VisibleButtons(toolbar_), c.buttons);
    }
}

TEST_F(KindMenus, BothPagedKindsAndUnknownOfficeKindsAreHandled) {
    app::ApplyMenusForKind(menu_, toolbar_, app::KindXps);
    std::vector<UINT> paged3 = MenuItems(GetSubMenu(menu_, 1));
    app::ApplyMenusForKind(menu_, toolbar_, app::KindPdf);
    EXPECT_EQ(MenuItems(GetSubMenu(menu_, 1)), paged3);

    // An Office kind with no application, like a kind with no view, adds nothing.
    for (int kind : {0x0120, 0x0302}) {
        app::ApplyMenusForKind(menu_, toolbar_, kind);
        EXPECT_EQ(MenuItems(GetSubMenu(menu_, 1)), std::vector<UINT>({ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}));
    }
}

TEST_F(KindMenus, MenuTextsAreTheReadersOwn) {
    app::ApplyMenusForKind(menu_, toolbar_, app::KindPdf);
    wchar_t text[64];
    GetMenuStringW(menu_, ID_ZOOM_OUT, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"缩小(O)\t－");
    GetMenuStringW(menu_, ID_GOTO_PAGE, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"转到(&G)...\tCtrl+G");
    GetMenuStringW(menu_, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"文件(&F)");
}

}  // namespace
