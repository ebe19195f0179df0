// Copying the shown selection to the clipboard: the selected text
// (CF_UNICODETEXT, lines ending in "\r\n"), and for a rectangle also a
// picture of its part of the first page (CF_BITMAP).
//
// Threads: the clipboard is emptied at the command. A text selection whose
// pages' text is at hand is copied then and there; otherwise the text and
// the picture are gathered on a thread of the copy's own, since page text
// and drawing may have to wait for the engine while it renders, and the
// clipboard is filled on the UI thread once they are ready (a work item of
// the viewer), unless something else was copied meanwhile. A newer copy
// stops and supersedes an older one still under way. The UI thread waits
// for a copy only when its document goes away (FinishSelectionCopies), and
// then just for the page it is at.
#pragma once

class DisplayModel;
class WindowInfo;

// UI thread. Nothing without a selection or a document.
void CopySelection(WindowInfo* win);
// UI thread: whether a copy is still gathering its text or picture.
bool SelectionCopyRunning();
// UI thread: stops and waits for the copies of the model's selection (the
// model is about to go). Their results are dropped.
void FinishSelectionCopies(DisplayModel* dm);
// UI thread: has the copies of the model's selection stop their engine work
// at once, without waiting for them (FinishSelectionCopies does that).
void AbortSelectionCopies(DisplayModel* dm);
