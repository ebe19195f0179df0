// Numbers of the viewer's own resources in the reader's resource script.
#pragma once

// The closed hand shown while the document is dragged (also the hand for
// links where the system has none).
#define IDC_VIEWER_DRAG 132
// 16 x 16 marker on pages shown from bitmaps of an earlier load.
#define IDB_VIEWER_STALE_CUE 2010
