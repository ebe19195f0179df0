/*
 * Drives an automation object through IDispatch with member names resolved at run time.
 * InvokeByName is the one place that calls Invoke; GetObjectPath chains property gets through it,
 * and HideCommandBar combines both. Arguments travel as plain bit copies of VARIANTs, so whoever
 * made a string or object argument still owns it and clears it after the call.
 */
#include "TvOfficeFrame/OfficeAutomation.h"

#include <oleauto.h>

#include <vector>

namespace office {

VARIANT VariantI4(long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// VARIANT_TRUE is -1, not 1, so the bool is translated rather than assigned.
VARIANT VariantBool(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT VariantR8(double value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

PathStep Step(const wchar_t* name) {
    PathStep step;
    step.name = name;
    return step;
}

PathStep Step(const wchar_t* name, const VARIANT& argument) {
    PathStep step;
    step.name = name;
    step.hasArgument = true;
    step.argument = argument;
    return step;
}

// A null object or name returns before the result is touched.
HRESULT InvokeByName(IDispatch* object, WORD flags, VARIANT* result, const wchar_t* name,
                     std::initializer_list<VARIANT> args) {
    if (!object || !name)
        return E_POINTER;
    // DISPPARAMS holds the arguments last first.
    std::vector<VARIANT> reversed(args.begin(), args.end());
    // Swaps from both ends inwards: with three arguments 0 and 2 change places, then 1 + 1 < 2
    // ends the loop. Writing i + 1 < j rather than subtracting from j keeps an empty list from
    // wrapping below zero.
    for (size_t i = 0, j = reversed.size(); i + 1 < j; ++i, --j)
        std::swap(reversed[i], reversed[j - 1]);
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()),
                         0};
    // A put must name its value DISPID_PROPERTYPUT. Named arguments come first in the array, and
    // after the reversal the caller's last argument, the new value, stands there.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    // Done before the name lookup, so a caller can clear the result even when the lookup fails.
    if (result)
        VariantInit(result);
    LPOLESTR member = const_cast<LPOLESTR>(name);
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    return object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, flags, &params, result, nullptr, nullptr);
}

HRESULT GetObjectPath(IDispatch* object, std::initializer_list<PathStep> steps, IDispatch** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!object)
        return E_POINTER;
    IDispatch* current = object;
    // The extra reference lets the loop release each object alike, the caller's included. With no
    // steps, the caller gets its own object back with that reference.
    current->AddRef();
    for (const PathStep& step : steps) {
        VARIANT value;
        HRESULT hr = step.hasArgument ? InvokeByName(current, DISPATCH_PROPERTYGET, &value, step.name, {step.argument})
                                      : InvokeByName(current, DISPATCH_PROPERTYGET, &value, step.name);
        current->Release();
        current = nullptr;
        // A get that succeeds but yields a number, a string or a null object cannot carry the
        // chain on, so it counts as a failure.
        if (SUCCEEDED(hr) && (value.vt != VT_DISPATCH || !value.pdispVal))
            hr = DISP_E_TYPEMISMATCH;
        if (FAILED(hr)) {
            VariantClear(&value);
            return hr;
        }
        current = value.pdispVal;  // the variant's reference becomes ours
    }
    *out = current;
    return S_OK;
}

HRESULT HideCommandBar(IDispatch* document, const wchar_t* name) {
    BSTR barName = SysAllocString(name);
    if (!barName)
        return E_OUTOFMEMORY;
    VARIANT nameArg;
    VariantInit(&nameArg);
    nameArg.vt = VT_BSTR;
    nameArg.bstrVal = barName;
    IDispatch* bar = nullptr;
    HRESULT hr = GetObjectPath(document, {Step(L"CommandBars"), Step(L"Item", nameArg)}, &bar);
    // Frees the name once, whether or not the bar was found; the step held only a copy of the
    // pointer.
    VariantClear(&nameArg);
    if (FAILED(hr))
        return hr;
    hr = InvokeByName(bar, DISPATCH_PROPERTYPUT, nullptr, L"Visible", {VariantBool(false)});
    bar->Release();
    return hr;
}

}  // namespace office
