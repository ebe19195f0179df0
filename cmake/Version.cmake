# The reader's version, taken from project(VERSION) in the top CMakeLists.txt:
# the one place to change for a release. It is written into a header that the
# version resource and the code both read, and into the application manifest.
include_guard(GLOBAL)

set(TAVREL_VERSION ${PROJECT_VERSION})
set(TAVREL_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(TAVREL_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(TAVREL_VERSION_PATCH ${PROJECT_VERSION_PATCH})
# Windows versions have four parts; the fourth is a build number, 0 for releases.
set(TAVREL_VERSION_BUILD 0)
# Fixed, not the build date: two builds of one version give the same file.
set(TAVREL_COPYRIGHT_YEAR 2026)

set(TAVREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/res/TavrelVersion.h.in
               ${TAVREL_GENERATED_DIR}/TavrelVersion.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/TavrelReader.manifest.in
               ${TAVREL_GENERATED_DIR}/TavrelReader.manifest @ONLY)
# The resource scripts of every executable find the generated files here
# (windres also looks for the manifest named in Manifest.rc along this path);
# in C++ only src/app/VersionText.cpp reads the header.
string(APPEND CMAKE_RC_FLAGS " -I${TAVREL_GENERATED_DIR}")

# `./tavrel dist` asks for the version here to name the archives.
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${TAVREL_VERSION}\n")
