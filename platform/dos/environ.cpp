// The DOS environment's table: names upper-cased (code page 850) as they are set, and
// getenv's look-up in it.
#include "platform/dos/environ.h"

#include <map>

#include "platform/dos/cp850.h"

namespace pc {
namespace {

std::map<std::string, std::string> g_env;

std::string key(const char* name) { return cp850::to_upper(std::string_view(name)); }

}  // namespace

void environ_reset() { g_env.clear(); }

void environ_set(const std::string& name, const std::string& value) {
  g_env[key(name.c_str())] = value;
}

}  // namespace pc

const char* dos::getenv(const char* name) {
  auto it = pc::g_env.find(pc::key(name));
  return it == pc::g_env.end() ? nullptr : it->second.c_str();
}
