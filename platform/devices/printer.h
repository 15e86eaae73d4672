// The printer on LPT1: the BIOS printer service (INT 17h) and the PRN stream, both going to the
// host's sink named by --printer: a file the bytes are appended to, or '|CMD', a command (no
// shell) whose standard input receives them. Without a sink the printer is not ready. The sink
// gets readable text (UTF-8, the host's line ends, form feeds as page breaks: printer_text.h)
// unless it is to have the PC's bytes as they are (--printer-raw).
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// INT 17h functions (AH); DX is the port, 0 for LPT1.
enum PrinterFunction : uint8_t {
  kPrnPrintChar = 0x00,  // AL the character; AH the status after it
  kPrnInitialise = 0x01,
  kPrnReadStatus = 0x02,
};

// Status bits (AH), as the BIOS gives them.
enum PrinterStatus : uint8_t {
  kPrnTimeOut = 0x01,
  kPrnIoError = 0x08,
  kPrnSelected = 0x10,
  kPrnOutOfPaper = 0x20,
  kPrnAcknowledge = 0x40,
  kPrnNotBusy = 0x80,
};

// sink: "" none, "|CMD" a command, otherwise a host file. Nothing is opened or started before
// the first byte. raw: the bytes as the PC sends them, else as text.
void printer_install(const std::string& sink, bool raw);
// Closes the sink: a command's input is closed and the command given a moment to finish.
void printer_shutdown();

}  // namespace pc
