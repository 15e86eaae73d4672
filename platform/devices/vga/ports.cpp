// The VGA's I/O ports: the sequencer (3C4h index, 3C5h data; index 2 is the map mask of mode
// 12h), the DAC (3C7h read index, 3C8h write index, 3C9h data: red, green, blue per entry, the
// index moving on after blue), and input status 1 at 3DAh (bit 3 vertical retrace).
#include "platform/bios/ports.h"

#include <cstdint>

#include "platform/clock/clock.h"
#include "platform/devices/vga/private/vga_internal.h"
#include "platform/devices/vga/vga.h"

namespace pc {
namespace {

enum VgaPort : uint16_t {
  kSeqIndex = 0x3C4,
  kSeqData = 0x3C5,
  kDacReadIndex = 0x3C7,  // write: read index; read: DAC state (0 writing, 3 reading)
  kDacWriteIndex = 0x3C8,
  kDacData = 0x3C9,
  kInputStatus1 = 0x3DA,
};

enum SequencerRegister : uint8_t { kSeqMapMask = 0x02 };
enum StatusBits : uint8_t { kDisplayDisabled = 0x01, kVerticalRetrace = 0x08 };

struct Dac {
  uint8_t write_index = 0, read_index = 0;
  int write_component = 0, read_component = 0;
  uint8_t pending[3]{};
  bool reading = false;
};

struct State {
  uint8_t seq_index = 0;
  uint8_t seq[8]{};
  Dac dac;
  int last_retrace = -1;  // the retrace bit at the last read of 3DAh, -1 before the first
};
State g;

uint8_t seq_read(uint16_t port) {
  if (port == kSeqIndex) return g.seq_index;
  if (g.seq_index == kSeqMapMask) return vga_map_mask();
  return g.seq[g.seq_index & 7];
}

void seq_write(uint16_t port, uint8_t value) {
  if (port == kSeqIndex) {
    g.seq_index = value;
    return;
  }
  g.seq[g.seq_index & 7] = value;
  if (g.seq_index == kSeqMapMask) vga_set_map_mask(value);
}

uint8_t dac_read(uint16_t port) {
  Dac& d = g.dac;
  if (port == kDacReadIndex) return d.reading ? 3 : 0;
  if (port == kDacWriteIndex) return d.write_index;
  uint8_t v = vga_dac()[d.read_index * 3 + d.read_component];
  if (++d.read_component == 3) {
    d.read_component = 0;
    ++d.read_index;
  }
  return v;
}

void dac_write(uint16_t port, uint8_t value) {
  Dac& d = g.dac;
  if (port == kDacReadIndex) {
    d.read_index = value;
    d.read_component = 0;
    d.reading = true;
  } else if (port == kDacWriteIndex) {
    d.write_index = value;
    d.write_component = 0;
    d.reading = false;
  } else {
    d.pending[d.write_component] = value;
    if (++d.write_component == 3) {
      d.write_component = 0;
      vga_set_dac(d.write_index++, 1, d.pending);
    }
  }
}

// A program waits for the retrace by reading this port in a loop. A read that finds the bit as
// the last read left it lets time pass to the bit's next change and reports that change, so the
// loop neither spins the host nor stands still on a virtual clock. The change is reported even
// when the host came back late (a window presenting the frame at that very edge), so a waiting
// program never misses a retrace on the host's account.
uint8_t status_read(uint16_t) {
  uint64_t now = machine_time_us();
  int retrace = vga_in_retrace(now) ? 1 : 0;
  if (retrace == g.last_retrace) {
    machine_wait_until_us(vga_next_retrace_edge(now));
    retrace = 1 - retrace;
  }
  g.last_retrace = retrace;
  return retrace ? kVerticalRetrace | kDisplayDisabled : 0;
}

}  // namespace

void vga_ports_install() {
  g = State{};
  g.seq[kSeqMapMask] = 0x0F;
  ports_register(kSeqIndex, kSeqData, seq_read, seq_write);
  ports_register(kDacReadIndex, kDacData, dac_read, dac_write);
  ports_register(kInputStatus1, kInputStatus1, status_read, nullptr);
}

}  // namespace pc
