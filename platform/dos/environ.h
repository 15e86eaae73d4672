// The DOS environment the program is started with: NAME=value strings, names in upper case.
#pragma once

#include <string>

namespace dos {

// The value of name (found without regard to case), or nullptr.
const char* getenv(const char* name);

}  // namespace dos

namespace pc {

// Empties the environment (the machine's power-on) and sets one string in it.
void environ_reset();
void environ_set(const std::string& name, const std::string& value);

}  // namespace pc
