# tavrel_delay_import(<name> <dll>): the imported library tv_delay::<name>, an
# import library of <dll> whose functions are bound at run time by the
# runtime's delay-load helper (and src/winkit/DelayLoad.cpp's hook, which takes
# the DLL from the system folder), so that the program's import table no
# longer names <dll>: the loader resolves the import table before any of the
# program's code runs, searching the program's folder first.
#
# Made at configure time with dlltool from the exports of the toolchain's own
# import library lib<name>.a.
include_guard(GLOBAL)

find_program(TAVREL_DLLTOOL ${TAVREL_TRIPLE}-dlltool REQUIRED)
find_program(TAVREL_NM ${TAVREL_TRIPLE}-nm REQUIRED)

function(tavrel_delay_import name dll)
  find_library(TAVREL_IMPLIB_${name} NAMES lib${name}.a REQUIRED)
  set(implib ${TAVREL_IMPLIB_${name}})
  set(dir ${CMAKE_BINARY_DIR}/delayimport)
  set(out ${dir}/libtv_delay_${name}.a)
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${TAVREL_NM} ${implib} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the exports of ${implib}")
  endif()
  # Each function's import slot: "__imp_Name" (x86-64), "__imp__Name@N" (x86,
  # whose DLL exports the name without its decoration: dlltool --kill-at).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(slot "__imp_")
    set(kill "")
  else()
    set(slot "__imp__")
    set(kill "--kill-at")
  endif()
  string(REGEX MATCHALL " I ${slot}[A-Za-z0-9_@]+" slots "${symbols}")
  set(def "LIBRARY \"${dll}\"\nEXPORTS\n")
  foreach(s IN LISTS slots)
    string(REPLACE " I ${slot}" "" export "${s}")
    string(APPEND def "${export}\n")
  endforeach()
  file(WRITE ${dir}/${name}.def "${def}")
  # Run in its folder: the library's file name names its descriptor
  # (__DELAY_IMPORT_DESCRIPTOR_libtv_delay_<name>_a, which DelayLoad.cpp binds).
  execute_process(
    COMMAND ${TAVREL_DLLTOOL} ${kill} --dllname ${dll} --input-def ${name}.def --output-delaylib libtv_delay_${name}.a
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dlltool could not make the delay-load library of ${dll}: ${err}")
  endif()
  # Without the toolchain's default link to the plain import library, a target
  # that forgets the delay-load one fails to link instead of importing the DLL.
  foreach(lang C CXX)
    string(REPLACE "-l${name}" "" libs "${CMAKE_${lang}_STANDARD_LIBRARIES}")
    set(CMAKE_${lang}_STANDARD_LIBRARIES "${libs}" PARENT_SCOPE)
  endforeach()
  add_library(tv_delay::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(tv_delay::${name} PROPERTIES IMPORTED_LOCATION ${out})
endfunction()
