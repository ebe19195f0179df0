// Calls into a server that may run in our own process (an in-process server)
// and crash there: an access violation raised inside the guarded call ends the
// call instead of the reader. Only access violations are caught, and only
// when no handler of the called code takes them first: the guard answers as
// the outermost handler, the way a structured-exception filter around the
// call would. UI thread (any thread may use it; guards nest).
#pragma once
#include <windows.h>

#include <type_traits>

namespace office {

// HRESULT_FROM_WIN32(ERROR_INVALID_ADDRESS): what a guarded call that raised
// an access violation gives.
constexpr HRESULT kAccessViolationResult = static_cast<HRESULT>(0x800701E7);

// Runs call(context); its result, or kAccessViolationResult. The frames the
// violation abandons are not unwound: keep objects with destructors out of
// the guarded call and pass plain data.
HRESULT CallGuarded(HRESULT (*call)(void* context), void* context);

template <class Call>
HRESULT Guarded(Call&& call) {
    using Plain = std::remove_reference_t<Call>;
    return CallGuarded([](void* context) -> HRESULT { return (*static_cast<Plain*>(context))(); }, &call);
}

}  // namespace office
