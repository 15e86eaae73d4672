# zumbel_prefer_static(TARGET PREFIX): TARGET links the library that pkg_check_modules found as
# PREFIX from its archives (lib<name>.a for each library `pkg-config --static` names) where all
# of them are there, as Debian's -dev packages ship them, else shared (PkgConfig::PREFIX).
# The libraries linked so (libpng, libiso9660, libvterm) serve only some runs (a screenshot, an
# ISO image, a child's terminal); each one shared costs every start a file to map and relocate.
function(zumbel_prefer_static target prefix)
  set(libs "")
  foreach(name IN LISTS ${prefix}_STATIC_LIBRARIES)
    # The C library's own parts stay shared.
    if(name MATCHES "^(m|c|dl|pthread|rt)$")
      list(APPEND libs ${name})
      continue()
    endif()
    find_library(ZUMBEL_ARCHIVE_${name} NAMES lib${name}.a HINTS ${${prefix}_STATIC_LIBRARY_DIRS})
    if(NOT ZUMBEL_ARCHIVE_${name})
      message(STATUS "${prefix}: no lib${name}.a, linked shared")
      target_link_libraries(${target} PUBLIC PkgConfig::${prefix})
      return()
    endif()
    list(APPEND libs ${ZUMBEL_ARCHIVE_${name}})
  endforeach()
  target_include_directories(${target} SYSTEM PUBLIC ${${prefix}_STATIC_INCLUDE_DIRS})
  target_compile_options(${target} PUBLIC ${${prefix}_STATIC_CFLAGS_OTHER})
  target_link_libraries(${target} PUBLIC ${libs})
endfunction()
