// What every fuzz target shares: one headless PC per process whose CD (E:) and C: are a fresh
// directory in memory (/dev/shm), emptied after each input and removed at the process's end, the
// program's end caught as an exception instead of ending the process, waits for input that cannot
// go on forever, and the reset that gives each input the same starting point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Thrown by dos::exit (through the run-time library's exit hook) once the exit list has run and
// the files are closed.
struct ProgramExit {
  int status;
};

// How the machine answers the program's waits for input during one input.
struct Waits {
  // A key is typed once the program has polled this many times with nothing playing (the
  // viewer, which waits for a key by design); 0: never, the wait ends the program instead.
  int key_after_polls = 0;
  // A sound is stopped by a key after this many polls while it plays.
  int sound_polls = 200;
  // Any wait longer than this ends the program with status 90, as a headless run without a
  // script does.
  int max_polls = 20000;
};

// Boots the machine on the first call; later calls do nothing. The directory is removed when
// the process ends through exit(), as libFuzzer ends a run; its _Exit after a crash, a timeout,
// an interrupt or running out of memory leaves it, with the last input's files.
void boot();
// The host directory of E: and C:.
const std::string& dir();
// Writes bytes to a file under dir(); rel uses '/' and may name a subdirectory. Names are
// given in capitals, as DOS makes them: a file the program creates under a name that differs
// only in case would otherwise be found instead of the input.
void put_file(const std::string& rel, const uint8_t* data, size_t size);
void put_file(const std::string& rel, const std::string& bytes);
// Removes a file under dir(), if there.
void remove_file(const std::string& rel);
// Removes everything under dir() (the input's files and what the program made of them), the
// directory kept. end_input does it; a target that does not go through run calls it itself.
void clear_dir();

// The 640 x 480 x 256 mode, as the program enters it.
void graphics_on();

// Starts an input: every module's globals back to their values at load (the extended-memory
// banks kept), the keyboard empty, the waits as given.
void begin_input(const Waits& waits = {});
// Ends an input whether the program ended or not: the timer's vector and rate back, files
// closed, the blocks modules hold freed and then every block left on the far heap, the
// directory emptied.
void end_input();

// Runs body between begin_input and end_input; the program's end is caught. Returns the exit
// status, or -1 when body returned.
template <class Body>
int run(Body&& body, const Waits& waits = {}) {
  boot();
  begin_input(waits);
  int status = -1;
  try {
    body();
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  end_input();
  return status;
}

}  // namespace fuzz
