// The DLLs linked for loading at run time (import libraries made by the build
// with dlltool's --output-delaylib) are loaded by the runtime's delay-load
// helper at their first call. The helper's own load is by bare name; the hook
// below gives it the system folder's copy instead.
//
// The common dialogs and the spooler bind each function at its first call,
// through the import library's stub. GDI+ cannot: on x86-64 the stub saves
// only the integer argument registers, so a first call passing floats (most
// of GDI+) would reach the DLL with them overwritten by the helper's work.
// Its functions are all bound at once, before its first call.
//
// The hook and the binding live in one file so that whoever binds also links
// this hook and not the runtime's empty default.
#include "winkit/SystemLibrary.h"

#include <delayimp.h>

// The runtime's helper, which <delayimp.h> does not declare, and the
// descriptor of GDI+'s import library made by cmake/DelayImport.cmake, named
// after its file (dlltool gives the name no C decoration on x86 either).
extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* slot);
extern "C" const ImgDelayDescr gGdiplusDescriptor asm("__DELAY_IMPORT_DESCRIPTOR_libtv_delay_gdiplus_a");

namespace {

// The system folder's copy of a DLL named as an import table names it.
HMODULE LoadSystemLibraryNamed(const char* name) {
    wchar_t wide[MAX_PATH];
    if (!name || !MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH))
        return nullptr;
    return winkit::LoadSystemLibrary(wide);
}

FARPROC WINAPI LoadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary)
        return nullptr;
    HMODULE module = LoadSystemLibraryNamed(info->szDll);
    if (!module) {
        // Not in the system folder: fail as the helper fails for a missing
        // DLL, rather than let it look for the name in the usual places.
        ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
        RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, &argument);
    }
    return reinterpret_cast<FARPROC>(module);
}

// Binds every function of one DLL that the image calls, through the helper
// (and so through the hook above). False when the DLL is not in the system
// folder; a missing function raises the helper's exception.
bool BindAll(const ImgDelayDescr& d) {
    HMODULE image = nullptr;
    if (!(d.grAttrs & dlattrRva) ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&d), &image))
        return false;
    BYTE* base = reinterpret_cast<BYTE*>(image);
    auto names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d.rvaINT);
    auto slots = reinterpret_cast<FARPROC*>(base + d.rvaIAT);
    if (names[0].u1.AddressOfData == 0)
        return true;  // nothing of this DLL is linked in
    // Looked for first, so that a missing DLL is a false here and not the
    // hook's exception.
    HMODULE module = LoadSystemLibraryNamed(reinterpret_cast<const char*>(base + d.rvaDLLName));
    if (!module)
        return false;
    for (size_t i = 0; names[i].u1.AddressOfData != 0; ++i)
        __delayLoadHelper2(&d, &slots[i]);
    FreeLibrary(module);  // the helper holds its own reference
    return true;
}

// Written once, by the first caller; the others read it after the one-time
// initialisation has completed.
INIT_ONCE gGdiplusOnce = INIT_ONCE_STATIC_INIT;
bool gGdiplusBound = false;

BOOL CALLBACK BindGdiplusOnce(PINIT_ONCE, PVOID, PVOID*) {
    gGdiplusBound = BindAll(gGdiplusDescriptor);
    return TRUE;
}

}  // namespace

// Declared by <delayimp.h>; this definition replaces the runtime's null one.
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;

namespace winkit {

bool BindDelayLoadedGdiplus() {
    return InitOnceExecuteOnce(&gGdiplusOnce, BindGdiplusOnce, nullptr, nullptr) && gGdiplusBound;
}

}  // namespace winkit
