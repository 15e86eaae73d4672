// The input script's reader (platform/machine/script.h) on any text. Only read: carrying the
// lines out would write screenshots where the text says.
#include <string>

#include "platform/machine/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::Script script;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool ok = script.load_text(text, "/nonexistent", &error);
  if (!ok && error.empty()) __builtin_trap();  // a refusal always names its line
  return 0;
}
