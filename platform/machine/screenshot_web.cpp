// The web build's screenshots: a page writes no PNG files (libpng is not built for the
// browser); its tests read the picture from the page instead (host/web/).
#include "platform/machine/screenshot.h"

namespace pc {

bool screenshot_write(const std::string& path, std::string* error) {
  (void)path;
  if (error) *error = "screenshots are not written in the browser";
  return false;
}

}  // namespace pc
