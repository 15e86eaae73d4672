// Registration of emulated devices on the I/O port space (used inside platform/ only).
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

using PortRead = std::function<uint8_t(uint16_t port)>;
using PortWrite = std::function<void(uint16_t port, uint8_t value)>;

// Ports first..last answer through these; a later registration replaces an earlier one.
void ports_register(uint16_t first, uint16_t last, PortRead read, PortWrite write);
void ports_unregister(uint16_t first, uint16_t last);
void ports_reset();

}  // namespace pc
