// A fault inside the object called is not the host's to hide: it ends the
// process as any other access violation would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "TvOfficeFrame/OfficeAutomation.h"

namespace {

volatile int* volatile gNowhere = nullptr;

// An automation object whose every call writes through a null pointer.
class FaultingDispatch : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids) override {
        *gNowhere = 1;
        ids[0] = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return S_OK;
    }
};

}  // namespace

TEST(OfficeAutomation, AnAccessViolationInTheCalledObjectEndsTheProcess) {
    FaultingDispatch object;
    EXPECT_DEATH(
        {
            HRESULT hr = office::InvokeByName(&object, DISPATCH_PROPERTYGET, nullptr, L"Zoom");
            // Reached only when something swallowed the fault: leave alive.
            fprintf(stderr, "survived with %08lx\n", static_cast<unsigned long>(hr));
            exit(0);
        },
        "");
}
