// One entry of a document's table of contents. Entries form a tree of sibling
// lists: `child` starts the list below an entry, `next` continues its own.
#pragma once
#include <windows.h>

#include "TvPdfViewer/engine/PageDestination.h"

// Outline entries below this depth are left out (real outlines are a few
// levels deep; the tree view and every walk over the tree recurse).
constexpr int MAX_OUTLINE_DEPTH = 50;

class DocToCItem {
public:
    // Takes ownership of `title`; a missing title becomes the empty string.
    explicit DocToCItem(WCHAR* title, int pageNo = 0);
    // Deletes the child subtree and all following siblings together with this
    // entry, without recursion, so that neither a long sibling list nor a deep
    // tree can exhaust the stack.
    virtual ~DocToCItem();
    DocToCItem(const DocToCItem&) = delete;
    DocToCItem& operator=(const DocToCItem&) = delete;

    // The entry's target, owned by the entry, or none.
    virtual PageDestination* Destination() { return nullptr; }

    // Appends `item` to the sibling list that starts at `first` and remembers
    // it there, so that building a long list does not walk it again each time.
    static void AddSibling(DocToCItem* first, DocToCItem* item);

    // Kept on the first entry of a sibling list: the entry appended last (not owned).
    DocToCItem* lastSibling = nullptr;
    WCHAR* title;
    // Whether the entry starts expanded.
    bool open = false;
    // Target page, 0 when the entry has none.
    int pageNo;
    // Position in a depth-first walk of the whole tree, counting from 1.
    int id = 0;
    DocToCItem* child = nullptr;
    DocToCItem* next = nullptr;
};

// Items for a tree of outline entries (each with `next`), depth first, their
// ids counting on from *counter: `make`(entry) gives the entry's new item
// (none ends its sibling list), `down`(entry) the entry's first child.
template <typename Entry, typename Make, typename Down>
DocToCItem* BuildToCTree(Entry* entry, int* counter, const Make& make, const Down& down) {
    DocToCItem* first = nullptr;
    for (; entry; entry = entry->next) {
        DocToCItem* item = make(entry);
        if (!item)
            break;
        item->id = ++*counter;
        item->child = BuildToCTree(down(entry), counter, make, down);
        if (first)
            DocToCItem::AddSibling(first, item);
        else
            first = item;
    }
    return first;
}
