// Reading whole files, and writing them so that a reader never sees half a file: the bytes go
// to a temporary file beside the target, which is renamed over it only when complete.
#pragma once

#include <stdexcept>
#include <string>

namespace cdtools {

// Every refusal of the tools: a message that names the file, record and field concerned.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path);
void write_file_atomic(const std::string& path, const std::string& bytes);

}  // namespace cdtools
