// Helpers shared by the viewer foundation tests.
#pragma once
#include <cstdlib>
#include <memory>

struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};

// Owns a block handed out by the foundation functions (released with free()).
template <typename T>
using AutoFree = std::unique_ptr<T, FreeDeleter>;
