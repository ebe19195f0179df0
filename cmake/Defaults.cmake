# Compiler settings for the project's own targets (not for third-party code).
function(tavrel_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra ${TAVREL_HARDENING_COMPILE_OPTIONS})
  if(TAVREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
