// The printout as readable text for the host: a file or a command such as lp gets UTF-8 instead
// of code page 850, the host's line ends (LF) instead of the PC's LF CR, and each form feed
// kept as a page break, on a line of its own start (a text filter begins a new page there).
// The bytes come in pieces of any size, so a line end split between two pieces is settled when
// the next one comes.
#pragma once

#include <string>
#include <string_view>

namespace pc {

class PrinterText {
 public:
  // The text for the next bytes of the PC's printout.
  std::string feed(std::string_view bytes);
  // The end of the printout: a line left open is ended.
  std::string finish();

 private:
  bool after_lf_ = false;   // the last byte was an LF: a CR now completes the PC's line end
  bool held_cr_ = false;    // a CR after text: an LF next makes it a CR LF line end
  bool line_open_ = false;  // text since the last line end or page break
};

}  // namespace pc
