# Hardening of the images the build links, on both architectures:
# - our code: stack canaries in functions with arrays or address-taken locals,
#   and the checked forms of the C library's copy and format functions where
#   the size of the destination is known (their checks live in libssp, linked
#   statically like the rest of the runtime);
# - the PE header: relocatable at a random base (with the relocations kept),
#   data not executable, on x64 the whole 64-bit address range for that
#   randomness, on x86 no exception handler accepted from the image (GNU ld
#   writes no table of safe handlers; the image installs none).
# tools/pe-check.sh reads them back from the built reader.
include_guard(GLOBAL)

set(TAVREL_HARDENING_COMPILE_OPTIONS -fstack-protector-strong -D_FORTIFY_SOURCE=2)

add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--enable-reloc-section -Wl,--nxcompat)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(-Wl,--high-entropy-va)
else()
  add_link_options(-Wl,--no-seh)
endif()
