// Right after loading, an engine may know only the first page's size (the
// others are measured in the background); once it knows them all, the
// viewer lays the document out again with the real sizes.
#pragma once

class WindowInfo;

// UI thread, after a document is shown in `win`.
void WatchPageSizes(WindowInfo* win);
