// zumbel-cd's catalog tool (tools/catalog.h): a JSON document to the binary file, which must come
// back unchanged through the dump and a second build; the input read as a binary file too.
#include <string>

#include "tools/atomic_file.h"
#include "tools/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    const std::string dat = cdtools::catalog_from_json(input);
    const std::string again = cdtools::catalog_from_json(cdtools::catalog_to_json(dat));
    if (again != dat) __builtin_trap();
  } catch (const cdtools::Error&) {
  }
  try {
    std::string note;
    cdtools::catalog_to_json(input, &note);
  } catch (const cdtools::Error&) {
  }
  return 0;
}
