// Finding the find box's text in the document: the find commands, and the
// find thread that runs one search at a time over the model's TextSearch.
//
// Threads: everything here is called on the UI thread. StartFind hands the
// search to a thread of its own; that thread works only on the model's
// TextSearch and the engine, reads the model's current page and visibility
// without a lock, and talks back only through work items (progress per page,
// then the end of the search). AbortFind sets WindowInfo::findCanceled and
// waits for the thread without a time limit; the thread never waits for the
// UI thread, so this cannot deadlock. A document is never closed or replaced
// and a viewer never destroyed while the thread runs: each of them calls
// AbortFind first.
//
// While a search runs its progress window (notification group 2) shows the
// page being searched, and the find previous/next buttons are disabled.
// Closing the progress window, Escape, or a new search stops it within a page.
#pragma once
#include <windows.h>

class TextSearch;
class WindowInfo;

// The find command (Ctrl+F, the toolbar, the host's menu): the find box gets
// the focus, or, when the toolbar is hidden or in full screen, the find
// dialog asks for the text and the search starts forwards.
void FindCommand(WindowInfo* win);
// F3 / Shift+F3 and the find next / previous buttons: the next match after
// the last one in that direction, or a new search when the text changed.
// An empty find box opens the find command instead; nothing while a search
// runs.
void FindNextCommand(WindowInfo* win);
void FindPreviousCommand(WindowInfo* win);

// Starts a search for FindQuery(win), forwards (direction 1) or backwards
// (0), after stopping a running one. Nothing for an empty query.
void StartFind(WindowInfo* win, int direction);
// Stops a running search and waits for its thread; with hideMessage its
// notification goes as well.
void AbortFind(WindowInfo* win, bool hideMessage);
// Whether a search thread runs for the viewer.
bool FindInProgress(WindowInfo* win);

// What to search for: a new string with the find box's text; without a find
// box the last term searched (none when there is none).
WCHAR* FindQuery(WindowInfo* win);

// Selects a match (a search's result) and scrolls it into view; addHistory
// records the view before it in the history.
void ShowSearchResult(WindowInfo* win, TextSearch* result, bool addHistory);
// Removes the selection.
void ClearSearchResult(WindowInfo* win);
