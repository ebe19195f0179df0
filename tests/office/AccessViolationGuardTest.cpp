// The guard around calls into a server that may live in our process.
#include <gtest/gtest.h>

#include "TvOfficeFrame/AccessViolationGuard.h"

namespace {

volatile int* volatile gNowhere = nullptr;

HRESULT WriteNowhere(void*) {
    *gNowhere = 1;
    return S_OK;
}

HRESULT Nested(void* calls) {
    ++*static_cast<int*>(calls);
    HRESULT inner = office::CallGuarded(WriteNowhere, nullptr);
    return inner == office::kAccessViolationResult ? S_FALSE : E_FAIL;
}

}  // namespace

TEST(AccessViolationGuard, CatchesAnAccessViolationAndNothingElse) {
    EXPECT_EQ(office::kAccessViolationResult, office::CallGuarded(WriteNowhere, nullptr));
    // The thread goes on normally, and again after a second violation.
    EXPECT_EQ(office::kAccessViolationResult, office::CallGuarded(WriteNowhere, nullptr));
    EXPECT_EQ(E_NOTIMPL, office::Guarded([] { return E_NOTIMPL; })) << "a call's own result passes";
    int calls = 0;
    EXPECT_EQ(S_FALSE, office::CallGuarded(Nested, &calls)) << "the inner guard takes the inner violation";
    EXPECT_EQ(1, calls);
}

TEST(AccessViolationGuard, OtherExceptionsAreNotTaken) {
    // A handler of the called code sees its own exception first; the guard only
    // answers for what nobody handles, and only for access violations.
    EXPECT_DEATH(office::Guarded([]() -> HRESULT {
                     RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, nullptr);
                     return S_OK;
                 }),
                 "");
}
