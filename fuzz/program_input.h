// fuzz_program's input: the fuzz bytes as the program's arguments and an input script
// (docs/script.md), never a screenshot line. Bytes that start with "#!" are script text
// themselves (the seeds); any other bytes are read as a list of actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct ProgramInput {
  std::vector<std::string> args;  // after the program's name
  // C:\ZUMBEL.CFG's option word when the run starts with one (-1: C: starts empty).
  int options_word = -1;
  std::string script;  // one line each, every one of them understood
  int lines = 0;
  // The delivery points the lines need, the one that ends the script included, and the polling
  // time they ask for: 20 ms a point and every wait's milliseconds.
  int points = 1;
  uint64_t lines_us = 20000;
};

// Script text ("#!" inputs): the first line's words after "#!" are the arguments (but cfg=HEX,
// the option word of an options file on C:); every later
// line the script reader understands is kept, but screenshots (which write files), waits over
// kMaxWaitMs and lines past the limits below.
//
// Anything else: the first byte picks the arguments (low four bits: -0 ... -9, a background of
// the CD's own pictures, one that is not there, or none; 10h -NO_SND; 20h -NO_XMS; 40h an
// options file on C: with the option word of the next two bytes), then each
// action is one byte and its operands (program_input.cpp): keys of the script's key table,
// clicks, presses and moves at the places of the screens' buttons (their middles or anywhere
// inside) or anywhere on the screen and a little off it, releases, waits, typed text, the
// game controller's buttons, stick and hops, and during-sound lines.
ProgramInput decode_program_input(const uint8_t* data, size_t size);

constexpr uint32_t kMaxWaitMs = 5000;
constexpr int kMaxLines = 64;
constexpr int kMaxPoints = 256;

}  // namespace fuzz
