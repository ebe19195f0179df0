#include "TvPdfViewer/engine/DocToCItem.h"

#include <cstdlib>

#include "base/StrUtil.h"

namespace {

// Links the sibling list `b` behind the last sibling of list `a`.
DocToCItem* ConcatSiblings(DocToCItem* a, DocToCItem* b) {
    if (!a)
        return b;
    DocToCItem* last = a;
    while (last->next)
        last = last->next;
    last->next = b;
    return a;
}

}  // namespace

DocToCItem::DocToCItem(WCHAR* title, int pageNo) : title(title ? title : str::Dup(L"")), pageNo(pageNo) {}

DocToCItem::~DocToCItem() {
    // Every entry still to delete is on one list; an entry's children are
    // moved onto it before the entry goes, so each one is deleted with no
    // links left to follow.
    DocToCItem* pending = ConcatSiblings(child, next);
    child = next = nullptr;
    while (pending) {
        DocToCItem* item = pending;
        pending = ConcatSiblings(item->child, item->next);
        item->child = item->next = nullptr;
        delete item;
    }
    free(title);
}

void DocToCItem::AddSibling(DocToCItem* first, DocToCItem* item) {
    DocToCItem* last = first->lastSibling ? first->lastSibling : first;
    while (last->next)
        last = last->next;
    last->next = item;
    first->lastSibling = item;
}
