// The categories' names and CD directories, the keyword table parsed from its text, and a
// program's category scored from the words of its directory names and description.
#include "tools/categories.h"

#include <cctype>
#include <sstream>

#include "tools/atomic_file.h"

namespace cdtools {

// Numbers start at 1 and the array at 0, hence n - 1. Anything outside 1..15 gives "?".
const char* category_name(int n) {
  static const char* const kNames[kCategories] = {
      "Juegos",          "Educativos",       "Utilidades",    "Gráficos y diseño",
      "Música y sonido", "Comunicaciones",   "Programación",  "Procesadores de texto",
      "Bases de datos",  "Hojas de cálculo", "Demos",         "Ciencia",
      "Salvapantallas",  "Antivirus",        "Tipos de letra"};
  return n >= 1 && n <= kCategories ? kNames[n - 1] : "?";
}

// Must keep the order of kNames, as both are indexed by the same number. The names are capitals of
// at most eight characters, so they fit DOS's limit.
const char* category_dir(int n) {
  static const char* const kDirs[kCategories] = {
      "JUEGOS",   "EDUCA", "UTILES", "GRAFICOS", "MUSICA",   "COMUNICA", "PROGRAMA", "TEXTO",
      "BASESDAT", "HOJAS", "DEMOS",  "CIENCIA",  "SALVAPAN", "ANTIVIRU", "LETRAS"};
  return n >= 1 && n <= kCategories ? kDirs[n - 1] : "OTROS";
}

std::vector<std::string> words_of(const std::string& s) {
  std::vector<std::string> words;
  std::string w;
  // Closes the current word. Doing nothing on an empty one lets a run of separators pass without
  // adding empty words.
  auto end = [&] {
    if (!w.empty()) words.push_back(w);
    w.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (std::isalnum(c)) {
      w += static_cast<char>(std::tolower(c));
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // Latin-1 letters in UTF-8: their base letter.
      static const char kFold[] =
          "aaaaaaaceeeeiiiidnooooo_ouuuuyts"
          "aaaaaaaceeeeiiiidnooooo_ouuuuyty";
      // The second byte, 80h..BFh, gives an index 0..63 into the table: ú is C3 BA, index 58, a
      // 'u'. The '_' entries stand for × and ÷, which end the word.
      auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0xBF && kFold[d - 0x80] != '_')
        w += kFold[d - 0x80];
      else
        end();
      // Steps over the second byte, which belongs to the character just handled.
      ++i;
    } else {
      end();
    }
  }
  // A text that ends in a letter has no separator to close its last word.
  end();
  return words;
}

CategoryTable CategoryTable::parse(const std::string& text, const std::string& source) {
  CategoryTable t;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string first;
    if (!(ls >> first)) continue;
    char* end = nullptr;
    long cat = std::strtol(first.c_str(), &end, 10);
    // A non-zero *end means that something follows the digits, so "3x" is refused.
    if (*end || cat < 1 || cat > kCategories)
      throw Error(source + ":" + std::to_string(n) +
                  ": a line starts with a category number 1..15");
    std::string word;
    while (ls >> word) {
      // The length test keeps a lone "*" from becoming an empty prefix that would match any word;
      // it fails the one-word check instead.
      bool prefix = word.size() > 1 && word.back() == '*';
      if (prefix) word.pop_back();
      // Folds the keyword just as words_of folds scanned text, so "Música" is kept as "musica".
      // "base-datos" splits in two and is refused.
      std::vector<std::string> w = words_of(word);
      if (w.size() != 1)
        throw Error(source + ":" + std::to_string(n) + ": \"" + word + "\" is not one word");
      // Order matters: classify stops at the first match, so an earlier keyword wins over a later
      // one.
      t.words_.push_back({w[0], prefix, static_cast<int>(cat)});
    }
  }
  return t;
}

int CategoryTable::classify(const std::vector<std::string>& dir_words,
                            const std::vector<std::string>& text_words) const {
  // Slot 0 is unused, so that categories index it directly.
  std::array<int, kCategories + 1> score{};
  auto count = [&](const std::vector<std::string>& words, int weight) {
    for (const std::string& w : words)
      for (const Keyword& k : words_)
        if (k.prefix ? w.compare(0, k.word.size(), k.word) == 0 : w == k.word) {
          score[static_cast<size_t>(k.category)] += weight;
          break;  // a word counts once, for the first keyword it matches
        }
  };
  // One directory word outweighs four description words, 5 against 4.
  count(dir_words, 5);
  count(text_words, 1);
  // Starting at 0 with a strict comparison keeps the default when nothing matches and gives a tie
  // to the lower number.
  int best = kDefaultCategory, best_score = 0;
  for (int c = 1; c <= kCategories; ++c)
    if (score[static_cast<size_t>(c)] > best_score) {
      best = c;
      best_score = score[static_cast<size_t>(c)];
    }
  return best;
}

}  // namespace cdtools
