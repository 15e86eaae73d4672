// A probe of the tidy step: a string read after it was moved from, which it must refuse.
#include <string>
#include <utility>

std::string probe(std::string s) {
  std::string taken = std::move(s);
  return taken + s;
}
