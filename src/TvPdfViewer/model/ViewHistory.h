// The back/forward history of view positions.
#pragma once
#include "TvPdfViewer/model/ViewPosition.h"

// Up to MAX_ENTRIES positions in one fixed array. `Pos()` is the slot the next
// Push writes; the entries before it are the way back, the entries from it up
// to `End()` the way forward. While stepping through the history the slot at
// Pos() stands for the view being shown.
class ViewHistory {
public:
    static constexpr int MAX_ENTRIES = 50;

    // Records `position` at Pos(). Without keepForward the forward entries are
    // discarded, and a position equal to the entry just before Pos() replaces
    // it instead of being stored twice. When all slots are used the oldest
    // entry is dropped.
    void Push(const ViewPosition& position, bool keepForward);

    // Whether Step(delta) has an entry to go to.
    bool CanStep(int delta) const;
    // Records `current` (keeping the forward entries), moves by `delta` and
    // returns the entry to show. Requires CanStep(delta).
    ViewPosition Step(int delta, const ViewPosition& current);

    int Pos() const { return pos; }
    int End() const { return end; }
    const ViewPosition& Entry(int i) const { return entries[i]; }

private:
    ViewPosition entries[MAX_ENTRIES];
    int pos = 0;
    int end = 0;
};
