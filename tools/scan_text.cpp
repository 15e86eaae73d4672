// Cleaning a description's text: its encoding detected, each line decoded, stripped and folded
// to characters code page 850 holds, the comment wrapped, and a name cut on a word boundary.
#include "tools/scan_text.h"

#include <cctype>
#include <string_view>

#include "platform/dos/cp850.h"

namespace cdtools {
namespace {

// Unicode code points of code page 437's bytes 80h..FFh.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Letters here are ASCII and the Latin ranges C0h to 24Fh, less the multiplication and division
// signs that sit among them; Greek counts as none. The test below 80h comes first so that isalpha
// only gets values it accepts.
bool is_letter(char32_t c) {
  return (c < 0x80 && std::isalpha(static_cast<int>(c))) ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
// Takes in the shades and solid blocks (2580h to 259Fh) as well as the line pieces.
bool is_box(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// Strict check used by detect_encoding. *any_high is set at the first byte from 80h up and tells
// UTF-8 from plain ASCII when the result is true; empty input is valid with no high byte.
bool valid_utf8(const std::string& s, bool* any_high) {
  *any_high = false;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    *any_high = true;
    size_t start = i;
    char32_t cp = cp850::next_utf8(s, i);
    // U+FFFD stands for a decoding failure unless the text really holds that character, which is
    // the three bytes EF BF BD. The bytes consumed tell the two apart.
    if (cp == 0xFFFD && !(i - start == 3 && s.compare(start, 3, "\xEF\xBF\xBD") == 0)) return false;
    // Overlong forms and surrogates are not text.
    size_t len = i - start;
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
  }
  return true;
}

// The nearest code page 850 character for one it lacks (code page 437's other box corners,
// typographic quotes and dashes), else '?'.
std::string fold(char32_t c) {
  // clean_lines calls this only for characters with no code page 850 byte and does not fold the
  // result again, so each replacement has to be in that page already. A replacement may be longer
  // than one character: an ellipsis takes three columns.
  switch (c) {
    case 0x2561:
    case 0x2562: return "\u2563";
    case 0x2556:
    case 0x2555: return "\u2557";
    case 0x255C:
    case 0x255B: return "\u255D";
    case 0x255E:
    case 0x255F: return "\u2560";
    case 0x2567:
    case 0x2568: return "\u2569";
    case 0x2564:
    case 0x2565: return "\u2566";
    case 0x2559:
    case 0x2558: return "\u255A";
    case 0x2552:
    case 0x2553: return "\u2554";
    case 0x256B:
    case 0x256A: return "\u256C";
    case 0x258C:
    case 0x2590: return "\u2588";
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033: return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x2022:
    case 0x2219: return "\u00B7";
    case 0x2265: return ">=";
    case 0x2264: return "<=";
    case 0x2248: return "~";
    case 0x2261: return "=";
    case 0x2310: return "\u00AC";
    case 0x207F: return "n";
    case 0x221A: return "v";
    case 0x03B1: return "a";
    case 0x03C0: return "pi";
    case 0x20A7: return "Pts";
    case 0x20AC: return "EUR";
    default: return "?";
  }
}

// Bytes below 80h are taken as ASCII in every encoding. The 0 given for a high byte of an unknown
// encoding falls under clean_lines' control character test, which is what drops it.
char32_t decode_byte(unsigned char b, Encoding enc) {
  if (b < 0x80) return b;
  if (enc == Encoding::Cp850) return cp850::to_unicode(b);
  if (enc == Encoding::Cp437) return kCp437High[b - 0x80];
  return 0;  // unknown: dropped
}

// Takes off blanks only; tabs have already become blanks in clean_lines.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// One element per code point, so that sizes and positions in the wrapping and fitting code count
// characters and not bytes.
std::u32string to_u32(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) out += cp850::next_utf8(utf8, i);
  return out;
}

std::string to_utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) cp850::append_utf8(out, c);
  return out;
}

// A line laid out by hand keeps its place: it starts with a blank or is mostly not letters.
bool laid_out(const std::u32string& line) {
  // An indent is enough by itself, so callers must test the line before taking leading blanks off.
  if (!line.empty() && line[0] == U' ') return true;
  size_t letters = 0;
  for (char32_t c : line)
    letters += is_letter(c) || (c < 0x80 && std::isdigit(static_cast<int>(c))) || c == U' ';
  // Laid out when letters, digits and blanks are under 70% of the line: with 10 characters, 6 such
  // give 60 < 70 and the line is kept as it is, 7 give 70 and it is ordinary text.
  return letters * 10 < line.size() * 7;
}

}  // namespace

