// The serial port COM1 at 3F8h and its BIOS service (INT 14h), with whatever device is on its
// line: the bytes the program sends go to that device; without one, a send times out waiting
// for the device to be ready (no DSR, no CTS), as it did on a PC with nothing plugged in.
#pragma once

#include <cstdint>

namespace pc {

enum SerialPort : uint16_t { kCom1Base = 0x3F8 };

// INT 14h functions (AH); DX is the port, 0 for COM1.
enum SerialFunction : uint8_t {
  kComInitialise = 0x00,  // AL the line settings; AH line status, AL modem status after it
  kComSend = 0x01,        // AL the byte; AH the line status after it
  kComReceive = 0x02,     // AL the byte; AH the line status
  kComStatus = 0x03,      // AH line status, AL modem status
};

// Line status (AH).
enum SerialLineStatus : uint8_t {
  kLsrHoldingEmpty = 0x20,
  kLsrShiftEmpty = 0x40,
  kLsrTimeOut = 0x80,
};

// Modem status (AL): what the device on the line says of itself.
enum SerialModemStatus : uint8_t {
  kMsrClearToSend = 0x10,
  kMsrDataSetReady = 0x20,
  kMsrCarrier = 0x80,
};

using SerialSink = void (*)(uint8_t byte);

// Registers INT 14h and names COM1 in the BIOS data area; nothing on the line.
void serial_install();
// A device on COM1's line, or nullptr for none.
void serial_attach(SerialSink device);

}  // namespace pc
