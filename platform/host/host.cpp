#include "platform/host/host.h"

#include <cstdio>

namespace host {

void Backend::console_output(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

}  // namespace host
