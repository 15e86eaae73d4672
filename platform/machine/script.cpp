// The input script at work: its lines parsed and checked at load, and each carried out (keys,
// text, pointer, waits, screenshots) at its delivery point as the program polls for input.
#include "platform/machine/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/dos/cp850.h"
#include "platform/host/door.h"
#include "platform/host/pc_keys.h"
#include "platform/machine/screenshot.h"
#include "platform/posix/signals.h"

namespace pc {
namespace {

std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A number that does not fit an int is not understood, as any other bad number.
bool parse_int(const std::string& s, int& out) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The pad's buttons as a script names them.
std::optional<host::PadButton> pad_button_by_name(const std::string& name) {
  using B = host::PadButton;
  // clang-format off
  static const std::pair<const char*, B> names[] = {
      {"a", B::kA},       {"b", B::kB},         {"x", B::kX},          {"y", B::kY},
      {"back", B::kBack}, {"start", B::kStart}, {"lb", B::kLeftShoulder}, {"rb", B::kRightShoulder},
      {"lt", B::kLeftTrigger}, {"rt", B::kRightTrigger}, {"up", B::kUp}, {"down", B::kDown},
      {"left", B::kLeft}, {"right", B::kRight},
  };
  // clang-format on
  for (const auto& [n, b] : names)
    if (name == n) return b;
  return std::nullopt;
}

// The host asked to end: a long step stops, so that the program's next wait takes the request.
bool stop_asked() { return signals_pending() || door::quit_requested(); }

// A text typed at once. Nothing empties the keyboard buffer meanwhile, so once it is full the rest
// is lost, as on the PC, and only the keyboard controller still sees the keys: the last one with
// a key of its own is the release it holds at the end.
void type_all(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && door::type_char(static_cast<uint8_t>(text[i]))) ++i;
  for (size_t k = text.size(); k-- > i + 1;) {
    const uint8_t c = static_cast<uint8_t>(text[k]);
    if (key_for_char(c) >> 8) {
      door::type_char(c);
      break;
    }
  }
}

std::string join_path(const std::string& base, const std::string& name) {
  if (name.empty() || name[0] == '/' || base.empty()) return name;
  return base + "/" + name;
}

}  // namespace

bool Script::parse_line(const std::string& raw, const std::string& base_dir, Line& out,
                        std::string& error) {
  std::string line = trim(raw);
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  std::string rest;
  std::getline(in, rest);
  rest = trim(rest);
  std::vector<std::string> words;
  {
    std::istringstream w(rest);
    for (std::string t; w >> t;) words.push_back(t);
  }
  auto coords = [&](Line& l) {
    if (words.size() < 2 || words.size() > 3 || !parse_int(words[0], l.x) ||
        !parse_int(words[1], l.y)) {
      error = "expected X Y";
      return false;
    }
    if (words.size() == 3) {
      if (words[2] != "right") {
        error = "expected 'right' after X Y";
        return false;
      }
      l.right = true;
    }
    return true;
  };

  if (verb == "key") {
    out.op = Op::Key;
    auto k = words.size() == 1 ? key_by_name(words[0]) : std::nullopt;
    if (!k) {
      error = "unknown key name '" + rest + "'";
      return false;
    }
    out.key = *k;
    return true;
  }
  if (verb == "type") {
    out.op = Op::Type;
    // The text starts after exactly one blank, so leading blanks can be typed.
    std::string text = raw.substr(raw.find("type") + 4);
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    if (!cp850::from_utf8(text, out.text)) {
      error = "a character of the text has no code page 850 form";
      return false;
    }
    return true;
  }
  if (verb == "click" || verb == "press") {
    out.op = verb == "click" ? Op::Click : Op::Press;
    return coords(out);
  }
  if (verb == "move") {
    out.op = Op::Move;
    if (words.size() != 2 || !parse_int(words[0], out.x) || !parse_int(words[1], out.y)) {
      error = "expected X Y";
      return false;
    }
    return true;
  }
  if (verb == "release") {
    out.op = Op::Release;
    return words.empty() || (error = "release takes nothing", false);
  }
  if (verb == "wait") {
    out.op = Op::Wait;
    int ms = 0;
    if (words.size() != 1 || !parse_int(words[0], ms) || ms < 0) {
      error = "expected a number of milliseconds";
      return false;
    }
    out.ms = static_cast<uint32_t>(ms);
    return true;
  }
  if (verb == "screenshot") {
    out.op = Op::Screenshot;
    if (rest.empty()) {
      error = "expected a file name";
      return false;
    }
    out.text = join_path(base_dir, rest);
    return true;
  }
  if (verb == "pad") {
    if (words.size() == 4 && words[0] == "stick") {
      int x = 0, y = 0;
      out.op = Op::PadStick;
      if (!parse_int(words[1], x) || !parse_int(words[2], y) || !parse_int(words[3], out.frames) ||
          x < -100 || x > 100 || y < -100 || y > 100 || out.frames < 0) {
        error = "expected pad stick X Y FRAMES (X, Y -100 ... 100)";
        return false;
      }
      out.sx = static_cast<float>(x) / 100, out.sy = static_cast<float>(y) / 100;
      return true;
    }
    if (words.size() == 2 && words[0] == "hop") {
      out.op = Op::PadHop;
      const std::string& d = words[1];
      out.sx = d == "left" ? -1.0f : d == "right" ? 1.0f : 0.0f;
      out.sy = d == "up" ? -1.0f : d == "down" ? 1.0f : 0.0f;
      if (out.sx == 0 && out.sy == 0) {
        error = "expected pad hop up, down, left or right";
        return false;
      }
      return true;
    }
    auto b = words.size() == 1 ? pad_button_by_name(words[0]) : std::nullopt;
    if (!b) {
      error = "unknown pad button '" + rest + "'";
      return false;
    }
    out.op = Op::PadButton;
    out.pad = *b;
    return true;
  }
  if (verb == "during-sound") {
    out.op = Op::DuringSound;
    Line inner;
    if (!parse_line(rest, base_dir, inner, error)) return false;
    if (inner.op == Op::DuringSound || inner.op == Op::Wait) {
      error = "during-sound takes an input or screenshot line";
      return false;
    }
    out.inner.push_back(inner);
    return true;
  }
  error = "unknown command '" + verb + "'";
  return false;
}

