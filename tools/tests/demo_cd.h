// The demo CD as built, for its tests: where it is, a DOS path on it found as the system finds
// it (without regard to case), its catalogs' records and the program each one runs.
#pragma once

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LIBS/CD_FILES/CD_FILES.h"
#include "tools/tests/tool_fixture.h"

namespace cdtest {

namespace fs = std::filesystem;

inline const fs::path kCd = ZUMBEL_DEMO_CD;
inline const fs::path kDriveZ = fs::path(ZUMBEL_TOOL_DIR) / "drive-z";

inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The host path of a DOS path below root ("E:\JUEGOS\DAMAS"), found without regard to case.
inline fs::path on_cd(const std::string& dos, const fs::path& root = kCd) {
  fs::path p = root;
  std::string rest = dos.size() > 2 && dos[1] == ':' ? dos.substr(2) : dos;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find('\\', i);
    if (j == std::string::npos) j = rest.size();
    std::string part = rest.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    fs::path next = p / part;
    if (!fs::exists(next) && fs::is_directory(p))
      for (auto& e : fs::directory_iterator(p))
        if (upper(e.path().filename().string()) == upper(part)) next = e.path();
    p = next;
  }
  return p;
}

// The records of a catalog file, checked against its header's count.
inline std::vector<CD_FILE> records(const fs::path& dat, int* header_records = nullptr) {
  std::string f = slurp(dat.string());
  std::vector<CD_FILE> out;
  Cabecera h;
  std::memset(&h, 0, sizeof h);
  if (f.size() >= sizeof h) std::memcpy(&h, f.data(), sizeof h);
  for (size_t at = sizeof h; at + sizeof(CD_FILE) <= f.size(); at += sizeof(CD_FILE)) {
    CD_FILE r;
    std::memcpy(&r, f.data() + at, sizeof r);
    out.push_back(r);
  }
  if (header_records) *header_records = h.Records;
  return out;
}

inline bool executable(const fs::path& p) {
  return fs::is_regular_file(p) &&
         (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// An entry's program as the system finds it: the name as written, then with .COM and .EXE.
inline fs::path program_of(const CD_FILE& r) {
  for (const char* ext : {"", ".COM", ".EXE"}) {
    fs::path p = on_cd(std::string(r.Dir_P) + "\\" + r.N_Exe + ext);
    if (fs::is_regular_file(p)) return p;
  }
  return {};
}

}  // namespace cdtest
