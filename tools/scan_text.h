// The texts a scan takes from a program's description file: the encoding found (UTF-8, code
// page 437 or 850), escapes and control characters removed, wrapped for the catalog's comment,
// and a name fitted to its field on a word boundary. Results are UTF-8 of characters that code
// page 850 holds.
#pragma once

#include <string>
#include <vector>

namespace cdtools {

enum class Encoding { Ascii, Utf8, Cp437, Cp850, Unknown };
const char* encoding_name(Encoding e);

// Which encoding the bytes are in. Unknown: binary or UTF-16 text (zero bytes, many control
// characters).
Encoding detect_encoding(const std::string& bytes);

// The text as UTF-8 lines: ANSI escapes and control characters removed, tabs expanded, the
// text ending at a DOS end-of-file mark, characters outside code page 850 replaced by their
// nearest look-alike or '?'. Unknown encodings keep their printable ASCII only.
std::vector<std::string> clean_lines(const std::string& bytes, Encoding enc);

// Lines of at most `width` characters and at most `max_lines` of them: runs of ordinary lines are
// joined and filled as paragraphs; lines that look laid out (indented, or mostly not letters)
// keep their own line and are cut at the width. Blank lines at the ends and doubled ones go.
// With `keep_lines` (a FILE_ID.DIZ, a listing: text laid out a line at a time) a line joins the
// one before only when it starts in lower case.
std::vector<std::string> wrap_text(const std::vector<std::string>& lines, size_t width = 35,
                                   size_t max_lines = 32, bool keep_lines = false);

// The comment a description gives beside its name: what follows the line the name came from
// (the frame lines under a title left out, and the rest of a name that had to be cut put
// first), wrapped as wrap_text does.
std::vector<std::string> comment_of(const std::vector<std::string>& lines,
                                    const std::string& fitted_name, bool keep_lines,
                                    size_t width = 35, size_t max_lines = 32);

// Fits a name into `width` characters, cutting at the last word boundary that fits (a single
// long word is cut where it must). *cut tells whether anything was left out.
std::string fit_name(const std::string& utf8, size_t width, bool* cut);

// The first line that reads as a name: it holds letters or digits and is not only a file's title
// ("README", "LEEME"). Blanks collapsed. Empty when there is none.
std::string first_name_line(const std::vector<std::string>& lines);

size_t utf8_length(const std::string& s);

}  // namespace cdtools
