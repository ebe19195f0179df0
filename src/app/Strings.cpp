#include "app/Strings.h"

#include <windows.h>

#include "winkit/AppModule.h"

namespace app {

std::wstring LoadResString(unsigned id) {
    // With a zero buffer size LoadString hands out a read-only pointer into the resource.
    const wchar_t* text = nullptr;
    int length = LoadStringW(winkit::Module().Instance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return std::wstring();
    return std::wstring(text, static_cast<size_t>(length));
}

}  // namespace app
