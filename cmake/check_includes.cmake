# The include rules of the house, checked over the source tree:
# - the system's modules (app/, LIBS/, video/, xms/, sound/) include the PC's services (dos/,
#   bios/, devices/, bgi/ and machine/crt0.h), never the host's side of the PC (host/, the rest of
#   machine/) nor a private/ header; the library modules (LIBS/, video/, xms/, sound/) never
#   include the screens (app/): what they share with them is in LIBS/;
# - the backends (every folder under host/) and the input script reach the PC through the door:
#   of platform/ they include the seam's headers (host/*.h: host.h, door.h and the host-side
#   helpers beside them) and their own folder's headers only;
# - a private/ header is included only from its own room (and its tests).
#   cmake -DROOT=<source dir> -P check_includes.cmake
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/modules.cmake")
list(JOIN ZUMBEL_LIBRARY_MODULE_DIRS "|" library_modules)

set(problems "")
function(check_file file rule)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    set(bad "")
    if(inc MATCHES "/private/")
      string(REGEX REPLACE "/private/.*" "" room "${inc}")
      string(FIND "${file}" "${room}/" at)
      if(NOT at EQUAL 0)
        set(bad "a private header of ${room}/")
      endif()
    endif()
    if(rule STREQUAL "module")
      if(inc MATCHES "^platform/host/" OR
         (inc MATCHES "^platform/machine/" AND NOT inc STREQUAL "platform/machine/crt0.h"))
        set(bad "the host's side of the PC")
      elseif(file MATCHES "^(${library_modules})/" AND inc MATCHES "^app/")
        set(bad "a screen module from a library module (shared records go in LIBS/)")
      endif()
    elseif(rule STREQUAL "door")
      if(inc MATCHES "^platform/" AND NOT inc MATCHES "^platform/host/[^/]+\\.h$" AND
         NOT inc MATCHES "^${dir}/[^/]+$")
        set(bad "past the door (use platform/host/door.h)")
      endif()
    endif()
    if(bad)
      set(problems "${problems}\n  ${file}: #include \"${inc}\": ${bad}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(modules "")
foreach(dir IN LISTS ZUMBEL_MODULE_DIRS)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${dir}/*.[ch]*")
  list(APPEND modules ${found})
endforeach()
foreach(f IN LISTS modules)
  check_file("${f}" module)
endforeach()
# Every backend: each folder under host/, the ones to come included.
file(GLOB_RECURSE backends RELATIVE "${ROOT}" "${ROOT}/platform/host/*/*.[ch]*")
foreach(f IN LISTS backends platform/machine/script.h platform/machine/script.cpp)
  if(f MATCHES "script")
    # The script writes screenshots, a service of the machine it sits in.
    file(STRINGS "${ROOT}/${f}" lines REGEX "^#include \"platform/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "platform/host/(host|door)\\.h|platform/machine/(script|screenshot)\\.h|platform/dos/cp850\\.h")
        set(problems "${problems}\n  ${f}: ${line}: past the door (use platform/host/door.h)")
      endif()
    endforeach()
  else()
    check_file("${f}" door)
  endif()
endforeach()
file(GLOB_RECURSE others RELATIVE "${ROOT}" "${ROOT}/platform/*.[ch]*" "${ROOT}/tools/*.[ch]*"
     "${ROOT}/bench/*.[ch]*")
foreach(f IN LISTS others)
  check_file("${f}" any)
endforeach()

if(problems)
  message(FATAL_ERROR "include rules broken:${problems}")
endif()
message(STATUS "include rules kept")
