// INT 14h on COM1: initialise, status and send, the bytes sent handed to the line's device;
// with no device a send times out, and nothing is ever received.
#include "platform/devices/serial.h"

#include "platform/bios/bios_data.h"
#include "platform/bios/interrupts.h"

namespace pc {
namespace {

SerialSink g_device = nullptr;

constexpr uint8_t kIdle = kLsrHoldingEmpty | kLsrShiftEmpty;

uint8_t modem_status() { return g_device ? kMsrClearToSend | kMsrDataSetReady | kMsrCarrier : 0; }

void service(REGS& r, SREGS&) {
  // Only COM1 is named in the BIOS data area; for another port the BIOS returns at once.
  if (r.x.dx != 0) return;
  switch (r.h.ah) {
    case kComInitialise:
    case kComStatus:
      r.h.ah = kIdle;
      r.h.al = modem_status();
      return;
    case kComSend:
      // The BIOS waits for DSR and CTS before it sends; with nothing there it gives up.
      if (!g_device) {
        r.h.ah = kIdle | kLsrTimeOut;
        return;
      }
      g_device(r.h.al);
      r.h.ah = kIdle;
      return;
    case kComReceive:
      // The devices on this line only listen.
      r.h.ah = kIdle | kLsrTimeOut;
      return;
    default: return;
  }
}

}  // namespace

void serial_install() {
  g_device = nullptr;
  interrupts_register(0x14, service);
  bios_data()[kCom1BaseAddress] = static_cast<uint8_t>(kCom1Base);
  bios_data()[kCom1BaseAddress + 1] = static_cast<uint8_t>(kCom1Base >> 8);
}

void serial_attach(SerialSink device) { g_device = device; }

}  // namespace pc
