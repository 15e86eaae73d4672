// Names for the CD in the 8.3 form DOS needs: capitals, the characters DOS allows, eight and
// three; a name that had to change, or meets one taken in its directory, becomes NAME~N.EXT.
#pragma once

#include <set>
#include <string>

namespace cdtools {

// True for a name already in 8.3 form (in capitals).
bool is_dos_name(const std::string& name);

// The names of one directory on the CD.
class DosNames {
 public:
  // The 8.3 name for `name` (a file or directory name from the source), unique in this
  // directory. *changed: it is not the name itself in capitals.
  std::string add(const std::string& name, bool* changed = nullptr);
  bool taken(const std::string& dos_name) const { return used_.count(dos_name) > 0; }

 private:
  std::set<std::string> used_;
};

// The part before the dot of an 8.3 name.
std::string dos_stem(const std::string& dos_name);

}  // namespace cdtools
