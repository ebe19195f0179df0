// One rectangle of the selection the viewer shows.
#pragma once
#include "base/BaseUtil.h"

struct PageSelection {
    int pageNo;
    // Page units.
    RectD rect;
};
