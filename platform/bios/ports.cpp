// The port table: devices register read and write handlers for a range of ports, and inportb,
// outportb, inport and outport find the handler a port belongs to.
#include "platform/bios/ports.h"

#include <vector>

#include "platform/bios/dos.h"

namespace pc {
namespace {

struct Range {
  uint16_t first, last;
  PortRead read;
  PortWrite write;
};
std::vector<Range> g_ranges;

const Range* find(uint16_t port) {
  for (auto it = g_ranges.rbegin(); it != g_ranges.rend(); ++it)
    if (port >= it->first && port <= it->last) return &*it;
  return nullptr;
}

}  // namespace

void ports_register(uint16_t first, uint16_t last, PortRead read, PortWrite write) {
  ports_unregister(first, last);
  g_ranges.push_back({first, last, std::move(read), std::move(write)});
}

void ports_unregister(uint16_t first, uint16_t last) {
  std::erase_if(g_ranges, [&](const Range& r) { return r.first == first && r.last == last; });
}

void ports_reset() { g_ranges.clear(); }

}  // namespace pc

// An unconnected port floats high, as on the ISA bus.
uint8_t inportb(uint16_t port) {
  const pc::Range* r = pc::find(port);
  return r && r->read ? r->read(port) : 0xFF;
}

void outportb(uint16_t port, uint8_t value) {
  const pc::Range* r = pc::find(port);
  if (r && r->write) r->write(port, value);
}

uint16_t inport(uint16_t port) {
  uint8_t lo = inportb(port);
  uint8_t hi = inportb(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(lo | (hi << 8));
}

// A 16-bit OUT puts the low byte on the port and the high byte on the next one (how the VGA
// sequencer takes index and value in one write).
void outport(uint16_t port, uint16_t value) {
  outportb(port, static_cast<uint8_t>(value));
  outportb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}
