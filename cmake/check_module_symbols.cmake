# Fails the build when the system's modules reach the host other than through the emulated PC:
# every symbol the module library leaves undefined must be defined by the module library itself,
# by the emulated PC's library, or be one of the host symbols listed as allowed (pure computation
# of the run-time libraries). A module that calls fopen, printf, exit, getenv or SDL is refused,
# and the library is removed so that nothing links it and the next build tries again.
#
#   cmake -DNM=<nm> -DMODULES=<lib.a> -DPC=<lib.a> -DALLOWED=<host_symbols.txt> -DSTAMP=<file>
#         -P check_module_symbols.cmake
cmake_minimum_required(VERSION 3.20)

function(symbols out lib flags)
  execute_process(COMMAND ${NM} ${flags} ${lib} OUTPUT_VARIABLE text RESULT_VARIABLE rc
                  ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${flags} ${lib} failed")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    # "<address> <type> <name>" or "<blank> U <name>"; archive member headers end in ':'.
    if(line MATCHES "^[0-9a-fA-F ]* ([A-Za-z]) ([^ ]+)$")
      list(APPEND names "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

symbols(undefined "${MODULES}" "--undefined-only")
symbols(in_modules "${MODULES}" "--defined-only")
symbols(in_pc "${PC}" "--defined-only")

file(STRINGS "${ALLOWED}" allowed_lines)
set(exact "")
set(prefixes "")
foreach(line IN LISTS allowed_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(line MATCHES "^(.*)\\*$")
    list(APPEND prefixes "${CMAKE_MATCH_1}")
  else()
    list(APPEND exact "${line}")
  endif()
endforeach()

set(refused "")
foreach(name IN LISTS undefined)
  if(name IN_LIST in_modules OR name IN_LIST in_pc OR name IN_LIST exact)
    continue()
  endif()
  set(ok FALSE)
  foreach(p IN LISTS prefixes)
    string(FIND "${name}" "${p}" at)
    if(at EQUAL 0)
      set(ok TRUE)
      break()
    endif()
  endforeach()
  if(NOT ok)
    list(APPEND refused "${name}")
  endif()
endforeach()

if(refused)
  # Name the objects that use each refused symbol, so the message points at the file.
  execute_process(COMMAND ${NM} -A --undefined-only ${MODULES} OUTPUT_VARIABLE per_object ERROR_QUIET)
  set(report "")
  foreach(name IN LISTS refused)
    string(REGEX MATCHALL "[^\n:]+\\.o:[ ]+U ${name}\n" uses "${per_object}\n")
    set(where "")
    foreach(u IN LISTS uses)
      string(REGEX REPLACE "^([^:]+\\.o):.*" "\\1" obj "${u}")
      string(REGEX REPLACE "\\.cpp\\.o$" ".cpp" obj "${obj}")
      list(APPEND where "${obj}")
    endforeach()
    string(REPLACE ";" ", " where "${where}")
    string(APPEND report "\n  ${name}    (in ${where})")
  endforeach()
  file(REMOVE "${MODULES}" "${STAMP}")
  message(FATAL_ERROR
    "the system's modules reach the host directly; they may call only the emulated PC "
    "(platform/ headers) and the host symbols listed in ${ALLOWED}:${report}")
endif()
file(WRITE "${STAMP}" "")
