// The reader's version as its user sees it, from the build's version
// (project(VERSION) in CMakeLists.txt, through the generated TavrelVersion.h).
#pragma once
#include <string>

namespace app {

struct Version {
    int major, minor, patch, build;
};

// This build's version, as in the version resource.
Version BuildVersion();

// "版本号：V2.2": the major and minor numbers, and the patch number when it is
// not 0 ("版本号：V2.2.1"), so that a patch release can be told apart.
std::wstring VersionLabel(const Version& version);

}  // namespace app
