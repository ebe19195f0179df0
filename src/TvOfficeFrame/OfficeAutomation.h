// Late-bound calls on an Office document's automation object by member name.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>

namespace office {

VARIANT VariantI4(long value);
VARIANT VariantBool(bool value);
VARIANT VariantR8(double value);

// GetIDsOfNames for `name`, then Invoke with `flags` (1 method, 2 property
// get, 4 property put) and `args` in their natural order; a property put gets
// its named argument. The result of GetIDsOfNames, else of Invoke.
HRESULT InvokeByName(IDispatch* object, WORD flags, VARIANT* result, const wchar_t* name,
                     std::initializer_list<VARIANT> args = {});

// One property get in a chain: a name and at most one argument.
struct PathStep {
    const wchar_t* name;
    bool hasArgument = false;
    VARIANT argument = {};
};
PathStep Step(const wchar_t* name);
PathStep Step(const wchar_t* name, const VARIANT& argument);

// Reads the objects along `steps` from `object` with property gets; *out is the
// last one (to be released). Intermediate objects are released; the first
// failure ends the chain and is returned.
HRESULT GetObjectPath(IDispatch* object, std::initializer_list<PathStep> steps, IDispatch** out);

// "CommandBars" → "Item"(name) → "Visible" = false.
HRESULT HideCommandBar(IDispatch* document, const wchar_t* name);

}  // namespace office
