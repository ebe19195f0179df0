// The class object of one served class: it creates a FakeDocument. It is never
// deleted through its reference count (the module owns it).
#pragma once
#include <windows.h>
#include <ole2.h>

namespace fakeoffice {

class ClassFactory : public IClassFactory {
public:
    ClassFactory(const CLSID& clsid, const wchar_t* application) : clsid_(clsid), application_(application) {}
    virtual ~ClassFactory() = default;

    const CLSID& Clsid() const { return clsid_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    CLSID clsid_;
    const wchar_t* application_;
};

}  // namespace fakeoffice
