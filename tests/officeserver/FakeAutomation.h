// The fake server's object model: any chain of the member names the reader
// uses. A property put stores its value under the member's path; a get returns
// a stored value, else an object one step further down the path; the methods
// move the page. Every call is logged as "invoke PATH get|put|call ARGS".
#pragma once
#include <oaidl.h>

#include <functional>
#include <map>
#include <string>

namespace fakeoffice {

class AutomationModel {
public:
    // Values a real document starts with, by application ("Word", …).
    explicit AutomationModel(const std::wstring& application);

    int Page() const { return page_; }
    void MovePage(int delta);
    void SetPageChanged(std::function<void()> changed) { pageChanged_ = std::move(changed); }

    // The value put under `path` ("Application.AutomationSecurity"), or null.
    const VARIANT* Value(const std::wstring& path) const {
        auto stored = values_.find(path);
        return stored == values_.end() ? nullptr : &stored->second;
    }

    // The root object (the document's own IDispatch); the caller releases it.
    IDispatch* NewRoot();

    HRESULT Invoke(const std::wstring& path, const std::wstring& name, WORD flags, DISPPARAMS* params,
                   VARIANT* result);

private:
    std::map<std::wstring, VARIANT> values_;
    int page_ = 1;
    std::function<void()> pageChanged_;
};

// "I4:1", "BOOL:0", "R8:0.75", "BSTR:Web".
std::wstring FormatVariant(const VARIANT& value);

}  // namespace fakeoffice
