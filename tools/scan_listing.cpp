// Reading a directory's listings: DESCRIPT.ION's lines and the columns of FILES.BBS and
// 00_INDEX.TXT parsed into names and descriptions, and several listings merged in their order.
#include "tools/scan_listing.h"

#include <cctype>

namespace cdtools {

namespace {

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool all_of(const std::string& s, const char* chars) {
  return !s.empty() && s.find_first_not_of(chars) == std::string::npos;
}

// "12345", "1,234", "120K": a size column.
bool is_size(const std::string& w) {
  std::string d = w;
  if (!d.empty() && (d.back() == 'K' || d.back() == 'k' || d.back() == 'M')) d.pop_back();
  return all_of(d, "0123456789,.");
}

// "01-02-95", "1/2/1995", "1995-02-01": a date column.
bool is_date(const std::string& w) {
  if (!all_of(w, "0123456789-/.")) return false;
  int seps = 0;
  for (char c : w) seps += c == '-' || c == '/' || c == '.';
  return seps == 2 && w.size() >= 6;
}

// The next blank-separated word of `line` from `at`, and where it ends.
std::string word_at(const std::string& line, size_t& at) {
  at = line.find_first_not_of(' ', at);
  if (at == std::string::npos) return "";
  size_t end = line.find(' ', at);
  std::string w = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? line.size() : end;
  return w;
}

Listing parse_descript(const std::vector<std::string>& lines) {
  Listing out;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == ' ') continue;
    std::string name;
    size_t rest;
    if (line[0] == '"') {
      size_t close = line.find('"', 1);
      if (close == std::string::npos) continue;
      name = line.substr(1, close - 1);
      rest = close + 1;
    } else {
      rest = line.find(' ');
      if (rest == std::string::npos) continue;
      name = line.substr(0, rest);
    }
    std::string desc = trim(line.substr(rest));
    if (!name.empty() && !desc.empty()) out.emplace(upper(name), std::vector<std::string>{desc});
  }
  return out;
}

// FILES.BBS and the index files: a name at the start of a line, maybe a size and a date, then
// the description; indented lines (a leading '|' or '+' taken off) go on with the one before.
Listing parse_columns(const std::vector<std::string>& lines) {
  Listing out;
  std::vector<std::string>* last = nullptr;
  for (const std::string& line : lines) {
    if (line.empty()) {
      last = nullptr;
      continue;
    }
    if (line[0] == ' ') {
      if (!last) continue;
      std::string more = trim(line);
      if (!more.empty() && (more[0] == '|' || more[0] == '+')) more = trim(more.substr(1));
      if (!more.empty()) last->push_back(more);
      continue;
    }
    size_t at = 0;
    const std::string name = word_at(line, at);
    // A header or a rule ("----", "=====", "; comment") names no file.
    if (!std::isalnum(static_cast<unsigned char>(name[0])) ||
        (name.find('.') == std::string::npos && name.size() > 8)) {
      last = nullptr;
      continue;
    }
    size_t after = at;
    for (int col = 0; col < 2; ++col) {
      size_t probe = after;
      std::string w = word_at(line, probe);
      if (is_size(w) || is_date(w))
        after = probe;
      else
        break;
    }
    std::string desc = trim(line.substr(after));
    auto [it, fresh] = out.emplace(upper(name), std::vector<std::string>{});
    last = fresh ? &it->second : nullptr;
    if (last && !desc.empty()) last->push_back(desc);
  }
  for (auto it = out.begin(); it != out.end();)
    it = it->second.empty() ? out.erase(it) : std::next(it);
  return out;
}

}  // namespace

bool listing_kind_of(const std::string& name, ListingKind* kind, int* rank) {
  const std::string u = upper(name);
  if (u == "DESCRIPT.ION") return *kind = ListingKind::Descript, *rank = 0, true;
  if (u == "FILES.BBS") return *kind = ListingKind::FilesBbs, *rank = 1, true;
  if (u == "00_INDEX.TXT") return *kind = ListingKind::Index, *rank = 2, true;
  if (u == "INDEX.TXT") return *kind = ListingKind::Index, *rank = 3, true;
  return false;
}

Listing parse_listing(ListingKind kind, const std::vector<std::string>& lines) {
  return kind == ListingKind::Descript ? parse_descript(lines) : parse_columns(lines);
}

void merge_listing(Listing& into, const Listing& more) {
  for (const auto& [name, lines] : more) into.emplace(name, lines);
}

}  // namespace cdtools
