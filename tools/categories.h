// The category of a scanned program, from a table of keywords (a text file users edit): each
// keyword found among the words of the program's directory names and its description counts
// for its category, a directory name's more.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace cdtools {

constexpr int kCategories = 15;
constexpr int kDefaultCategory = 3;  // Utilidades

// The catalog's category names, 1..15.
const char* category_name(int n);
// The directory on the CD for a category's programs ("JUEGOS", "EDUCA", ...).
const char* category_dir(int n);

class CategoryTable {
 public:
  // Lines "N word word pref* ..." (N 1..15; '#' starts a comment; a trailing '*' matches any
  // ending). Throws Error naming the line of what it cannot read.
  static CategoryTable parse(const std::string& text, const std::string& source);
  // The category for these words; kDefaultCategory when none matches.
  int classify(const std::vector<std::string>& dir_words,
               const std::vector<std::string>& text_words) const;
  size_t size() const { return words_.size(); }

 private:
  struct Keyword {
    std::string word;
    bool prefix;
    int category;
  };
  std::vector<Keyword> words_;
};

// Lower-case ASCII words of a UTF-8 text, accents taken off (juegos, educacion, musica).
std::vector<std::string> words_of(const std::string& utf8);

}  // namespace cdtools
