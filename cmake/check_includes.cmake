# The include rules of the house, checked over the source tree:
# - the system's modules (app/, LIBS/, video/, xms/, sound/) include the PC's services (dos/,
#   bios/, devices/, bgi/ and machine/crt0.h), never the host's side of the PC (host/, posix/,
#   clock/, audio/, the rest of machine/) nor a private/ header; the library modules (LIBS/,
#   video/, xms/, sound/) never include the screens (app/): what they share with them is in LIBS/;
# - the backends (every folder under host/) and the input script reach the PC through the door:
#   of platform/ they include the seam's headers (host/*.h: host.h, door.h and the host-side
#   helpers beside them), the picture the door hands out (devices/vga/snapshot.h) and their own
#   folder's headers only;
# - a private/ header is included only from its own room (and its tests);
# - the rooms of platform/ stand on each other one way: a room includes its own headers and
#   those of the floors below it, never one of its own floor or above (ZUMBEL_PLATFORM_FLOORS,
#   from the ground up); a folder of platform/ that is on no floor is refused until it is placed.
#   cmake -DROOT=<source dir> -P check_includes.cmake
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/modules.cmake")
list(JOIN ZUMBEL_LIBRARY_MODULE_DIRS "|" library_modules)

# The floors of platform/, from the ground up; the rooms of one floor never include each other.
#   posix/ clock/   host processes and signals; the machine's clock and polls as services see it
#   bios/           the BIOS: interrupts, ports, real-mode memory, the data area
#   dos/            DOS and its run-time library
#   devices/        the cards and drivers
#   audio/ bgi/     the sound output; the graphics kernel
#   host/           the seam to the host: the backends and the door
#   machine/        the PC as a whole: options, power-on, shutdown, the script
# rules/ holds what the build forces on modules and includes nothing.
set(ZUMBEL_PLATFORM_FLOORS "posix clock" bios dos devices "audio bgi" host machine)
set(ZUMBEL_PLATFORM_APART rules)
set(floor_number 0)
set(floor_names "")
foreach(floor IN LISTS ZUMBEL_PLATFORM_FLOORS)
  math(EXPR floor_number "${floor_number} + 1")
  string(REPLACE " " ";" rooms "${floor}")
  foreach(room IN LISTS rooms)
    set(floor_of_${room} ${floor_number})
  endforeach()
  string(REPLACE " " " and " floor "${floor}")
  list(APPEND floor_names "${floor}")
endforeach()
list(JOIN floor_names ", then " floor_order)

# The room of platform/ a path lies in ("" when none).
function(platform_room path out)
  set(room "")
  if(path MATCHES "^platform/([^/]+)/")
    set(room "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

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
    platform_room("${file}" from)
    platform_room("${inc}" to)
    if(from AND to AND NOT from STREQUAL to AND DEFINED floor_of_${from} AND
       DEFINED floor_of_${to} AND NOT floor_of_${to} LESS floor_of_${from})
      set(way "back up")
      if(floor_of_${to} EQUAL floor_of_${from})
        set(way "across its floor")
      endif()
      set(bad "runs ${way} from ${from}/ to ${to}/ (the floors from the ground: ${floor_order})")
    endif()
    if(rule STREQUAL "module")
      if(inc MATCHES "^platform/" AND NOT inc MATCHES "^platform/(dos|bios|devices|bgi)/" AND
         NOT inc STREQUAL "platform/machine/crt0.h")
        set(bad "the host's side of the PC (a module includes dos/, bios/, devices/, bgi/ and \
machine/crt0.h)")
      elseif(file MATCHES "^(${library_modules})/" AND inc MATCHES "^app/")
        set(bad "a screen module from a library module (shared records go in LIBS/)")
      endif()
    elseif(rule STREQUAL "door")
      if(inc MATCHES "^platform/" AND NOT inc MATCHES "^platform/host/[^/]+\\.h$" AND
         NOT inc STREQUAL "platform/devices/vga/snapshot.h" AND NOT inc MATCHES "^${dir}/[^/]+$")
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
foreach(f IN LISTS backends ITEMS platform/machine/script.h platform/machine/script.cpp)
  if(NOT EXISTS "${ROOT}/${f}")
    # A tree without the script (a probe's).
  elseif(f MATCHES "script")
    # The script writes screenshots, a service of the machine it sits in, and stops its reading
    # at a request to end (posix/signals.h).
    file(STRINGS "${ROOT}/${f}" lines REGEX "^#include \"platform/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "platform/host/[^/]+\\.h|platform/machine/(script|screenshot)\\.h|platform/dos/cp850\\.h|platform/posix/signals\\.h")
        set(problems "${problems}\n  ${f}: ${line}: past the door (use platform/host/door.h)")
      endif()
    endforeach()
  else()
    check_file("${f}" door)
  endif()
endforeach()
# Every room of platform/ stands on a floor.
file(GLOB rooms RELATIVE "${ROOT}/platform" "${ROOT}/platform/*")
foreach(room IN LISTS rooms)
  if(IS_DIRECTORY "${ROOT}/platform/${room}" AND NOT DEFINED floor_of_${room} AND
     NOT room IN_LIST ZUMBEL_PLATFORM_APART)
    set(problems "${problems}\n  platform/${room}/: a room on no floor (place it in \
ZUMBEL_PLATFORM_FLOORS of cmake/check_includes.cmake)")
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
