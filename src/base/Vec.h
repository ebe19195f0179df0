// Growable array of plain (trivially copyable) elements with room for 16 of
// them inside the object, so that the many short lists of the viewer need no
// heap block at all.
//
// `spare` zeroed elements are always kept after the last one; a string builder
// uses one so that its characters stay NUL-terminated. Growing never throws:
// when memory runs out the growing call fails and the array is left unchanged.
// Asking for more than 2 GiB of storage is a programming error and ends the
// process.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vecimpl {
// Reports a request past the 2 GiB storage bound and aborts.
[[noreturn]] void FatalSizeRequest(size_t elements, size_t elementSize);
}  // namespace vecimpl

template <typename T>
class Vec {
    static_assert(std::is_trivially_copyable_v<T>, "Vec moves its elements with memcpy");

public:
    static constexpr unsigned INLINE_COUNT = 16;

    explicit Vec(unsigned initialCapacity = 0, unsigned spare = 0) : spare(spare) {
        Reset();
        if (initialCapacity > cap)
            EnsureCapacity(initialCapacity);
    }
    ~Vec() { FreeHeapBlock(); }

    // The inline buffer makes a bitwise copy point into the wrong object.
    Vec(const Vec&) = delete;
    Vec& operator=(const Vec&) = delete;

    // Back to the just-constructed state: heap block freed, nothing held.
    void Reset() {
        FreeHeapBlock();
        els = inlineEls;
        len = 0;
        cap = INLINE_COUNT - spare;
        memset(static_cast<void*>(inlineEls), 0, sizeof(inlineEls));
    }

    size_t Count() const { return len; }
    size_t Capacity() const { return cap; }
    bool UsesInlineStorage() const { return els == inlineEls; }

    T& At(size_t i) { return els[i]; }
    const T& At(size_t i) const { return els[i]; }
    T& operator[](size_t i) { return els[i]; }
    const T& operator[](size_t i) const { return els[i]; }
    T& Last() { return els[len - 1]; }
    const T& Last() const { return els[len - 1]; }

    // The elements (followed by `spare` zeroed ones); valid until the next change.
    T* LendData() { return els; }
    const T* LendData() const { return els; }
    T* begin() { return els; }
    T* end() { return els + len; }
    const T* begin() const { return els; }
    const T* end() const { return els + len; }

    // Makes room for `count` elements at `idx`, moving the later ones up, and
    // returns the address of the first new element for the caller to fill
    // (the new elements are zeroed). Nullptr when memory runs out.
    T* MakeSpaceAt(size_t idx, size_t count) {
        if (idx > len)
            return nullptr;
        if (count > SIZE_MAX - len || !EnsureCapacity(len + count))
            return nullptr;
        T* at = els + idx;
        if (idx < len)
            memmove(static_cast<void*>(at + count), at, (len - idx) * sizeof(T));
        memset(static_cast<void*>(at), 0, count * sizeof(T));
        len += static_cast<unsigned>(count);
        return at;
    }

    bool InsertAt(size_t idx, const T& el) {
        T* at = MakeSpaceAt(idx, 1);
        if (!at)
            return false;
        *at = el;
        return true;
    }
    bool Append(const T& el) { return InsertAt(len, el); }
    bool Append(const T* src, size_t count) {
        if (count == 0)
            return true;
        T* at = MakeSpaceAt(len, count);
        if (!at)
            return false;
        memcpy(static_cast<void*>(at), src, count * sizeof(T));
        return true;
    }
    // Appends `count` zeroed elements and returns the first of them.
    T* AppendBlanks(size_t count) { return MakeSpaceAt(len, count); }

    // Removes `count` elements from `idx` on; the freed tail is zeroed again so
    // that the spare elements stay zero.
    void RemoveAt(size_t idx, size_t count = 1) {
        if (idx >= len)
            return;
        if (count > len - idx)
            count = len - idx;
        memmove(static_cast<void*>(els + idx), els + idx + count, (len - idx - count) * sizeof(T));
        len -= static_cast<unsigned>(count);
        memset(static_cast<void*>(els + len), 0, count * sizeof(T));
    }
    // Hands the elements (followed by the zeroed spare ones) over as a heap
    // block the caller frees, and empties the array. Nullptr when memory runs
    // out; the array is then unchanged.
    T* StealData() {
        T* block = els;
        if (UsesInlineStorage()) {
            size_t n = len + spare > 0 ? len + spare : 1;
            block = static_cast<T*>(calloc(n, sizeof(T)));
            if (!block)
                return nullptr;
            memcpy(static_cast<void*>(block), els, len * sizeof(T));
        }
        els = inlineEls;  // keeps Reset() from freeing the block handed out
        Reset();
        return block;
    }

    T Pop() {
        T el = els[len - 1];
        RemoveAt(len - 1);
        return el;
    }

    // Index of the first element equal to `el` (bytewise), or -1.
    int Find(const T& el, size_t startAt = 0) const {
        for (size_t i = startAt; i < len; i++) {
            if (memcmp(&els[i], &el, sizeof(T)) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    bool Remove(const T& el) {
        int i = Find(el);
        if (i < 0)
            return false;
        RemoveAt(static_cast<size_t>(i));
        return true;
    }

    // Grows the storage to hold n elements (see the class comment).
    bool EnsureCapacity(size_t n) {
        if (n <= cap)
            return true;
        // (capacity + spare) * element size must stay below 2 GiB.
        const uint64_t maxStorage = (uint64_t(1) << 31) - 1;
        const uint64_t maxCap = maxStorage / sizeof(T) - spare;
        if (n > maxCap)
            vecimpl::FatalSizeRequest(n, sizeof(T));
        uint64_t newCap = uint64_t(cap) * 2;
        if (newCap < n)
            newCap = n;
        // Doubling may overshoot the bound although n itself is fine.
        if (newCap > maxCap)
            newCap = maxCap;
        T* block = static_cast<T*>(calloc(static_cast<size_t>(newCap + spare), sizeof(T)));
        if (!block)
            return false;
        memcpy(static_cast<void*>(block), els, len * sizeof(T));
        FreeHeapBlock();
        els = block;
        cap = static_cast<unsigned>(newCap);
        return true;
    }

private:
    void FreeHeapBlock() {
        if (els != inlineEls)
            free(els);
        els = inlineEls;
    }

    unsigned spare;
    unsigned len = 0;
    unsigned cap = 0;
    T* els = nullptr;
    T inlineEls[INLINE_COUNT];
};
