// What an executable is, from its first bytes only (it is never run): a DOS program (an MZ header
// alone, or a .COM file), or a Windows one (an NE or PE header behind the MZ stub).
#pragma once

#include <string>

namespace cdtools {

enum class ExeKind { NotExe, Dos, Windows };

// `head`: the file's first bytes (the whole file, or at least 4 KB of it) and its size;
// `extension`: ".COM", ".EXE" or ".BAT" in capitals.
ExeKind exe_kind(const std::string& head, const std::string& extension);

// Reads what exe_kind needs of a file; NotExe when it cannot be read.
ExeKind exe_kind_of_file(const std::string& path, const std::string& extension);

}  // namespace cdtools
