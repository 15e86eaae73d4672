// `zumbel-cd web`: a CD as a static web site. The page and the program built for it (the web
// preset's index.html, zumbel.js, zumbel.wasm, zumbel-page.js, zumbel-audio.js), the CD's files
// under cd/, and manifest.json listing its directories and files (path, size, executable),
// which the page reads to fetch them. Any static server serves the result.
#pragma once

#include <string>

namespace cdtools {

// The files of the page and the program, in the order they are copied.
extern const char* const kWebProgramFiles[5];

struct WebSiteReport {
  int dirs = 0, files = 0;
  unsigned long long bytes = 0;  // the CD's
  int links_left_out = 0;        // links are not followed: a site holds what the CD holds
};

// Writes the site into out (made where missing; files of the same names replaced). Throws Error
// naming what is missing or cannot be read or written.
WebSiteReport make_web_site(const std::string& cd, const std::string& program_dir,
                            const std::string& out);

// The manifest's text for a CD directory (the paths relative to it, '/'-separated, sorted).
std::string web_manifest(const std::string& cd, WebSiteReport* report = nullptr);

}  // namespace cdtools