const char* encoding_name(Encoding e) {
  switch (e) {
    case Encoding::Ascii: return "ASCII";
    case Encoding::Utf8: return "UTF-8";
    case Encoding::Cp437: return "code page 437";
    case Encoding::Cp850: return "code page 850";
    default: return "unknown";
  }
}

// The tests go from strict to loose: binary data first, then UTF-8, which code page text with
// accents seldom satisfies by chance, and last a vote between the two code pages, which always
// gives an answer.
Encoding detect_encoding(const std::string& bytes) {
  size_t controls = 0;
  for (unsigned char c : bytes) {
    if (c == 0) return Encoding::Unknown;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A && c != 0x1B)
      ++controls;
  }
  // Allows one control character in 20 bytes and one more, so that short texts are not refused for
  // a stray one. For 100 bytes the limit is 120: 6 controls pass (120), 7 do not (140).
  if (controls * 20 > bytes.size() + 20) return Encoding::Unknown;
  bool high = false;
  if (valid_utf8(bytes, &high)) return high ? Encoding::Utf8 : Encoding::Ascii;
  // Code pages 437 and 850 share their letters; where they differ, 850 has more letters and 437
  // box pieces. A differing byte beside a letter votes for 850, one among others for 437.
  int vote850 = 0, vote437 = 0;
  // Only bytes the two pages decode differently can vote. C4h is a horizontal line in both and is
  // passed over; B5h is an accented capital A in 850 and a box piece in 437, so beside an ASCII
  // letter it votes for 850 and elsewhere for 437.
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    char32_t u437 = kCp437High[b - 0x80], u850 = cp850::to_unicode(b);
    if (u437 == u850) continue;
    // Neighbours count only when they are ASCII letters, since a high neighbour is itself still
    // undecided.
    auto ascii_letter = [&](size_t k) {
      return k < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[k]));
    };
    bool beside_letter = ascii_letter(i + 1) || (i > 0 && ascii_letter(i - 1));
    if (is_letter(u850) && !is_letter(u437) && beside_letter)
      ++vote850;
    else if (is_box(u437) || !beside_letter)
      ++vote437;
  }
  // A tie, also the one with no votes at all, goes to code page 437.
  return vote850 > vote437 ? Encoding::Cp850 : Encoding::Cp437;
}

