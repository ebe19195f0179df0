// The viewer's three small modal dialogs: the password prompt of encrypted
// PDF documents, go to page, and find. Their templates come from the
// program's own module (ViewerResources.h); the texts shown are set when a
// dialog starts, and each dialog is centred over its owner. UI thread only.
#pragma once
#include <windows.h>

// Asks for the password of `fileName` (none: the document has no name);
// `retry` says above the box that the password typed before was wrong.
// Returns a new string with what was typed when the user pressed OK, none
// when the prompt was cancelled. The text is a secret: the caller wipes it
// before freeing it (FreeSecret).
WCHAR* ShowPasswordDialog(HWND owner, const WCHAR* fileName, bool retry = false);

struct GoToPageDialogData {
    // In: the current page's label, shown selected (must be present).
    const WCHAR* currPageLabel = nullptr;
    int pageCount = 0;
    // In: the box takes digits only (the document has no page labels).
    bool onlyNumeric = true;
    // Out on IDOK: new string with what was typed (the caller frees it).
    WCHAR* newPageLabel = nullptr;
};

// IDOK or IDCANCEL.
INT_PTR ShowGoToPageDialog(HWND owner, GoToPageDialogData* data);

struct FindDialogData {
    // In: the text to start with, or none. Out on IDOK: a new string with the
    // text entered (the caller frees it; the string passed in stays the
    // caller's as well).
    WCHAR* searchTerm = nullptr;
};

// IDOK or IDCANCEL.
INT_PTR ShowFindDialog(HWND owner, FindDialogData* data);
