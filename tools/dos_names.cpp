// Making 8.3 names: a name's characters kept to those DOS allows and cut to eight and three,
// and a name changed or already taken in its directory numbered NAME~N.EXT.
#include "tools/dos_names.h"

#include <cctype>
#include <cstring>

namespace cdtools {
namespace {

bool dos_char(unsigned char c) {
  return std::isupper(c) || std::isdigit(c) || (c && std::strchr("!#$%&'()-@^_`{}~", c));
}

// Capitals and DOS's characters only; other letters of the Latin alphabet lose their accent
// through their UTF-8 lead (a rough fold that keeps most names readable), the rest go.
std::string dos_part(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == ' ' || c == '.') continue;
    if (c >= 0x80) {
      if (c == 0xC3 && i + 1 < s.size()) {
        static const char kFold[] =
            "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY";
        auto d = static_cast<unsigned char>(s[i + 1]);
        if (d >= 0x80 && d <= 0xBF && std::isalpha(static_cast<unsigned char>(kFold[d - 0x80])))
          out += static_cast<char>(std::toupper(static_cast<unsigned char>(kFold[d - 0x80])));
        ++i;
      }
      continue;
    }
    out += dos_char(c) ? static_cast<char>(c) : '_';
  }
  return out;
}

}  // namespace

bool is_dos_name(const std::string& name) {
  size_t dot = name.find('.');
  std::string stem = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  for (unsigned char c : stem + ext)
    if (!dos_char(c)) return false;
  return true;
}

std::string dos_stem(const std::string& dos_name) { return dos_name.substr(0, dos_name.find('.')); }

std::string DosNames::add(const std::string& name, bool* changed) {
  std::string upper;
  for (unsigned char c : name) upper += static_cast<char>(std::toupper(c));
  if (is_dos_name(upper) && !used_.count(upper)) {
    used_.insert(upper);
    if (changed) *changed = false;
    return upper;
  }
  if (changed) *changed = true;
  size_t dot = name.rfind('.');
  if (dot == 0) dot = std::string::npos;  // ".profile": all stem
  std::string stem = dos_part(name.substr(0, dot));
  std::string ext = dot == std::string::npos ? "" : dos_part(name.substr(dot + 1)).substr(0, 3);
  if (stem.empty()) stem = "_";
  const std::string tail = ext.empty() ? "" : "." + ext;
  std::string plain = stem.substr(0, 8) + tail;
  if (stem.size() <= 8 && !used_.count(plain)) {
    used_.insert(plain);
    return plain;
  }
  for (int n = 1;; ++n) {
    std::string num = "~" + std::to_string(n);
    std::string cand = stem.substr(0, 8 - num.size()) + num + tail;
    if (!used_.count(cand)) {
      used_.insert(cand);
      return cand;
    }
  }
}

}  // namespace cdtools
