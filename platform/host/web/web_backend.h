// The browser backend: the emulated display on the page's <canvas>, the page's keys, pointer and
// touches into the PC, its sound to an AudioWorklet, and a real clock whose waits give the page
// back its thread (ASYNCIFY) until the time comes or an event does.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace host {

std::unique_ptr<Backend> make_web_backend();

}  // namespace host