bool Script::load_text(const std::string& text, const std::string& base_dir, std::string* error) {
  std::istringstream in(text);
  return load_lines(in, base_dir, error);
}

bool Script::load_file(const std::string& path, const std::string& base_dir, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return load_lines(in, base_dir, error);
}

bool Script::load_lines(std::istream& in, const std::string& base_dir, std::string* error) {
  lines_.clear();
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // The host asked to end while a long script loads: the lines so far are enough, as the
    // program's first wait takes the request before any of them comes.
    if (number % 1024 == 0 && signals_pending()) return true;
    // '#' starts a comment, except inside the text of a "type" line.
    std::string t = trim(raw);
    if (t.rfind("type", 0) != 0) {
      auto hash = raw.find('#');
      if (hash != std::string::npos) raw.erase(hash);
    }
    if (trim(raw).empty()) continue;
    Line line;
    std::string why;
    if (!parse_line(raw, base_dir, line, why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    line.number = number;
    line.source = trim(raw);
    lines_.push_back(std::move(line));
  }
  return true;
}

// A program takes a line within a few polls of its point. One that goes on polling this long
// (while no sound plays) past the point, or through this many playbacks, can never take the
// script's next line: a key left unread, a sound played again and again.
constexpr uint64_t kStuckUs = 10'000'000;
constexpr int kStuckPlaybacks = 1000;

void Script::on_poll(uint64_t elapsed_us, bool key_waiting, bool sound_playing, bool mouse_poll) {
  now_us_ = std::max(now_us_ + elapsed_us, pad_clock_us_);
  pad_.tick(now_us_);
  if (sound_playing && !was_playing_) ++stalled_playbacks_;
  was_playing_ = sound_playing;
  if (!sound_playing) stalled_us_ += elapsed_us;
  check_progress(key_waiting, sound_playing);
  if (ended_) return;
  if (sound_playing) {
    // The 20 ms run of polls starts again after the sound.
    const uint64_t idle_before = idle_us_;
    idle_us_ = 0;
    // A held button cuts every sound at once, and the program may play one sound after another
    // while it stays down (an effect for a click outside every button): the release it waits
    // for comes at its next look at the mouse, sound or not (never at the poll that pressed).
    if (mouse_poll && release_due()) {
      deliver_release();
    } else if (during_sound_armed_) {
      during_sound_armed_ = false;
      carry_out(during_sound_);
      progress();
    } else if (button_down_ && !key_waiting) {
      // While the script holds a button no sound plays to its end (each is cut at once), so
      // the sounds do not hold the next line off: a move, a key, come as without them.
      idle_us_ = idle_before + elapsed_us;
      if (idle_us_ >= threshold_us_) {
        idle_us_ = 0;
        threshold_us_ = 20000;
        delivery_point();
      }
    }
    return;
  }
  if (key_waiting && !release_due()) {
    idle_us_ = 0;
    return;
  }
  if (key_waiting && mouse_poll) {
    // The program holds off the key while a button is down (the mouse wins): the release it
    // waits for comes as soon as it looks at the mouse.
    idle_us_ = 0;
    deliver_release();
    return;
  }
  idle_us_ += elapsed_us;
  if (idle_us_ < threshold_us_) return;
  idle_us_ = 0;
  threshold_us_ = 20000;
  if (key_waiting) {
    deliver_release();
    return;
  }
  delivery_point();
}

void Script::progress() {
  stalled_us_ = 0;
  stalled_playbacks_ = 0;
}

void Script::check_progress(bool key_waiting, bool sound_playing) {
  const bool by_time = stalled_us_ >= threshold_us_ + kStuckUs;
  if (!by_time && stalled_playbacks_ < kStuckPlaybacks) return;
  ended_ = true;
  const char* doing = key_waiting     ? "a key waits unread"
                      : button_down_  ? "a mouse button is held down"
                      : sound_playing ? "sounds play one after another"
                                      : "the program polls without taking input";
  stall_ = by_time ? "no line taken for 10 s of the machine's time"
                   : "no line taken in " + std::to_string(kStuckPlaybacks) + " playbacks";
  stall_ += std::string(" (") + doing + ")";
  stall_ += next_ == 0 ? ", before the first line"
                       : ", after line " + std::to_string(lines_[next_ - 1].number) + " `" +
                             lines_[next_ - 1].source + "`";
}

bool Script::release_due() const {
  return release_pending_ || (next_ < lines_.size() && lines_[next_].op == Op::Release);
}

void Script::deliver_release() {
  if (release_pending_)
    release_pending_ = false;
  else
    ++next_;
  let_go();
  progress();
}

void Script::let_go() {
  button_down_ = false;
  if (pad_release_) {
    pad_release_ = false;
    pad_.button(0, pad_held_, false, now_us_);
    return;
  }
  door::pointer_buttons(0);
}

void Script::delivery_point() {
  progress();
  if (release_pending_) {
    release_pending_ = false;
    let_go();
    return;
  }
  if (next_ >= lines_.size()) {
    ended_ = true;
    return;
  }
  const Line& line = lines_[next_];
  if (line.op == Op::Type) {
    if (type_pos_ < line.text.size()) {
      door::type_char(static_cast<uint8_t>(line.text[type_pos_]));
      ++type_pos_;
    }
    if (type_pos_ >= line.text.size()) {
      type_pos_ = 0;
      ++next_;
    }
    return;
  }
  ++next_;
  carry_out(line);
}

void Script::carry_out(const Line& line) {
  switch (line.op) {
    case Op::Key:
      door::key_down(line.key);
      door::key_up(line.key);
      break;
    case Op::Type: type_all(line.text); break;
    case Op::Click:
    case Op::Press:
      door::pointer_move(line.x, line.y);
      door::pointer_buttons(line.right ? door::kRight : door::kLeft);
      release_pending_ = line.op == Op::Click;
      button_down_ = true;
      break;
    case Op::Release:
      door::pointer_buttons(0);
      button_down_ = false;
      break;
    case Op::Move: door::pointer_move(line.x, line.y); break;
    case Op::Wait: threshold_us_ = 20000 + static_cast<uint64_t>(line.ms) * 1000; break;
    case Op::Screenshot: {
      std::string why;
      if (!screenshot_write(line.text, &why))
        std::fprintf(stderr, "zumbel: screenshot: %s\n", why.c_str());
      break;
    }
    case Op::PadButton:
      pad_.button(0, line.pad, true, now_us_);
      pad_held_ = line.pad;
      pad_release_ = release_pending_ = true;
      button_down_ = true;
      break;
    case Op::PadStick: {
      // The frames a window would show while the stick is held, at once.
      pad_.axis(0, host::PadAxis::kLeftX, line.sx, now_us_);
      pad_.axis(0, host::PadAxis::kLeftY, line.sy, now_us_);
      now_us_ = pad_.hold(now_us_, static_cast<uint64_t>(line.frames), stop_asked);
      pad_.axis(0, host::PadAxis::kLeftX, 0, now_us_);
      pad_.axis(0, host::PadAxis::kLeftY, 0, now_us_);
      pad_clock_us_ = now_us_;
      break;
    }
    case Op::PadHop:
      pad_.axis(0, host::PadAxis::kRightX, line.sx, now_us_);
      pad_.axis(0, host::PadAxis::kRightY, line.sy, now_us_);
      pad_.axis(0, host::PadAxis::kRightX, 0, now_us_);
      pad_.axis(0, host::PadAxis::kRightY, 0, now_us_);
      break;
    case Op::DuringSound:
      during_sound_ = line.inner.front();
      during_sound_armed_ = true;
      break;
  }
}

}  // namespace pc
