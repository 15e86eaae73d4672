// The CD's files made in the tests: catalog records with a name, the file a list of them makes,
// and the options file.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "LIBS/CD_FILES/CD_FILES.h"

namespace testing_support {

inline CD_FILE record(const std::string& name, const std::string& exe = "") {
  CD_FILE r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.Nombre, name.data(), std::min(name.size(), sizeof r.Nombre));
  std::memcpy(r.N_Exe, exe.data(), std::min(exe.size(), sizeof r.N_Exe));
  return r;
}

// The header's Records as given (the number of records minus one in a sound file).
inline std::string catalog(const std::vector<CD_FILE>& records, int32_t header_records) {
  Cabecera h;
  std::memset(&h, 0, sizeof h);
  h.Records = header_records;
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  for (const auto& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

inline std::string catalog(const std::vector<CD_FILE>& records) {
  return catalog(records, static_cast<int32_t>(records.size()) - 1);
}

// n records named "PROGRAMA 1" ... "PROGRAMA n".
inline std::vector<CD_FILE> numbered(int n) {
  std::vector<CD_FILE> out;
  for (int i = 1; i <= n; ++i) out.push_back(record("PROGRAMA " + std::to_string(i)));
  return out;
}

// An options file: any header (only the two bytes after it are the options), then the word.
inline std::string options_file(uint16_t word) {
  std::string f;
  for (int i = 0; i < 147; ++i) f += static_cast<char>(i * 7 + 3);
  f += static_cast<char>(word & 0xFF);
  f += static_cast<char>(word >> 8);
  return f;
}

}  // namespace testing_support
