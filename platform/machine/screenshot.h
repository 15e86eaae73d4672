// The picture on the emulated display as an indexed PNG: the palette index of every pixel, with
// the DAC of that moment as the PNG palette.
#pragma once

#include <string>

namespace pc {

// Writes the screen as it is now; false (with a reason) when the file cannot be written.
bool screenshot_write(const std::string& path, std::string* error = nullptr);

}  // namespace pc