std::vector<std::string> clean_lines(const std::string& bytes, Encoding enc) {
  std::vector<std::string> lines;
  std::u32string line;
  // Empty lines are stored too: wrap_text needs them as paragraph breaks.
  auto end_line = [&] {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    lines.push_back(to_utf8(line));
    line.clear();
  };
  size_t i = 0;
  if (enc == Encoding::Utf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1A) break;  // DOS end of file: what follows is padding
    if (b == 0x1B) {
      // ANSI escape: ESC [ parameters, ended by a byte 40h..7Eh; any other ESC x is two bytes.
      ++i;
      // For ESC [1;31m the loop passes "1;31" and stops at the "m", which the step after it takes.
      // An escape cut off by the end of the text may leave i past the size, which the outer loop's
      // test allows for.
      if (i < bytes.size() && bytes[i] == '[') {
        ++i;
        while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
      }
      ++i;
      continue;
    }
    if (b == '\r') {
      end_line();
      // CR LF is one line end, and a lone CR is one as well.
      i += (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (b == '\n') {
      end_line();
      ++i;
      continue;
    }
    char32_t c;
    if (enc == Encoding::Utf8) {
      // next_utf8 moves i on by itself, while the code page branch has to step by one.
      c = cp850::next_utf8(bytes, i);
    } else {
      c = decode_byte(b, enc);
      ++i;
    }
    if (c == U'\t') {
      // Fills up to the next multiple of 8, with at least one blank: a line of 3 characters grows
      // to 8, one of 8 to 16. The column is that of the cleaned line, without escapes.
      do line += U' ';
      while (line.size() % 8);
      continue;
    }
    // Besides the controls of both ranges, this drops failed decodings (FFFDh) and byte order
    // marks inside the text.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xFFFD || c == 0xFEFF) continue;
    if (cp850::from_unicode(c) < 0) {
      line += to_u32(fold(c));
      continue;
    }
    line += c;
  }
  // A last line without a line end still counts, while a text that ends in one gains no extra
  // empty line.
  if (!line.empty()) end_line();
  return lines;
}

// Ordinary lines gather in `para`; flush fills them into `out`, and every finished line passes
// through put. Any line that is not part of the paragraph must flush first, or the order of the
// text changes. `width` has to be at least 4, since the kept indent is subtracted from it
// unsigned.
std::vector<std::string> wrap_text(const std::vector<std::string>& src, size_t width,
                                   size_t max_lines, bool keep_lines) {
  std::vector<std::u32string> out;
  std::u32string para;
  auto put = [&](std::u32string l) {
    while (!l.empty() && l.back() == U' ') l.pop_back();
    // Drops a blank line at the start or after another blank one, so callers may put blanks
    // freely.
    if (l.empty() && (out.empty() || out.back().empty())) return;
    out.push_back(std::move(l));
  };
  auto flush = [&] {
    // Fill the paragraph's words into lines; a word longer than a line is cut.
    std::u32string cur;
    size_t p = 0;
    while (p < para.size()) {
      while (p < para.size() && para[p] == U' ') ++p;
      size_t q = para.find(U' ', p);
      if (q == std::u32string::npos) q = para.size();
      std::u32string word = para.substr(p, q - p);
      p = q;
      if (word.empty()) break;
      while (word.size() > width) {
        // The line so far goes out before the pieces of a long word, to keep the words in order.
        // What remains of the word, at most `width`, is then placed like any other.
        if (!cur.empty()) put(cur), cur.clear();
        put(word.substr(0, width));
        word.erase(0, width);
      }
      // The 1 is the blank between words: at width 35, a line of 30 takes a word of 4 (35) but not
      // one of 5 (36).
      if (cur.empty())
        cur = word;
      else if (cur.size() + 1 + word.size() <= width)
        cur += U' ' + word;
      else
        put(cur), cur = word;
    }
    if (!cur.empty()) put(cur);
    para.clear();
  };
  for (const std::string& s : src) {
    std::u32string l = to_u32(s);
    while (!l.empty() && l.back() == U' ') l.pop_back();
    if (l.empty()) {
      flush();
      put({});
    } else if (laid_out(l)) {
      flush();
      // A laid-out line keeps its indent, up to a few columns.
      size_t indent = l.find_first_not_of(U' ');
      // With an indent of 10 and a width of 35, the line gets 4 blanks and the first 31 characters
      // of its body.
      std::u32string body = l.substr(indent);
      put(std::u32string(std::min<size_t>(indent, 4), U' ') +
          body.substr(0, width - std::min<size_t>(indent, 4)));
    } else {
      const char32_t first = l[l.find_first_not_of(U' ')];
      // Flushing here ends the previous line's paragraph, so this line starts its own; a lower
      // case ASCII start skips that and the line is joined on.
      if (keep_lines && !(first < 0x80 && std::islower(static_cast<int>(first)))) flush();
      if (!para.empty()) para += U' ';
      para += l;
    }
    // Lines beyond the limit are cut off below, so reading further would change nothing.
    if (out.size() > max_lines) break;
  }
  flush();
  while (!out.empty() && out.back().empty()) out.pop_back();
  if (out.size() > max_lines) out.resize(max_lines);
  std::vector<std::string> lines;
  for (auto& l : out) lines.push_back(to_utf8(l));
  return lines;
}

// `width` must be at least 1. When nothing is cut the trimmed name comes back whole, its closing
// punctuation included.
std::string fit_name(const std::string& utf8, size_t width, bool* cut) {
  std::u32string s = to_u32(trim(utf8));
  *cut = s.size() > width;
  if (!*cut) return to_utf8(s);
  // The search includes position `width` itself, so a word that ends exactly at the limit is kept.
  size_t at = s.rfind(U' ', width);
  // A name followed by its tagline ("TETRIS v2 - the game of ...") is cut before the tagline.
  for (const std::u32string sep : {U" - ", U": ", U", "})
    if (size_t d = s.rfind(sep, width - 1); d != std::u32string::npos && d >= 4) {
      // Separators are tried in the order listed, and one needs at least 4 characters before it.
      // At width 20, "TETRIS v2 - the game of blocks" has its last blank at 20, but " - " at 9
      // wins and leaves "TETRIS v2".
      at = d;
      break;
    }
  // Without any boundary the name is one long word and is cut at the width.
  std::u32string r = (at == std::u32string::npos || at == 0) ? s.substr(0, width) : s.substr(0, at);
  // A cut name does not end in the separator before its tail (" - ", ",").
  while (!r.empty() &&
         (r.back() == U' ' || r.back() == U'-' || r.back() == U',' || r.back() == U':'))
    r.pop_back();
  return to_utf8(r);
}

namespace {

// The name a line gives (blanks collapsed, frames taken off), or empty.
std::string name_in(const std::string& raw);

// The index of the first line that gives a name, or lines.size().
size_t name_line(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (!name_in(lines[i]).empty()) return i;
  return lines.size();
}

bool has_alnum(const std::string& l) {
  for (char32_t c : to_u32(l))
    if (is_letter(c) || (c < 0x80 && std::isalnum(static_cast<int>(c)))) return true;
  return false;
}

}  // namespace

// Finds its line through name_line, as comment_of does, so the name and the comment are split at
// the same line.
std::string first_name_line(const std::vector<std::string>& lines) {
  size_t i = name_line(lines);
  return i < lines.size() ? name_in(lines[i]) : "";
}

// `fitted_name` is expected to be first_name_line's result after fit_name. Only then is it a
// prefix of the full name, from which the part cut off can be recovered.
std::vector<std::string> comment_of(const std::vector<std::string>& lines,
                                    const std::string& fitted_name, bool keep_lines, size_t width,
                                    size_t max_lines) {
  const size_t at = name_line(lines);
  // No line gives a name, so the whole text becomes the comment.
  if (at >= lines.size()) return wrap_text(lines, width, max_lines, keep_lines);
  std::vector<std::string> rest;
  const std::string full = name_in(lines[at]);
  // Full name "TETRIS v2 - the game of blocks" fitted to "TETRIS v2" leaves " - the game of
  // blocks"; the separator is skipped and "the game of blocks" opens the comment. A name that was
  // not cut adds nothing.
  if (full.size() > fitted_name.size() && full.starts_with(fitted_name)) {
    std::string more = full.substr(fitted_name.size());
    size_t from = more.find_first_not_of(" -:,");
    if (from != std::string::npos) rest.push_back(more.substr(from));
  }
  size_t i = at + 1;
  // The rest of a frame around the title: lines with no letter or digit.
  while (i < lines.size() && !lines[i].empty() && !has_alnum(lines[i])) ++i;
  // The skipping above stops at an empty line.
  rest.insert(rest.end(), lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
  return wrap_text(rest, width, max_lines, keep_lines);
}

namespace {

// Decides for name_line whether a line is a name at all: an empty result makes the search go on to
// the next line.
std::string name_in(const std::string& raw) {
  {
    std::string l;
    for (char c : raw)
      if (!(c == ' ' && (l.empty() || l.back() == ' '))) l += c;
    l = trim(l);
    // The upper case copy serves only the comparison; the name returned keeps its own case.
    std::string up;
    for (unsigned char c : l) up += static_cast<char>(std::toupper(c));
    if (up == "README" || up == "LEEME" || up == "READ ME" || up == "README.TXT" ||
        up == "LEEME.TXT" || up == "FILE_ID.DIZ")
      return "";
    // Frames around a title: keep what is inside them.
    std::u32string u = to_u32(l);
    // The left side loses everything before the first letter or digit, the right side only frame
    // characters, so closing punctuation stays: "*** Chess! ***" gives "Chess!". A line of frame
    // alone shrinks to nothing and is no name.
    size_t a = 0, b = u.size();
    while (a < b && !is_letter(u[a]) && !(u[a] < 0x80 && std::isalnum(static_cast<int>(u[a])))) ++a;
    while (b > a && (is_box(u[b - 1]) || u[b - 1] == U'*' || u[b - 1] == U'=' || u[b - 1] == U' ' ||
                     u[b - 1] == U'|' || u[b - 1] == U'#'))
      --b;
    return trim(to_utf8(u.substr(a, b - a)));
  }
}

}  // namespace

size_t utf8_length(const std::string& s) {
  size_t n = 0;
  // Counts the bytes that are not continuation bytes (10xxxxxx), one per character in valid UTF-8:
  // C3 B1 counts as 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace cdtools
