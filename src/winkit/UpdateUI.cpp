/*
 * Keeps the enabled and checked state of each command and copies it to toolbars and menus.
 * UIEnable and UISetCheck change only the table; nothing is visible until UIUpdateToolBar or
 * UIUpdateMenu runs. A command has to be added before its state can be set.
 */
#include "winkit/UpdateUI.h"

#include <commctrl.h>

namespace winkit {

// A new entry starts enabled and unchecked. Adding an id again widens its targets and keeps its
// state.
void UpdateUI::UIAddEntry(UINT id, unsigned targets) { entries_[id].targets |= targets; }

void UpdateUI::UIAddToolBar(HWND toolbar) { toolbars_.push_back(toolbar); }

void UpdateUI::UIEnable(UINT id, bool enable) {
    auto it = entries_.find(id);
    if (it != entries_.end())
        it->second.enabled = enable;
}

void UpdateUI::UISetCheck(UINT id, bool check) {
    auto it = entries_.find(id);
    if (it != entries_.end())
        it->second.checked = check;
}

bool UpdateUI::UIIsEnabled(UINT id) const {
    auto it = entries_.find(id);
    // A command that was never added counts as enabled, though UIIsChecked reports it as
    // unchecked.
    return it == entries_.end() || it->second.enabled;
}

bool UpdateUI::UIIsChecked(UINT id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.checked;
}

void UpdateUI::UIUpdateToolBar() {
    for (HWND toolbar : toolbars_) {
        // A toolbar destroyed since it was added is passed over but stays in the list.
        if (!IsWindow(toolbar))
            continue;
        for (const auto& [id, entry] : entries_) {
            if (!(entry.targets & TARGET_TOOLBAR))
                continue;
            // Only touch buttons whose state differs: toolbars repaint on every change.
            LRESULT state = SendMessageW(toolbar, TB_GETSTATE, id, 0);
            // This toolbar has no button with that id.
            if (state == -1)
                continue;
            bool enabled = (state & TBSTATE_ENABLED) != 0;
            bool checked = (state & TBSTATE_CHECKED) != 0;
            if (enabled != entry.enabled)
                SendMessageW(toolbar, TB_ENABLEBUTTON, id, MAKELPARAM(entry.enabled, 0));
            if (checked != entry.checked)
                SendMessageW(toolbar, TB_CHECKBUTTON, id, MAKELPARAM(entry.checked, 0));
        }
    }
}

void UpdateUI::UIUpdateMenu(HMENU menu) const {
    if (!menu)
        return;
    for (const auto& [id, entry] : entries_) {
        if (!(entry.targets & TARGET_MENU))
            continue;
        EnableMenuItem(menu, id, MF_BYCOMMAND | (entry.enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(menu, id, MF_BYCOMMAND | (entry.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

}  // namespace winkit
