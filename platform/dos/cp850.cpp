#include "platform/dos/cp850.h"

namespace cp850 {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_utf8(out, to_unicode(static_cast<unsigned char>(c)));
  return out;
}

bool from_utf8(std::string_view utf8, std::string& out, std::size_t* bad_at) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t at = i;
    int b = from_unicode(next_utf8(utf8, i));
    if (b < 0) {
      if (bad_at) *bad_at = at;
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

}  // namespace cp850
