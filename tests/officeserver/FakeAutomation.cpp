#include "officeserver/FakeAutomation.h"

#include <cwchar>
#include <vector>

#include "officeserver/FakeLog.h"
#include "officeserver/FakeServerProtocol.h"

namespace fakeoffice {

namespace {

const wchar_t* const MEMBER_NAMES[] = {
    L"ActiveWindow", L"ActivePane", L"View",     L"Zoom",      L"Percentage",
    L"PageFit",      L"PageScroll", L"Windows",  L"Item",      L"Application",
    L"ViewFit",      L"SlideShowWindow", L"Next", L"Previous", L"CommandBars",
    L"Visible",      L"AutomationSecurity",
};
constexpr DISPID FIRST_ID = 1;

// One object of the model: a path into it.
class Node : public IDispatch {
public:
    Node(AutomationModel& model, std::wstring path) : model_(model), path_(std::move(path)) {}
    virtual ~Node() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (size_t n = 0; n < sizeof(MEMBER_NAMES) / sizeof(MEMBER_NAMES[0]); ++n) {
                if (_wcsicmp(names[i], MEMBER_NAMES[n]) == 0)
                    ids[i] = static_cast<DISPID>(n) + FIRST_ID;
            }
            if (ids[i] == DISPID_UNKNOWN) {
                LogLine(std::wstring(L"unknown name ") + names[i]);
                hr = DISP_E_UNKNOWNNAME;
            }
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        size_t index = static_cast<size_t>(id - FIRST_ID);
        if (id < FIRST_ID || index >= sizeof(MEMBER_NAMES) / sizeof(MEMBER_NAMES[0]))
            return DISP_E_MEMBERNOTFOUND;
        return model_.Invoke(path_, MEMBER_NAMES[index], flags, params, result);
    }

private:
    AutomationModel& model_;
    std::wstring path_;
    ULONG refs_ = 1;
};

bool IsMethod(const std::wstring& name) {
    return name == L"PageScroll" || name == L"Next" || name == L"Previous";
}

VARIANT MakeI4(int value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT MakeR8(double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

// A value that can't be converted to an integer counts as 0.
int IntArgument(const VARIANT& value) {
    VARIANT converted;
    VariantInit(&converted);
    int result = 0;
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_I4)))
        result = converted.lVal;
    VariantClear(&converted);
    return result;
}

}  // namespace

// The type tag matters beyond the log: Invoke puts this text into lookup keys, so an index passed
// as VT_I2 gives I2:1 and misses a value stored under I4:1.
std::wstring FormatVariant(const VARIANT& value) {
    wchar_t text[64];
    switch (value.vt) {
    case VT_I4:
        swprintf(text, 64, L"I4:%ld", static_cast<long>(value.lVal));
        return text;
    case VT_I2:
        swprintf(text, 64, L"I2:%d", value.iVal);
        return text;
    case VT_BOOL:
        return value.boolVal ? L"BOOL:true" : L"BOOL:false";
    case VT_R8:
        swprintf(text, 64, L"R8:%g", value.dblVal);
        return text;
    case VT_BSTR:
        return std::wstring(L"BSTR:") + (value.bstrVal ? value.bstrVal : L"");
    default:
        swprintf(text, 64, L"VT%d", value.vt);
        return text;
    }
}

// The keys have to match the paths Invoke builds, character by character. Excel's entry is found
// only when Item gets its index as VT_I4. Other applications start with no values.
AutomationModel::AutomationModel(const std::wstring& application) {
    if (application == L"Word")
        values_[L"ActiveWindow.ActivePane.View.Zoom.Percentage"] = MakeI4(100);
    else if (application == L"Excel")
        values_[L"Windows.Item(I4:1).Zoom"] = MakeR8(100.0);
    else if (application == L"Visio")
        values_[L"Application.ActiveWindow.Zoom"] = MakeR8(1.0);
}

// The page stops at 1 going back and has no upper limit; from page 2, a delta of -5 gives 1. The
// callback runs even when the page stays the same.
void AutomationModel::MovePage(int delta) {
    page_ += delta;
    if (page_ < 1)
        page_ = 1;
    if (pageChanged_)
        pageChanged_();
}

IDispatch* AutomationModel::NewRoot() { return new Node(*this, L""); }

HRESULT AutomationModel::Invoke(const std::wstring& path, const std::wstring& name, WORD flags,
                                DISPPARAMS* params, VARIANT* result) {
    std::wstring member = path.empty() ? name : path + L"." + name;
    // Arguments in their natural order (DISPPARAMS holds them reversed).
    std::vector<VARIANT> args;
    UINT count = params ? params->cArgs : 0;
    for (UINT i = count; i > 0; --i)
        args.push_back(params->rgvarg[i - 1]);
    std::wstring argText;
    for (const VARIANT& arg : args)
        argText += (argText.empty() ? L"" : L",") + FormatVariant(arg);

    // The command bars are hidden while the document activates and the
    // macros forced off before it loads; the rest is what the view commands call.
    bool command = member.compare(0, 11, L"CommandBars") != 0 && member != L"Application" &&
                   member != L"Application.AutomationSecurity";
    if (command && HasOption(L"hang-invoke"))
        HangHere(L"invoke " + member);
    if (command)
        Linger(L"slow-invoke", L"invoke " + member);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        bool named = params && params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
                     params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        if (!named || count != 1) {
            LogLine(L"invoke " + member + L" put without its named argument");
            return DISP_E_PARAMNOTOPTIONAL;
        }
        LogLine(L"invoke " + member + L" put " + argText);
        VARIANT& slot = values_[member];
        VariantClear(&slot);
        VariantCopy(&slot, &params->rgvarg[0]);
        return S_OK;
    }
    if (name == L"SlideShowWindow" && !HasOption(L"slideshow")) {
        LogLine(L"invoke " + member + L" get refused (no slide show)");
        return DISP_E_EXCEPTION;
    }
    if (IsMethod(name)) {
        LogLine(L"invoke " + member + L" call " + argText);
        if (name == L"PageScroll" && args.size() == 2)
            MovePage(IntArgument(args[0]) - IntArgument(args[1]));
        else if (name == L"Next")
            MovePage(1);
        else if (name == L"Previous")
            MovePage(-1);
        return S_OK;
    }
    if (!argText.empty())
        member += L"(" + argText + L")";
    LogLine(L"invoke " + member + L" get");
    auto stored = values_.find(member);
    if (stored != values_.end()) {
        if (result)
            VariantCopy(result, &stored->second);
        return S_OK;
    }
    if (result) {
        result->vt = VT_DISPATCH;
        result->pdispVal = new Node(*this, member);
    }
    return S_OK;
}

}  // namespace fakeoffice
