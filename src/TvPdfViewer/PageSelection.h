// One rectangle of the selection the viewer shows.
#pragma once
#include "TvPdfViewer/utils/BaseUtil.h"

struct PageSelection {
    int pageNo;
    // Page units.
    RectD rect;
};
