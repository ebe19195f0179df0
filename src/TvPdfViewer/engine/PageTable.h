// Per-page tables of a document, taken from MuPDF's allocator: a large block
// freed by an earlier document is handed out again (see MuPdfAllocator.h),
// where fresh memory would fault in page by page under our runtime.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>

#include <mupdf/fitz.h>

// `count` value-initialised entries; none when memory is short.
template <typename T>
T* NewPageTable(fz_context* ctx, int count) {
    static_assert(std::is_trivially_destructible<T>::value, "freed without running destructors");
    if (count <= 0)
        return nullptr;
    T* table = static_cast<T*>(fz_calloc_no_throw(ctx, static_cast<size_t>(count), sizeof(T)));
    for (int i = 0; table && i < count; i++)
        new (&table[i]) T();
    return table;
}

template <typename T>
void FreePageTable(fz_context* ctx, T* table) {
    fz_free(ctx, table);
}
