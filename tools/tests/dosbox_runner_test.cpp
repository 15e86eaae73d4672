// lib/zumbel/dosbox-runner, called as zumbel calls it: RUNNER HOST_PROGRAM [ARG...] in the host
// directory of the DOS current directory, with the drives and the DOS current directory in the
// environment. Real DOS programs run in DOSBox under Xvfb (the demo CD's HOLA.COM, and small
// ones made here that report what they were given as their errorlevel); what the runner refuses
// it refuses before DOSBox starts. Its own CTest lock keeps it apart from the other X tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>

#include "tools/tests/dos_run.h"
#include "tools/tests/tool_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRunner = fs::path(ZUMBEL_TOOL_DIR) / "dosbox-runner";
const fs::path kCd = ZUMBEL_DEMO_CD;

// The executable a name stands for on our PATH, or "".
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t i = 0; i <= dirs.size();) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    fs::path p = fs::path(dirs.substr(i, j - i)) / name;
    if (j > i && ::access(p.c_str(), X_OK) == 0) return p.string();
    i = j + 1;
  }
  return "";
}

std::set<std::string> entries(const fs::path& dir) {
  std::set<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  cdtest::write(p.string(), std::string(bytes.begin(), bytes.end()));
}

// A scratch HOME (DOSBox writes its configuration there) and TMPDIR (the runner's temporary
// directory, which must be gone afterwards), and the runner's call.
class DosboxRunner : public ::testing::Test {
 protected:
  cdtest::Scratch tmp;
  fs::path home = tmp.dir / "home", tmpdir = tmp.dir / "tmp";

  void SetUp() override {
    fs::create_directories(home);
    fs::create_directories(tmpdir);
  }

  // Skips the test unless DOSBox can be started on a virtual display.
  static std::string need_dosbox() {
    if (on_path("dosbox").empty()) return "dosbox is not installed";
    return "";
  }
  static std::string need_display() {
    if (on_path("xvfb-run").empty() || on_path("Xvfb").empty())
      return "xvfb-run or Xvfb is not installed";
    return "";
  }

  // The runner under its own Xvfb, as zumbel would start it with that display; with typed, a
  // key typed into DOSBox's window every second from typed seconds after it opened, for a
  // program that waits for one.
  cdtest::DosRun run_in_x(const std::string& program, const std::vector<std::string>& args,
                          const fs::path& cwd, const std::string& zumbel_cwd,
                          const std::map<std::string, std::string>& drives, int typed = -1) {
    cdtest::DosChild c;
    c.file = on_path("xvfb-run");
    c.arg0 = "xvfb-run";
    // Each call starts its search for a free display at a new number: a server that has just
    // ended can still hold the last one for a moment, and a new one started there fails.
    static int calls = 0;
    c.args = {"-a", "-n", std::to_string(100 + ::getpid() % 5000 + 11 * calls++), "-s",
              // No reset when the last client leaves: DOSBox opens the display more than once.
              "-screen 0 1024x768x24 -noreset"};
    if (typed >= 0)
      c.args.insert(c.args.end(),
                    {"sh", "-c",
                     "( for i in $(seq 200); do\n"
                     "    w=$(xdotool search --onlyvisible --class dosbox 2>/dev/null | tail -1)\n"
                     "    [ -n \"$w\" ] && break; sleep 0.1\n"
                     "  done\n"
                     "  sleep " +
                         std::to_string(typed) +
                         "\n"
                         "  while [ -n \"$w\" ] && xdotool windowfocus \"$w\" 2>/dev/null; do\n"
                         "    xdotool key space; sleep 1; done ) &\n"
                         "exec \"$@\"",
                     "sh"});
    c.args.insert(c.args.end(), {kRunner.string(), program});
    c.args.insert(c.args.end(), args.begin(), args.end());
    c.cwd = cwd.string();
    c.vars = drives;
    c.vars["ZUMBEL_CWD"] = zumbel_cwd;
    c.vars["HOME"] = home.string();
    c.vars["TMPDIR"] = tmpdir.string();
    c.vars["SDL_AUDIODRIVER"] = "dummy";
    c.timeout_s = 60;
    return cdtest::dos_run(c);
  }

