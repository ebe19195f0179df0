#include "base/BaseUtil.h"

#include <cstdio>

namespace vecimpl {

void FatalSizeRequest(size_t elements, size_t elementSize) {
    fprintf(stderr, "Vec: %zu elements of %zu bytes exceed the 2 GiB storage bound\n", elements, elementSize);
    abort();
}

}  // namespace vecimpl
