#include "TvPdfViewer/engine/PdfNameTree.h"

#include <cstring>

#include "TvPdfViewer/engine/PdfVisitedObjects.h"

namespace {

void WalkNode(fz_context* ctx, pdf_obj* node, pdf_obj* leafArray, TreeEntryVisitor visit, void* user,
              VisitedObjects* visited, int depth) {
    if (depth > MAX_TREE_DEPTH || !pdf_is_dict(ctx, node) || !visited->FirstVisit(ctx, node))
        return;
    // A node is either inner (Kids) or a leaf; a damaged one that is both is
    // read as both.
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    int kidCount = pdf_array_len(ctx, kids);
    for (int i = 0; i < kidCount; i++)
        WalkNode(ctx, pdf_array_get(ctx, kids, i), leafArray, visit, user, visited, depth + 1);
    pdf_obj* entries = pdf_dict_get(ctx, node, leafArray);
    int n = pdf_array_len(ctx, entries);
    for (int i = 0; i + 1 < n; i += 2)
        visit(ctx, pdf_array_get(ctx, entries, i), pdf_array_get(ctx, entries, i + 1), user);
}

// Bytes of a string or name key; false for other objects.
bool KeyBytes(fz_context* ctx, pdf_obj* obj, const char** bytes, size_t* len) {
    if (pdf_is_string(ctx, obj)) {
        *bytes = pdf_to_str_buf(ctx, obj);
        *len = pdf_to_str_len(ctx, obj);
        return true;
    }
    if (pdf_is_name(ctx, obj)) {
        *bytes = pdf_to_name(ctx, obj);
        *len = strlen(*bytes);
        return true;
    }
    return false;
}

// Byte-wise order of `obj` against the key: < 0, 0 or > 0; `comparable` is
// false when obj is no string or name.
int CompareKey(fz_context* ctx, pdf_obj* obj, const char* key, size_t keyLen, bool* comparable) {
    const char* bytes;
    size_t len;
    *comparable = KeyBytes(ctx, obj, &bytes, &len);
    if (!*comparable)
        return 0;
    int c = memcmp(bytes, key, len < keyLen ? len : keyLen);
    if (c != 0)
        return c;
    return len < keyLen ? -1 : len > keyLen ? 1 : 0;
}

// Whether the node's Limits (when it has usable ones) allow the key.
bool WithinLimits(fz_context* ctx, pdf_obj* node, const char* key, size_t keyLen) {
    pdf_obj* limits = pdf_dict_get(ctx, node, PDF_NAME(Limits));
    bool firstOk, lastOk;
    int first = CompareKey(ctx, pdf_array_get(ctx, limits, 0), key, keyLen, &firstOk);
    int last = CompareKey(ctx, pdf_array_get(ctx, limits, 1), key, keyLen, &lastOk);
    return !firstOk || !lastOk || (first <= 0 && last >= 0);
}

struct Lookup {
    const char* key;
    size_t keyLen;
    bool useLimits;
    VisitedObjects visited;
};

pdf_obj* LookupNode(fz_context* ctx, pdf_obj* node, Lookup* lookup, int depth) {
    if (depth > MAX_TREE_DEPTH || !pdf_is_dict(ctx, node) || !lookup->visited.FirstVisit(ctx, node))
        return nullptr;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    int n = pdf_array_len(ctx, kids);
    for (int i = 0; i < n; i++) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (lookup->useLimits && !WithinLimits(ctx, kid, lookup->key, lookup->keyLen))
            continue;
        if (pdf_obj* value = LookupNode(ctx, kid, lookup, depth + 1))
            return value;
    }
    pdf_obj* names = pdf_dict_get(ctx, node, PDF_NAME(Names));
    n = pdf_array_len(ctx, names);
    for (int i = 0; i + 1 < n; i += 2) {
        bool comparable;
        if (CompareKey(ctx, pdf_array_get(ctx, names, i), lookup->key, lookup->keyLen, &comparable) == 0 && comparable)
            return pdf_array_get(ctx, names, i + 1);
    }
    return nullptr;
}

// One search; `lookup` lives in this frame, so an error thrown by the
// parser below ends here without skipping its destructor.
pdf_obj* Search(fz_context* ctx, pdf_obj* root, const char* key, size_t keyLen, bool useLimits) {
    Lookup lookup{key, keyLen, useLimits, {}};
    pdf_obj* value = nullptr;
    fz_var(value);
    fz_try(ctx) { value = LookupNode(ctx, root, &lookup, 0); }
    fz_catch(ctx) { value = nullptr; }
    return value;
}

}  // namespace

bool WalkTree(fz_context* ctx, pdf_obj* root, pdf_obj* leafArray, TreeEntryVisitor visit, void* user) {
    VisitedObjects visited;
    bool ok = true;
    fz_var(ok);
    fz_try(ctx) { WalkNode(ctx, root, leafArray, visit, user, &visited, 0); }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot read a name or number tree: %s", fz_caught_message(ctx));
        ok = false;
    }
    return ok;
}

pdf_obj* LookupNameTree(fz_context* ctx, pdf_obj* root, const char* key, size_t keyLen) {
    if (!root || !key)
        return nullptr;
    // Trees whose Limits are wrong are still searched, once more in full.
    pdf_obj* value = Search(ctx, root, key, keyLen, true);
    return value ? value : Search(ctx, root, key, keyLen, false);
}
