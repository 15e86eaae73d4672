// How the printout becomes host text: each piece of bytes turned into UTF-8 with LF line ends
// and page breaks on lines of their own, and a line end held back when a piece ends inside one.
#include "platform/devices/printer_text.h"

#include "platform/dos/cp850.h"

namespace pc {

std::string PrinterText::feed(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    if (c == '\n') {
      // LF CR, CR LF and a lone LF are each one line end.
      out += '\n';
      after_lf_ = !held_cr_;
      held_cr_ = false;
      line_open_ = false;
      continue;
    }
    if (c == '\r') {
      if (after_lf_) {
        after_lf_ = false;
      } else {
        if (held_cr_) out += '\r';  // the one before was a return alone: the carriage back
        held_cr_ = true;
      }
      continue;
    }
    after_lf_ = false;
    if (c == '\f') {
      held_cr_ = false;  // a new page starts at its left edge anyway
      if (line_open_) out += '\n';
      out += '\f';
      line_open_ = false;
      continue;
    }
    if (held_cr_) out += '\r';
    held_cr_ = false;
    cp850::append_utf8(out, cp850::to_unicode(static_cast<unsigned char>(c)));
    line_open_ = true;
  }
  return out;
}

std::string PrinterText::finish() {
  // A return at the very end moves nothing on paper.
  held_cr_ = false;
  after_lf_ = false;
  if (!line_open_) return "";
  line_open_ = false;
  return "\n";
}

}  // namespace pc
