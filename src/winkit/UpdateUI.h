// The table of commands whose enabled and checked states a frame drives. The
// states are kept here and pushed to toolbars on demand and to menu items when
// their pop-up opens.
#pragma once
#include <windows.h>

#include <map>
#include <vector>

namespace winkit {

class UpdateUI {
public:
    enum Target : unsigned { TARGET_MENU = 1, TARGET_TOOLBAR = 2 };

    void UIAddEntry(UINT id, unsigned targets);
    void UIAddToolBar(HWND toolbar);

    void UIEnable(UINT id, bool enable);
    void UISetCheck(UINT id, bool check);
    bool UIIsEnabled(UINT id) const;
    bool UIIsChecked(UINT id) const;
    bool UIHasEntry(UINT id) const { return entries_.count(id) != 0; }

    // Pushes the states of the toolbar entries to every added toolbar.
    void UIUpdateToolBar();
    // Applies the states of the menu entries to the items of a pop-up menu.
    void UIUpdateMenu(HMENU menu) const;

private:
    struct Entry {
        unsigned targets = 0;
        bool enabled = true;
        bool checked = false;
    };
    std::map<UINT, Entry> entries_;
    std::vector<HWND> toolbars_;
};

}  // namespace winkit
