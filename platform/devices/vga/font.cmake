# Turns a PSF console font of 256 glyphs of 8 x 16 (code page 850 order, as Debian's
# console-data ships cp850-8x16.psf.gz) into the C++ table of the text mode's font.
#   cmake -DFONT=<file.psf.gz> -DOUT=<file.cpp> -P font.cmake
find_program(GZIP gzip REQUIRED)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(raw "${OUT}.psf")
execute_process(COMMAND "${GZIP}" -dc "${FONT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${FONT}")
endif()
file(READ "${raw}" hex HEX)
file(REMOVE "${raw}")
string(SUBSTRING "${hex}" 0 8 header)
# PSF 1: magic 36h 04h, mode (bit 0: 512 glyphs), bytes per glyph.
if(NOT header MATCHES "^3604(00|02)10$")
  message(FATAL_ERROR "${FONT} is not a PSF font of 256 glyphs of 8 x 16 (header ${header})")
endif()
string(SUBSTRING "${hex}" 8 8192 glyphs)
string(LENGTH "${glyphs}" len)
if(NOT len EQUAL 8192)
  message(FATAL_ERROR "${FONT} is too short")
endif()
set(body "")
foreach(g RANGE 0 255)
  math(EXPR at "${g} * 32")
  string(SUBSTRING "${glyphs}" ${at} 32 one)
  string(REGEX REPLACE "(..)" "0x\\1," one "${one}")
  string(APPEND body "    ${one}\n")
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated at build time from ${FONT} by platform/devices/vga/font.cmake: do not edit.
#include \"platform/devices/vga/private/vga_internal.h\"

namespace pc {

const uint8_t kVgaFont8x16[256 * 16] = {
${body}};

}  // namespace pc
")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.tmp" "${OUT}")
file(REMOVE "${OUT}.tmp")
