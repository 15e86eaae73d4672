// The headless backend: no window and no sound card; the machine's clock is virtual and moves
// only when the program polls for input or waits, so runs are the same every time.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace host {

std::unique_ptr<Backend> make_headless_backend();

}  // namespace host