  // The runner alone, for what it settles before DOSBox would start.
  cdtest::DosRun run(const std::vector<std::string>& args, const fs::path& cwd,
                     std::map<std::string, std::string> vars) {
    cdtest::DosChild c;
    c.file = kRunner.string();
    c.arg0 = kRunner.string();
    c.args = args;
    c.cwd = cwd.string();
    c.vars = std::move(vars);
    c.vars["HOME"] = home.string();
    c.vars["TMPDIR"] = tmpdir.string();
    c.timeout_s = 20;
    return cdtest::dos_run(c);
  }
};

TEST_F(DosboxRunner, RunsTheDemoCdsHolaComToItsErrorlevel) {
  for (const std::string& why : {need_dosbox(), need_display()})
    if (!why.empty()) GTEST_SKIP() << why;
  if (on_path("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  fs::create_directories(tmp.dir / "C");
  auto start = std::chrono::steady_clock::now();
  auto r =
      run_in_x((kCd / "DEMOS/HOLA/HOLA.COM").string(), {}, kCd / "DEMOS/HOLA", "E:\\DEMOS\\HOLA",
               {{"ZUMBEL_DRIVE_E", kCd.string()},
                {"ZUMBEL_DRIVE_C", (tmp.dir / "C").string()},
                {"ZUMBEL_DRIVE_Z", (fs::path(ZUMBEL_TOOL_DIR) / "drive-z").string()}},
               3);
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 33) << r.out << r.err;
  EXPECT_GE(secs, 3);    // it waits for the key, typed 3 s after the window opened
  EXPECT_EQ(r.out, "");  // DOSBox's chatter stays off the console
  EXPECT_TRUE(entries(tmpdir).empty());
}

// Small programs that answer with their errorlevel: what they were given, or what they found.
struct ProgramCase {
  const char* what;
  std::vector<uint8_t> com;
  std::vector<std::string> args;
  const char* zumbel_cwd;
  int errorlevel;
};

// mov al,[80h] (the command tail's length); mov ah,4Ch; int 21h.
const std::vector<uint8_t> kTailLength = {0xA0, 0x80, 0x00, 0xB4, 0x4C, 0xCD, 0x21};
// mov ax,3D00h; mov dx,110h; int 21h (open MARCA.TXT, carry set if it is not there);
// mov al,0; adc al,0; mov ah,4Ch; int 21h; then the name at 110h.
const std::vector<uint8_t> kOpensMark = {0xB8, 0x00, 0x3D, 0xBA, 0x10, 0x01, 0xCD, 0x21, 0xB0,
                                         0x00, 0x14, 0x00, 0xB4, 0x4C, 0xCD, 0x21, 'M',  'A',
                                         'R',  'C',  'A',  '.',  'T',  'X',  'T',  0};
// mov ax,4CFFh; int 21h.
const std::vector<uint8_t> kLevel255 = {0xB8, 0xFF, 0x4C, 0xCD, 0x21};
// mov ah,3Ch; xor cx,cx; mov dx,111h; int 21h (create NUEVO.TXT, carry set if refused);
// mov al,0; adc al,0; mov ah,4Ch; int 21h; then the name at 111h.
const std::vector<uint8_t> kMakesFile = {0xB4, 0x3C, 0x31, 0xC9, 0xBA, 0x11, 0x01, 0xCD, 0x21,
                                         0xB0, 0x00, 0x14, 0x00, 0xB4, 0x4C, 0xCD, 0x21, 'N',
                                         'U',  'E',  'V',  'O',  '.',  'T',  'X',  'T',  0};

TEST_F(DosboxRunner, HandsOverArgumentsAndTheCurrentDirectoryAndBringsBackTheErrorlevel) {
  for (const std::string& why : {need_dosbox(), need_display()})
    if (!why.empty()) GTEST_SKIP() << why;
  // Drive E:'s host directory has a blank in its name; the program a name in lower case.
  fs::path e = tmp.dir / "disco e", c = tmp.dir / "C";
  fs::create_directories(c / "TRABAJO");
  fs::create_directories(c / "OTRO");
  cdtest::write((c / "TRABAJO" / "MARCA.TXT").string(), "x");
  const ProgramCase cases[] = {
      {"tail with a %", kTailLength, {"uno", "50%"}, "E:\\PROG", 8},  // " uno 50%"
      {"no arguments", kTailLength, {}, "E:\\PROG", 0},
      {"current directory on another drive", kOpensMark, {}, "C:\\TRABAJO", 0},
      {"current directory without the file", kOpensMark, {}, "C:\\OTRO", 1},
      {"highest errorlevel", kLevel255, {}, "E:\\PROG", 255},
  };
  for (const ProgramCase& k : cases) {
    fs::remove_all(e);
    write_bytes(e / "Prog" / "prueba.com", k.com);
    std::string dir =
        k.zumbel_cwd[0] == 'C' ? (c / (k.zumbel_cwd + 3)).string() : (e / "Prog").string();
    auto r = run_in_x((e / "Prog" / "prueba.com").string(), k.args, dir, k.zumbel_cwd,
                      {{"ZUMBEL_DRIVE_E", e.string()}, {"ZUMBEL_DRIVE_C", c.string()}});
    EXPECT_EQ(r.status, k.errorlevel) << k.what << ": " << r.out << r.err;
  }
  EXPECT_TRUE(entries(tmpdir).empty());
}

TEST_F(DosboxRunner, ADriveZumbelKeepsReadOnlyRefusesWritesInDosboxToo) {
  for (const std::string& why : {need_dosbox(), need_display()})
    if (!why.empty()) GTEST_SKIP() << why;
  fs::path e = tmp.dir / "E", c = tmp.dir / "C";
  fs::create_directories(c);
  for (const char* read_only : {"E", ""}) {
    fs::remove_all(e);
    write_bytes(e / "PROG" / "NUEVO.COM", kMakesFile);
    std::map<std::string, std::string> vars = {{"ZUMBEL_DRIVE_E", e.string()},
                                               {"ZUMBEL_DRIVE_C", c.string()},
                                               {"ZUMBEL_READ_ONLY", read_only}};
    auto r = run_in_x((e / "PROG" / "NUEVO.COM").string(), {}, e / "PROG", "E:\\PROG", vars);
    const bool refused = *read_only != 0;
    EXPECT_EQ(r.status, refused ? 1 : 0) << read_only << ": " << r.out << r.err;
    EXPECT_EQ(fs::exists(e / "PROG" / "NUEVO.TXT"), !refused) << read_only;
  }
  EXPECT_TRUE(entries(tmpdir).empty());
}

// What cannot reach DOSBox as zumbel asks is refused with a line, before DOSBox starts.
struct RefusedCase {
  const char* what;
  std::string program;
  std::vector<std::string> args;
  const char* says;
};

TEST_F(DosboxRunner, RefusesWhatDosboxCannotBeGiven) {
  if (std::string why = need_dosbox(); !why.empty()) GTEST_SKIP() << why;
  fs::path e = tmp.dir / "E", elsewhere = tmp.dir / "fuera";
  write_bytes(e / "PROG" / "P.COM", kLevel255);
  write_bytes(e / "PROG" / "NOMBRELARGO.COM", kLevel255);
  write_bytes(elsewhere / "P.COM", kLevel255);
  const RefusedCase cases[] = {
      {"outside every drive", (elsewhere / "P.COM").string(), {}, "on no drive"},
      {"a redirection in an argument", (e / "PROG" / "P.COM").string(), {"a>b"}, "argument"},
      {"a pipe in an argument", (e / "PROG" / "P.COM").string(), {"a|b"}, "argument"},
      {"a name longer than DOS has", (e / "PROG" / "NOMBRELARGO.COM").string(), {}, "no DOS name"},
      {"no such program", (e / "PROG" / "NADA.COM").string(), {}, "no such program"},
      {"no program", "", {}, "usage"},
  };
  for (const RefusedCase& k : cases) {
    std::vector<std::string> args;
    if (!k.program.empty()) args.push_back(k.program);
    args.insert(args.end(), k.args.begin(), k.args.end());
    auto r = run(args, e / "PROG", {{"ZUMBEL_DRIVE_E", e.string()}, {"ZUMBEL_CWD", "E:\\PROG"}});
    EXPECT_EQ(r.status, 126) << k.what << ": " << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << k.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << k.what << ": " << r.err;
  }
  EXPECT_TRUE(entries(tmpdir).empty());
}

// DOSBox's window opens in the middle of zumbel's (ZUMBEL_WINDOW), through SDL's position hint;
// a hint of the user's own stays. A DOSBox of the test's own notes the hint it was given.
TEST_F(DosboxRunner, DosboxsWindowOpensInTheMiddleOfZumbels) {
  fs::path e = tmp.dir / "E", bin = tmp.dir / "bin";
  write_bytes(e / "P.COM", kLevel255);
  fs::create_directories(bin);
  cdtest::write(
      (bin / "dosbox").string(),
      "#!/bin/sh\n"
      "printf '%s\\n' \"${SDL_VIDEO_WINDOW_POS:-none}\" > \"$HOME/pos\"\n"
      "for a; do case $a in *'/dos\"') d=${a#*\\\"}; echo 0 > \"${d%\\\"}/NIVEL.TXT\" ;; esac; "
      "done\n");
  fs::permissions(bin / "dosbox", fs::perms::owner_all);
  struct Case {
    std::string window, own_hint;
    std::string pos;
  } cases[] = {
      {"203,24,960,720", "", "363,184"},  // 640 x 400 in the middle of 960 x 720
      {"0,0,640,480", "", "0,40"},
      {"-20,10,600,300", "", "0,0"},     // never off the screen's top left
      {"", "", "none"},                  // no window: DOSBox's own place
      {"1,2,3", "", "none"},             // not understood
      {"203,24,960,720", "5,5", "5,5"},  // the user's own
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> vars = {{"ZUMBEL_DRIVE_E", e.string()},
                                               {"ZUMBEL_CWD", "E:\\"},
                                               {"PATH", bin.string() + ":/usr/bin:/bin"}};
    if (!c.window.empty()) vars["ZUMBEL_WINDOW"] = c.window;
    if (!c.own_hint.empty()) vars["SDL_VIDEO_WINDOW_POS"] = c.own_hint;
    auto r = run({(e / "P.COM").string()}, e, vars);
    EXPECT_EQ(r.status, 0) << c.window << "\n" << r.err;
    EXPECT_EQ(cdtest::slurp((home / "pos").string()), c.pos + "\n") << c.window;
  }
}

TEST_F(DosboxRunner, SaysSoWhenDosboxIsNotInstalled) {
  fs::path e = tmp.dir / "E", nothing = tmp.dir / "vacio";
  write_bytes(e / "P.COM", kLevel255);
  fs::create_directories(nothing);
  // A PATH without DOSBox (nor anything else): the runner must tell before it needs a tool.
  auto r =
      run({(e / "P.COM").string()}, e,
          {{"ZUMBEL_DRIVE_E", e.string()}, {"ZUMBEL_CWD", "E:\\"}, {"PATH", nothing.string()}});
  EXPECT_EQ(r.status, 127) << r.err;
  EXPECT_NE(r.err.find("DOSBox is not installed"), std::string::npos) << r.err;
}

}  // namespace
