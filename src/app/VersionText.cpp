/*
 * Takes the version numbers from the generated header and builds the label from them; the label
 * leaves out the build number.
 */
#include "app/VersionText.h"

#include "TavrelVersion.h"

namespace app {

Version BuildVersion() {
    return {TAVREL_VERSION_MAJOR, TAVREL_VERSION_MINOR, TAVREL_VERSION_PATCH, TAVREL_VERSION_BUILD};
}

std::wstring VersionLabel(const Version& version) {
    std::wstring label = L"版本号：V" + std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
    if (version.patch != 0)
        label += L"." + std::to_wstring(version.patch);
    return label;
}

}  // namespace app
