# The fuzz build (ZUMBEL_FUZZ, the fuzz preset), included from the top-level CMakeLists.txt before
# any library is defined.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ZUMBEL_FUZZ needs clang and its libFuzzer: cmake --preset fuzz")
endif()

#
# Every library the targets link is built with libFuzzer's coverage and the sanitizers; the
# targets add libFuzzer's main (CMakeLists.txt here).
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# The emulated PC's devices, BIOS, graphics kernel, sound output, machine and host processes keep
# the sanitizers but not the coverage: their loops over pixels, ports and samples were most of
# every input's time, and no byte of an input picks their paths. The readers (the modules, the tools, the DOS
# files, the script and its key names) keep both.
file(GLOB_RECURSE ZUMBEL_FUZZ_UNCOVERED CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/bgi/*.cpp ${PROJECT_SOURCE_DIR}/platform/bios/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/devices/*.cpp ${PROJECT_SOURCE_DIR}/platform/audio/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/host/*.cpp ${PROJECT_SOURCE_DIR}/platform/machine/*.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/*.cpp)
list(FILTER ZUMBEL_FUZZ_UNCOVERED EXCLUDE REGEX "platform/(machine/script|bios/pckeys)\\.cpp$")
set_source_files_properties(${ZUMBEL_FUZZ_UNCOVERED} PROPERTIES
  COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)

# The seam check: the module library is checked against the host symbols modules may use plus
# those the instrumentation adds (host_symbols.txt here).
set(ZUMBEL_FUZZ_SYMBOL_LISTS ${PROJECT_SOURCE_DIR}/platform/rules/host_symbols.txt
    ${CMAKE_CURRENT_LIST_DIR}/host_symbols.txt)
set(combined "")
foreach(list IN LISTS ZUMBEL_FUZZ_SYMBOL_LISTS)
  file(READ ${list} text)
  string(APPEND combined "${text}\n")
endforeach()
set(ZUMBEL_HOST_SYMBOLS ${CMAKE_BINARY_DIR}/generated/host_symbols_fuzz.txt)
file(CONFIGURE OUTPUT ${ZUMBEL_HOST_SYMBOLS} CONTENT "${combined}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZUMBEL_FUZZ_SYMBOL_LISTS})
