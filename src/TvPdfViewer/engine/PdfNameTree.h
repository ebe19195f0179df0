// Name trees (nodes with Kids, leaves with Names) and number trees (Kids and
// Nums) of PDF documents, walked so that damaged trees (cycles, shared
// nodes, absurd depth) still end.
#pragma once
#include <cstddef>

#include <mupdf/pdf.h>

// Nodes deeper than this are not entered (balanced trees of real documents
// are a handful of levels deep).
constexpr int MAX_TREE_DEPTH = 64;

// Receives every key and value of the tree's leaves, in the tree's order.
using TreeEntryVisitor = void (*)(fz_context* ctx, pdf_obj* key, pdf_obj* value, void* user);

// Walks the tree below `root`; `leafArray` names the leaves' array
// (PDF_NAME(Names) or PDF_NAME(Nums)). Each node is visited once, its kids
// before its own entries. False when the parser failed on the way (what was
// visited before stays visited).
bool WalkTree(fz_context* ctx, pdf_obj* root, pdf_obj* leafArray, TreeEntryVisitor visit, void* user);

// The value stored under `key` (its bytes; string and name keys both match)
// in the name tree below `root`, or none. Nodes whose Limits exclude the key
// are searched only when the key is not found where the Limits point.
pdf_obj* LookupNameTree(fz_context* ctx, pdf_obj* root, const char* key, size_t keyLen);
