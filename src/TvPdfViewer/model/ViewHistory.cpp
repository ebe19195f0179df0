#include "TvPdfViewer/model/ViewHistory.h"

#include <algorithm>

void ViewHistory::Push(const ViewPosition& position, bool keepForward) {
    if (!keepForward && pos > 0 && entries[pos - 1] == position) {
        pos--;
    } else if (pos == MAX_ENTRIES) {
        std::move(entries + 1, entries + MAX_ENTRIES, entries);
        pos = MAX_ENTRIES - 1;
    }
    entries[pos] = position;
    pos++;
    end = keepForward ? std::max(end, pos) : pos;
}

bool ViewHistory::CanStep(int delta) const {
    int target = pos + delta;
    if (target < 0 || target >= end)
        return false;
    // A full history drops its oldest entry when the current view is
    // recorded, which moves every target down by one.
    return !(pos == MAX_ENTRIES && target == 0);
}

ViewPosition ViewHistory::Step(int delta, const ViewPosition& current) {
    Push(current, true);
    pos += delta - 1;
    return entries[pos];
}
