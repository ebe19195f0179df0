# Imports the MuPDF libraries built by deps/build-mupdf.sh as mupdf::mupdf.
#
# Set TAVREL_MUPDF_PREFIX to the path the script prints, e.g.
#   -DTAVREL_MUPDF_PREFIX="$(deps/build-mupdf.sh x86_64)"
include_guard(GLOBAL)

set(TAVREL_MUPDF_PREFIX "" CACHE PATH
    "MuPDF install prefix printed by deps/build-mupdf.sh")

if(NOT TAVREL_MUPDF_PREFIX)
  message(FATAL_ERROR
    "TAVREL_MUPDF_PREFIX is not set. Run deps/build-mupdf.sh x86_64 (or i686) "
    "and pass the path it prints: -DTAVREL_MUPDF_PREFIX=<path>")
endif()

set(_mupdf_libs
  "${TAVREL_MUPDF_PREFIX}/lib/libmupdf.a"
  "${TAVREL_MUPDF_PREFIX}/lib/libmupdf-third.a"
  "${TAVREL_MUPDF_PREFIX}/lib/libjpeg.a")
foreach(_lib IN LISTS _mupdf_libs)
  if(NOT EXISTS "${_lib}")
    message(FATAL_ERROR
      "TAVREL_MUPDF_PREFIX=${TAVREL_MUPDF_PREFIX} holds no finished MuPDF build "
      "(${_lib} is missing). Run deps/build-mupdf.sh for this architecture.")
  endif()
endforeach()

# Catch a prefix of the other architecture early instead of at link time.
if(CMAKE_SIZEOF_VOID_P AND EXISTS "${TAVREL_MUPDF_PREFIX}/BUILDINFO")
  file(STRINGS "${TAVREL_MUPDF_PREFIX}/BUILDINFO" _mupdf_arch REGEX "^arch=")
  string(REPLACE "arch=" "" _mupdf_arch "${_mupdf_arch}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_mupdf_want x86_64)
  else()
    set(_mupdf_want i686)
  endif()
  if(_mupdf_arch AND NOT _mupdf_arch STREQUAL _mupdf_want)
    message(FATAL_ERROR
      "TAVREL_MUPDF_PREFIX=${TAVREL_MUPDF_PREFIX} is a ${_mupdf_arch} build, "
      "but this build targets ${_mupdf_want}.")
  endif()
endif()

if(NOT TARGET mupdf::mupdf)
  add_library(mupdf::mupdf INTERFACE IMPORTED)
  # The order matters for static linking: MuPDF, its bundled libraries, libjpeg.
  set_target_properties(mupdf::mupdf PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TAVREL_MUPDF_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${_mupdf_libs}"
    INTERFACE_LINK_OPTIONS "-Wl,--gc-sections")
endif()

unset(_lib)
unset(_mupdf_libs)
unset(_mupdf_arch)
unset(_mupdf_want)
