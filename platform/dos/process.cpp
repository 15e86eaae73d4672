// How spawnl runs a child: the program found on the DOS drives, its kind told from its header,
// what it will look for on an image drive taken out first, and its runner started and waited for.
#include "platform/dos/process.h"

#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bios/bios_data.h"
#include "platform/bios/textscreen.h"
#include "platform/clock/clock.h"
#include "platform/dos/child_terminal.h"
#include "platform/dos/conio.h"
#include "platform/dos/cp850.h"
#include "platform/dos/dosfs.h"
#include "platform/posix/process.h"

namespace pc {
namespace {

ChildRunners g_runners;

// The child's output copied to our standard output: as it is on a terminal; elsewhere (a pipe,
// a file) with the terminal's CR LF line ends as the LF the child wrote.
class StdoutCopy {
 public:
  void write(const char* b, size_t n) {
    std::string s;
    if (n == 0 && cr_) s = "\r", cr_ = false;  // the end: a CR that no LF followed
    if (tty_) {
      s.assign(b, n);
    } else {
      for (size_t i = 0; i < n; ++i) {
        if (cr_ && b[i] != '\n') s += '\r';
        cr_ = b[i] == '\r';
        if (!cr_) s += b[i];
      }
    }
    if (!s.empty()) machine_console_output(s);
  }
  void end() { write("", 0); }

