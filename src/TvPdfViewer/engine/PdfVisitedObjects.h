// Remembers which indirect objects a walk over document structure (outline,
// name and number trees) has reached, so that cycles and shared subtrees of
// damaged files are followed once.
#pragma once
#include <unordered_set>

#include <mupdf/pdf.h>

class VisitedObjects {
public:
    // True the first time an object is met. Direct objects are always new:
    // they cannot be reached twice. When memory runs out the object counts
    // as seen, which ends the walk there.
    bool FirstVisit(fz_context* ctx, pdf_obj* obj) {
        if (!pdf_is_indirect(ctx, obj))
            return true;
        try {
            return nums.insert(pdf_to_num(ctx, obj)).second;
        } catch (...) {
            return false;
        }
    }

private:
    std::unordered_set<int> nums;
};
