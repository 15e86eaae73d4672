# The seam between the system's modules and the emulated PC, checked by the build.
#
# zumbel_module_library(NAME SOURCES...) builds a library of module files over zumbel_pc:
# - each file is compiled with platform/rules/forbidden.h forced in front of it (host names that
#   no module may spell become compile errors);
# - the library's undefined symbols are checked against the emulated PC's library and the list
#   of allowed host symbols (platform/rules/host_symbols.txt): a host call such as fopen, printf,
#   exit, getenv or any SDL function fails the build and the library is removed.
# The window library's headers are not on the modules' include path (only the window backend
# links SDL); libpng's are, through the PC's library, but a module calling it is refused by the
# symbol check like any other host call.
set(ZUMBEL_SEAM_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZUMBEL_FORBIDDEN_HEADER ${CMAKE_CURRENT_LIST_DIR}/../platform/rules/forbidden.h)
set(ZUMBEL_HOST_SYMBOLS ${CMAKE_CURRENT_LIST_DIR}/../platform/rules/host_symbols.txt)
cmake_path(NORMAL_PATH ZUMBEL_FORBIDDEN_HEADER)
cmake_path(NORMAL_PATH ZUMBEL_HOST_SYMBOLS)

function(zumbel_module_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC zumbel_pc)
  add_dependencies(${name} zumbel_pc)
  target_compile_options(${name} PRIVATE -include ${ZUMBEL_FORBIDDEN_HEADER})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.seam-checked)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULES=$<TARGET_FILE:${name}>
            -DPC=$<TARGET_FILE:zumbel_pc> -DALLOWED=${ZUMBEL_HOST_SYMBOLS} -DSTAMP=${stamp}
            -P ${ZUMBEL_SEAM_DIR}/check_module_symbols.cmake
    COMMENT "Checking that ${name} reaches the host only through the emulated PC"
    VERBATIM)
endfunction()
