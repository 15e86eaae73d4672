// Collections of programs made in the tests: tiny DOS and Windows executables (MZ, NE and PE
// headers, nothing behind them), description files, archives built with zip and arj, and
// zumbel-cd scan run over them.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/tests/tool_fixture.h"

namespace scantest {

namespace fs = std::filesystem;

// An MZ header alone, or with an NE or PE header behind it (at 80h, as e_lfanew says).
inline std::string exe(const std::string& kind, size_t size = 256) {
  std::string b(std::max<size_t>(size, 0x90), '\0');
  b[0] = 'M';
  b[1] = 'Z';
  if (kind == "NE" || kind == "PE") {
    b[0x18] = 0x40;
    b[0x3C] = static_cast<char>(0x80);
    if (kind == "NE")
      b.replace(0x80, 2, "NE");
    else
      b.replace(0x80, 4, std::string("PE\0\0", 4));
  }
  return b;
}

inline void put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  cdtest::write(p.string(), bytes);
}

// A quoted word for the shell lines the helpers run.
inline std::string q(const std::string& s) { return "'" + s + "'"; }

// zip or arj of a directory's files, made there; options as for the archiver ("-P pw", "-gpw").
inline bool archive(const fs::path& dir, const fs::path& out, const std::string& options = "") {
  fs::create_directories(out.parent_path());
  std::string cmd =
      out.extension() == ".ARJ" || out.extension() == ".arj"
          ? "cd " + q(dir) + " && arj a -r -y " + options + " " + q(out) + " '*' >/dev/null"
          : "cd " + q(dir) + " && zip -q -r -X " + options + " " + q(out) + " .";
  return std::system(cmd.c_str()) == 0;
}

struct Scan {
  cdtest::Run run;
  fs::path out;
  nlohmann::json catalog(const std::string& name) const {
    return nlohmann::json::parse(cdtest::slurp((out / (name + ".json")).string()));
  }
  // The record named so in any catalog, with the catalog's name in "catalog".
  nlohmann::json entry(const std::string& nombre) const {
    for (const auto& f : fs::directory_iterator(out))
      if (f.path().extension() == ".json")
        for (nlohmann::json doc = nlohmann::json::parse(cdtest::slurp(f.path().string()));
             auto& r : doc["Programas"])
          if (r["Nombre"] == nombre) {
            r["catalog"] = f.path().stem().string();
            return r;
          }
    return nullptr;
  }
};

inline Scan scan(const cdtest::Scratch& tmp, const std::string& src, const std::string& out,
                 const std::string& extra = "") {
  Scan s;
  s.out = out;
  s.run = cdtest::run(std::string(ZUMBEL_CD_TOOL) + " scan " + q(src) + " -o " + q(out) +
                          " --data " + q(ZUMBEL_SCAN_DATA) + " " + extra,
                      tmp);
  return s;
}

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace scantest
