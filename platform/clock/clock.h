// The machine as its services (bios/, devices/, dos/, bgi/, audio/) see it: the clock, the input
// polls through which the host (window or script) reaches the program, and the few things a
// service hands the host (a changed picture, console text, a child's wait). machine/machine.cpp
// keeps them; the configuration, power-on and shutdown are above the services, in
// machine/machine.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// An input poll (kbhit, getch on an empty buffer, the BIOS buffer check, the mouse state) that
// found no key waiting: the host gets up to 1 ms, time passes, host input may arrive. While a
// sound plays it takes half the timer's period instead, and the ticks in it run (host input
// arrives when the host's time passes, as the sound's output lets it).
enum class Poll { Keyboard, Mouse };
void machine_input_poll(Poll from = Poll::Keyboard);
// delay(): time passes without it being an input poll.
void machine_pass_time(uint32_t ms);
// Microseconds since power-on on the machine's clock (virtual when headless).
uint64_t machine_time_us();
// A device the program busy-waits on (the retrace bit of port 3DAh) lets time pass up to its
// next edge at machine time t_us, instead of the host spinning. Not an input poll.
void machine_wait_until_us(uint64_t t_us);

// A read of n bytes from a drive. While a sound plays it lasts as long as a double-speed CD
// drive takes to give them, and the timer's ticks that fall in it run before the bytes reach
// the program, as the routine goes on playing while DOS reads; otherwise it takes no time.
void machine_drive_read(size_t bytes);

// Devices that run on the clock (the timer, the display's retrace) are told when time passed.
using ClockListener = void (*)(uint64_t now_us);
void machine_add_clock_listener(ClockListener listener);

// True while a sound plays (a routine of the program's own is on the timer vector).
bool machine_sound_playing();

// True from power-on to shutdown.
bool machine_booted();
// True when the machine runs in a window (booted, not headless).
bool machine_in_window();

// What a service hands the host. The picture on the display changed: a window shows it at its
// next retrace.
void machine_display_changed();
// The display has just shown the first picture of the start-up (the background drawn, its fade-in
// about to start): with ZUMBEL_EXIT_AT_FIRST_PICTURE the process ends here, so that a benchmark
// can time exec to the first frame. machine_times_first_picture says whether to look for it.
bool machine_times_first_picture();
void machine_picture_shown();
// Console output (UTF-8): the host's console once booted, standard output before.
void machine_console_output(const std::string& utf8);
// The window's place and size on the desktop, for a child with a window of its own to open
// over it; false headless or where the host cannot tell.
bool machine_window_area(int& x, int& y, int& w, int& h);
// While a child runs in a window: the windows of its own that its session (the child, which leads
// it) opens are placed in the middle of ours and raised, each once; 0 when it has ended.
void machine_child_windows(int session);
// The host asked the program to end (window closed, SIGTERM): asked while a child runs, so that
// the child is ended; the program itself sees the request at its next wait.
bool machine_end_requested();

}  // namespace pc