 private:
  bool tty_ = ::isatty(1) == 1;
  bool cr_ = false;
};

// The child in wait mode, on a terminal of its own (a pseudo-terminal of 80 x 25), whose screen
// is drawn on the text screen (ChildTerminal) and whose output is copied to standard output.
// Keys that reach the BIOS buffer meanwhile (typed in the window, or the script's while the
// child waits for its terminal, which counts as the program's poll) are sent to it; in a window
// those left at its end are dropped. A request to end (window closed, SIGTERM) ends the child
// with SIGTERM; the program sees the request at its next wait. A run ended from inside the wait
// (the script used up, an exit hook that unwinds) kills the child's session and closes its
// terminal (host_run). Its exit status (128 + the signal that ended it), or -1 when it could not
// be started (*err its errno).
int child_run(HostChild child, int* err) {
  const bool booted = machine_booted();
  const bool window = machine_in_window();
  child.env.emplace_back("TERM=xterm");
  ChildTerminal term;
  StdoutCopy copy;
  HostWatch watch;
  watch.rows = kTextRows;
  watch.cols = kTextCols;
  watch.output = [&](int, const char* bytes, size_t n) {
    term.output(bytes, n);
    copy.write(bytes, n);
  };
  // Headless, the child's output is what a look waits on; in a window the host's time passing
  // paces the looks.
  watch.poll_ms = window ? 0 : 5;
  bool stopped = false;
  watch.look_terminal = [&](HostLook& look) {
    if (!booted) return 0;
    if (machine_end_requested()) {
      const bool first = !stopped;
      stopped = true;
      if (window) machine_pass_time(10);
      return first ? SIGTERM : 0;
    }
    // The script's lines (and a headless run's time) go on only while the child waits for its
    // terminal, so that they meet the same points of its run every time.
    if (look.waits)
      machine_input_poll();
    else if (window)
      machine_pass_time(10);
    if (window) machine_child_windows(static_cast<int>(look.child));
    while (!kbd_empty()) look.send += term.key(kbd_pop());
    return 0;
  };
  const int status = host_run(std::move(child), watch, err);
  if (window) machine_child_windows(0);
  if (status < 0) return -1;
  copy.end();
  if (window)
    while (!kbd_empty()) kbd_pop();
  return host_exit_status(status);
}

// DOS hands a child at most 126 characters of command tail (its length byte and the CR fill
// the rest of the 128 bytes).
constexpr size_t kMaxTail = 126;

void say(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "zumbel: %s\n", what.c_str());
}

uint16_t word_at(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

struct Found {
  pc::ResolvedPath where;
  std::string dos_name;  // the name as DOS spells it, upper case
};

std::optional<Found> find_program(const std::string& path) {
  std::vector<std::string> tries{path};
  std::string last = path.substr(
      path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1);
  if (last.find('.') == std::string::npos) {
    // Blanks after a name are no part of it ("xcopy " is XCOPY).
    std::string base = path;
    while (!base.empty() && base.back() == ' ') base.pop_back();
    tries.push_back(base + ".COM");
    tries.push_back(base + ".EXE");
  }
  for (const std::string& t : tries) {
    auto r = dos_resolve(t.c_str());
    if (!r || !r->exists || !dos_node_info(*r).regular) continue;
    auto slash = r->dos_dir.rfind('\\');
    return Found{*r, slash == std::string::npos ? r->dos_dir : r->dos_dir.substr(slash + 1)};
  }
  return std::nullopt;
}

std::vector<std::string> runner_words(const std::string& cmd, bool given) {
  if (cmd.empty()) return {};
  // The shipped runner is one path, which may hold blanks; a command the user gives is words.
  return given ? host_words(cmd) : std::vector<std::string>{cmd};
}

std::vector<std::string> child_environment() {
  std::vector<std::string> env;
  for (std::string& e : host_environment())
    if (e.rfind("ZUMBEL_DRIVE_", 0) != 0 && e.rfind("ZUMBEL_CWD=", 0) != 0 &&
        e.rfind("ZUMBEL_READ_ONLY=", 0) != 0 && e.rfind("ZUMBEL_WINDOW=", 0) != 0)
      env.push_back(e);
  // The drives a child must not write either (the CD, Z:): the install tools and the DOS
  // runner keep to them as DOS does.
  std::string read_only;
  for (int d = 0; d < 26; ++d)
    if (drive_mapped(d)) {
      env.push_back(std::string("ZUMBEL_DRIVE_") + static_cast<char>('A' + d) + "=" +
                    drive_host_root(d));
      if (drive_read_only(d)) read_only += static_cast<char>('A' + d);
    }
  env.push_back("ZUMBEL_READ_ONLY=" + read_only);
  env.push_back("ZUMBEL_CWD=" + cp850::to_utf8(dos_full_current_dir(dos_current_drive())));
  // A runner with a window of its own opens it over zumbel's (dosbox-runner centres DOSBox's).
  int x = 0, y = 0, w = 0, h = 0;
  if (machine_window_area(x, y, w, h))
    env.push_back("ZUMBEL_WINDOW=" + std::to_string(x) + "," + std::to_string(y) + "," +
                  std::to_string(w) + "," + std::to_string(h));
  return env;
}

// What the child will look for on an image drive, copied out of the image beforehand: the
// directory it runs in (with everything below it; only its files at the root, which would be
// the whole disc) and every path on such a drive that its arguments name (a file; a directory,
// or the directory of a wildcard, with everything below it, for the install tools' /S).
bool copy_for_child(const std::vector<std::string>& dos_words, std::string* why) {
  const int here = dos_current_drive();
  if (drive_image(here)) {
    auto r = dos_resolve(dos_full_current_dir(here).c_str());
    if (!r || dos_host_copy(*r, !r->dos_dir.empty(), why).empty()) return false;
  }
  for (const std::string& w : dos_words) {
    if (w.empty() || w[0] == '/' || w[0] == '-') continue;  // a switch
    const bool lettered = w.size() >= 2 && w[1] == ':';
    const int drive = lettered ? std::toupper(static_cast<unsigned char>(w[0])) - 'A' : here;
    if (!drive_image(drive)) continue;
    std::string path = w;
    const auto last = path.find_last_of("\\/:");
    const std::string name = last == std::string::npos ? path : path.substr(last + 1);
    if (name.find_first_of("*?") != std::string::npos) {
      path = last == std::string::npos ? "." : path.substr(0, last + 1);
      if (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
          path[path.size() - 2] != ':')
        path.pop_back();
    }
    auto r = dos_resolve(path.c_str());
    if (!r || !r->exists) continue;  // not on the CD: the child says so itself
    if (dos_host_copy(*r, true, why).empty()) return false;
  }
  return true;
}

}  // namespace

ProgramKind program_kind(const char* host_path, bool com_name) {
  std::ifstream in(host_path, std::ios::binary);
  std::string head(64, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const bool exec_bit = ::access(host_path, X_OK) == 0;
  if (exec_bit && (head.rfind("\x7f"
                              "ELF",
                              0) == 0 ||
                   head.rfind("#!", 0) == 0))
    return ProgramKind::Host;
  if (head.size() >= 2 && (head.rfind("MZ", 0) == 0 || head.rfind("ZM", 0) == 0)) {
    // A new-style header sits behind a stub whose relocation table starts at 40h or later;
    // older DOS programs keep other bytes at 3Ch.
    if (head.size() >= 64 && word_at(head, 0x18) >= 0x40) {
      uint32_t at = word_at(head, 0x3C) | static_cast<uint32_t>(word_at(head, 0x3E)) << 16;
      std::string sig(4, '\0');
      in.clear();
      in.seekg(at);
      in.read(sig.data(), 4);
      if (in.gcount() >= 2 &&
          (sig.rfind("NE", 0) == 0 || (in.gcount() == 4 && sig == std::string("PE\0\0", 4))))
        return ProgramKind::Windows;
    }
    return ProgramKind::Dos;
  }
  return com_name ? ProgramKind::Dos : ProgramKind::NotProgram;
}

void process_setup(const ChildRunners& runners) { g_runners = runners; }

}  // namespace pc

int spawnl(int mode, const char* path, const char* arg0, ...) {
  using namespace pc;
  std::vector<std::string> args;
  va_list ap;
  va_start(ap, arg0);
  for (const char* a = arg0; a; a = va_arg(ap, const char*)) args.emplace_back(a);
  va_end(ap);
  if (mode != P_WAIT || !path) return -1;

  std::string tail;
  for (size_t i = 1; i < args.size(); ++i) tail += (i > 1 ? " " : "") + args[i];
  if (tail.size() > kMaxTail) return -1;

  auto found = find_program(path);
  if (!found) return -1;
  const std::string& name = found->dos_name;
  const bool com = name.size() > 4 && name.compare(name.size() - 4, 4, ".COM") == 0;
  // A program on a CD image, and what it will look for there, are copied out for the host.
  std::string why;
  const std::string host = dos_host_copy(found->where, false, &why);
  const std::vector<std::string> dos_words = host_words(tail);
  if (host.empty() || !copy_for_child(dos_words, &why)) {
    say("cannot start " + cp850::to_utf8(name) + " from the CD image (" + why + ")");
    return -1;
  }
  const ProgramKind kind = program_kind(host.c_str(), com);
  // A host that starts no programs at all (a browser's page) says so on the screen, whatever
  // the program (a host one, DOS, Windows, an install tool), above the program's own word that
  // it could not run it.
  if (kind != ProgramKind::NotProgram && !host_can_start_programs()) {
    cprintf("%s: no se puede ejecutar en el navegador\n\r", name.c_str());
    return -1;
  }

  HostChild child;
  std::vector<std::string> words;
  for (const std::string& w : dos_words) words.push_back(cp850::to_utf8(w));
  if (kind == ProgramKind::Host) {
    child.file = host;
    child.argv.push_back(arg0 ? cp850::to_utf8(arg0) : host.substr(host.rfind('/') + 1));
  } else if (kind == ProgramKind::Dos || kind == ProgramKind::Windows) {
    if (auto pick = std::exchange(g_runners.pick_defaults, nullptr)) pick(g_runners);
    const ChildRunners& c = g_runners;
    const bool dos = kind == ProgramKind::Dos;
    std::vector<std::string> runner = runner_words(dos ? c.dos_runner : c.win_runner,
                                                   dos ? c.dos_runner_given : c.win_runner_given);
    if (runner.empty()) {
      say(cp850::to_utf8(name) + (dos ? " is a DOS program and no DOS runner is set (install "
                                        "dosbox, or give --dos-runner)"
                                      : " is a Windows program and no runner is set (install "
                                        "wine, or give --win-runner)"));
      return -1;
    }
    child.file = host_find_program(runner[0]);
    if (child.file.empty()) {
      say("the runner " + runner[0] + " is not found");
      return -1;
    }
    child.argv = runner;
    child.argv.push_back(host);
  } else {
    return -1;
  }
  child.argv.insert(child.argv.end(), words.begin(), words.end());
  auto here = dos_resolve(dos_full_current_dir(dos_current_drive()).c_str());
  if (here) child.cwd = dos_host_copy(*here, false);
  child.env = child_environment();

  int err = 0;
  int status = child_run(child, &err);
  if (status < 0) say("cannot run " + child.file + " (" + std::strerror(err) + ")");
  return status;
}
