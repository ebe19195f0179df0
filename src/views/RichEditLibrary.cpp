/*
 * Loads the DLL through a function-local static, so a failed first attempt is remembered too and
 * not retried.
 */
#include "views/RichEditLibrary.h"

#include "base/StartTrace.h"
#include "winkit/SystemLibrary.h"

namespace views {

bool LoadRichEdit() {
    static const HMODULE library = [] {
        HMODULE loaded = winkit::LoadSystemLibrary(L"riched20.dll");
        starttrace::Mark(starttrace::Milestone::RichEditLoaded);
        return loaded;
    }();
    return library != nullptr;
}

}  // namespace views
