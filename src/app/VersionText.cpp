#include "app/VersionText.h"

#include "TavrelVersion.h"

namespace app {

std::wstring VersionLabel(int major, int minor, int patch) {
    std::wstring label = L"版本号：V" + std::to_wstring(major) + L"." + std::to_wstring(minor);
    if (patch != 0)
        label += L"." + std::to_wstring(patch);
    return label;
}

std::wstring VersionLabel() {
    return VersionLabel(TAVREL_VERSION_MAJOR, TAVREL_VERSION_MINOR, TAVREL_VERSION_PATCH);
}

}  // namespace app
