// The PC under the system: software interrupts, I/O ports, interrupt vectors, the BIOS data area
// and the timing calls of the run-time library, in their DOS C form.
//
// Each service or device registers itself here (ports.cpp, interrupts.cpp); the modules call
// int86(0x10, ...), outportb(0x3C8, ...) exactly as they would on the real machine.
#pragma once

#include <cstdint>

struct WORDREGS {
  uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
  uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
  WORDREGS x;
  BYTEREGS h;
};
struct SREGS {
  uint16_t es, cs, ss, ds;
};

// A real-mode address: segment in the high 16 bits, offset in the low 16 bits.
using farptr_t = uint32_t;
constexpr farptr_t make_farptr(uint16_t seg, uint16_t off) {
  return (static_cast<uint32_t>(seg) << 16) | off;
}

// INT n with the registers given; returns AX on exit.
int int86(int intno, REGS* in, REGS* out);
int int86x(int intno, REGS* in, REGS* out, SREGS* segs);
// A far call to a driver entry point (such as the XMS driver's), registers in and out.
void farcall(farptr_t entry, REGS* regs, SREGS* segs);

// The host memory behind a real-mode address: the video window at A000h, the BIOS data area at
// 0040h, or a block made addressable with far_address(). nullptr when nothing is there.
void* MK_FP(uint16_t seg, uint16_t off);
// Gives a host object a real-mode address (a segment of its own), so that it can be handed to a
// driver in a structure or in DS:SI, as on the PC.
farptr_t far_address(const void* p);
void* far_to_host(farptr_t addr);

// Words and bytes of the BIOS data area (segment 0040h) and of other real-mode memory.
uint16_t peek(uint16_t seg, uint16_t off);
uint8_t peekb(uint16_t seg, uint16_t off);
void poke(uint16_t seg, uint16_t off, uint16_t value);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);

// I/O ports.
uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);
uint16_t inport(uint16_t port);
void outport(uint16_t port, uint16_t value);

// Interrupt vectors. Only the timer's (8) is served with routines of the program's own.
using interrupt_handler = void (*)();
interrupt_handler getvect(int intno);
void setvect(int intno, interrupt_handler handler);
void disable();
void enable();
// The Ctrl-Break routine (INT 23h): 0 from it ends the program, anything else goes on. Closing
// the window is a Ctrl-Break.
void ctrlbrk(int (*handler)());

// Timing and the speaker.
void delay(unsigned ms);
void sound(unsigned hz);
void nosound();
