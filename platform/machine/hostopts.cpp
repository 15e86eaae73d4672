// The host options read: each "--" option checked and stored in the machine's configuration,
// taken out of the arguments, and the usage text that lists them.
#include "platform/machine/hostopts.h"

#include <cctype>
#include <cstdlib>

#include "platform/posix/process.h"

namespace pc {
namespace {

// Accepts plain digits only, so signs, blanks and an empty string are refused. The limit of nine
// digits keeps the value at 999999999 or less, so std::stoul cannot throw and the cast loses
// nothing. On failure out is left as it was.
bool parse_unsigned(const std::string& s, unsigned& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = static_cast<unsigned>(std::stoul(s));
  return true;
}

// A window scale: a whole number, a decimal fraction (1.5) or a ratio (3/2), from 1 to 8.
bool parse_scale(const std::string& s, double& out) {
  const auto slash = s.find('/');
  // Reads one side of the ratio, or the whole text when there is no slash. The characters are
  // checked before strtod sees them, as strtod alone would also take signs, exponents and trailing
  // text. ".5" and "1." are refused, "1.5" passes.
  auto number = [](const std::string& t, double& v) {
    if (t.empty() || t.size() > 9 || t.front() == '.' || t.back() == '.') return false;
    int dots = 0;
    for (char c : t) {
      if (c == '.')
        ++dots;
      else if (!std::isdigit(static_cast<unsigned char>(c)))
        return false;
    }
    if (dots > 1) return false;
    v = std::strtod(t.c_str(), nullptr);
    return true;
  };
  double a = 0, b = 1;
  // Without a slash, substr(0, npos) is the whole string and b stays 1, so a plain number takes
  // the same path as a ratio.
  if (!number(s.substr(0, slash), a)) return false;
  // "3/" fails because its second half is empty, and "3/0" is stopped here before the division
  // below.
  if (slash != std::string::npos && (!number(s.substr(slash + 1), b) || b == 0)) return false;
  // The limits apply to the quotient, not to its parts: "3/2" gives 1.5 and passes, "1/2" gives
  // 0.5 and "17/2" gives 8.5, both refused.
  if (a / b < 1 || a / b > 8) return false;
  out = a / b;
  return true;
}

bool is_letter(const std::string& s) {
  return s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0]));
}

// Only joins the two texts: ".." and links stay as written, and nothing is looked up on the disk.
// An empty path stays empty instead of turning into cwd.
std::string absolute(const std::string& dir, const std::string& cwd) {
  if (dir.empty() || dir[0] == '/') return dir;
  return cwd + "/" + dir;
}

}  // namespace

// The defaults named in this text are typed by hand, not read from MachineConfig, so a changed
// default or a new option has to be entered here as well.
std::string host_usage() {
  return "usage: zumbel [host options] [--] [program arguments]\n"
         "\n"
         "Host options:\n"
         "  --cd DIR            host directory that is the root of the CD drive (default: .)\n"
         "  --cd FILE.iso       an ISO 9660 image of the disc as the CD drive, read-only\n"
         "  --cd-drive L        letter of the CD drive, the current drive at start (default: E)\n"
         "  --drive L=DIR       map another drive letter to a host directory (repeatable);\n"
         "                      C: defaults to ${XDG_DATA_HOME:-~/.local/share}/zumbel/C\n"
         "  --headless          no window and no sound card; virtual time; input from --script\n"
         "  --script FILE       input script (also usable with a window)\n"
         "  --audio-out DIR     write every playback as DIR/0001.wav, 0002.wav, ...\n"
         "  --printer FILE      printer output appended to FILE; '|CMD' pipes it to CMD;\n"
         "                      as text: UTF-8, a line feed ending each line, form feeds\n"
         "  --printer-raw       the printer's bytes as the PC sends them (code page 850,\n"
         "                      lines ending in LF CR), for a printer that takes them so\n"
         "  --dos-runner CMD    command that runs DOS .COM/.EXE children, given the program's\n"
         "                      host path and arguments (default: dosbox-runner when DOSBox\n"
         "                      is installed; '' for none)\n"
         "  --win-runner CMD    command that runs Windows children (default: wine when\n"
         "                      installed, else the DOS runner)\n"
         "  --dos-path P        the DOS PATH, DOS directories separated by ';' (default: Z:\\,\n"
         "                      the drive of zumbel's install tools XCOPY, ARJ and PKUNZIP)\n"
         "  --xms-kb N          extended memory of the XMS driver in KB; 0 = no driver (16384)\n"
         "  --sound-card sb|none|lpt  a Sound Blaster at 220h (sb), none (the speaker is used),\n"
         "                      or the 8-bit DAC on the parallel port LPT1 (lpt)\n"
         "  --speak             speak in Spanish what the screen shows (the list row, the\n"
         "                      program's name and comment, messages, dialog titles)\n"
         "  --speak-cmd CMD     the speech command, given each text on its standard input\n"
         "                      (words split at blanks, no shell; implies --speak;\n"
         "                      default: espeak-ng -v es)\n"
         "  --no-mouse          no mouse driver\n"
         "  --scale N           window size as a multiple of 640 x 480, 1 to 8, fractions\n"
         "                      too (1.5 or 3/2; default: the largest up to 2 that fits\n"
         "                      the screen, 1.5 on a 1366 x 768 one)\n"
         "  --fullscreen        full-screen window\n"
         "  --renderer auto|software|gpu  how the window draws: SDL's software renderer,\n"
         "                      or its GPU one (auto: software where the display has no\n"
         "                      direct rendering, as under Xvfb or VNC)\n"
         "  --help, --version   this text, or the version, then exit\n"
         "\n"
         "  --                  ends the host options; the rest goes to the program\n"
         "\n"
         "Program arguments: -0 .. -9 the CD's background picture 0 to 9 (zumbel00.PCX ...\n"
         "zumbel09.PCX; without one, a picture from 0 to 8 at random), -N:FILE a picture file\n"
         "of the CD, -NO_SND no sound effects, -NO_XMS no extended memory (no picture viewer).\n"
         "\n"
         "Keys in the window: Alt+D / Alt+W the DOS or Windows list, the arrows and Alt+1 the\n"
         "category, Alt+F1 ... Alt+F10 a row of the list (also Ctrl+1 ... Ctrl+9, Ctrl+0, for\n"
         "desktops that keep Alt+F keys for themselves), the mouse wheel the list (over it) or\n"
         "the comment (over the panel), Alt+S leaves.\n"
         "\n"
         "Game controller in the window: left stick the pointer; right stick hops the pointer\n"
         "to the next button of the screen that way (every hot key is a button: hop, then A);\n"
         "A / Y left / right click; B or Back Esc; X or Start Enter; D-pad the arrows (list,\n"
         "category); LB / RB Page Up / Page Down (comment); LT / RT Home / End (list pages).\n";
}

// Goes through the arguments once, left to right, and stops at the first error or request for help
// or version; "--help --bogus" therefore shows the help, while "--bogus --help" is an error. A
// repeated option replaces its earlier value, except --drive, which adds an entry. Paths are
// stored without checking that they exist.
HostCommand parse_host_options(const std::vector<std::string>& argv, const std::string& cwd,
                               const std::string& env_home, const std::string& env_xdg) {
  HostCommand cmd;
  MachineConfig& c = cmd.config;
  c.start_dir = cwd;
  c.cd_dir = cwd;
  // XDG_DATA_HOME wins over HOME: with only HOME=/home/u, C: becomes
  // /home/u/.local/share/zumbel/C. With neither set the directory stays empty, which
  // drive_warnings reports.
  std::string data =
      !env_xdg.empty() ? env_xdg : (env_home.empty() ? "" : env_home + "/.local/share");
  c.default_c_dir = data.empty() ? "" : data + "/zumbel/C";

  // Returns a copy of cmd as filled so far, so a caller must look at action before using config.
  auto fail = [&](const std::string& why) {
    cmd.action = HostCommand::Error;
    cmd.error = why;
    return cmd;
  };

  // The program's argv[0] is present even when argv is empty, so dos_main gets a count of at least
  // 1.
  cmd.program_args.push_back(argv.empty() ? "zumbel" : argv[0]);
  bool options_ended = false;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // A lone "--" ends the host options: what follows is the program's, even "--help".
    if (!options_ended && a == "--") {
      // From here on each argument goes to the program unchanged, a second "--" included.
      options_ended = true;
      continue;
    }
    // "-h" is help as users expect; the program has no argument of that name.
    if (!options_ended && a == "-h") {
      cmd.action = HostCommand::Help;
      return cmd;
    }
    // Single-dash arguments such as -0 and plain words belong to the program, and may stand
    // between host options; their order is kept.
    if (options_ended || a.rfind("--", 0) != 0) {
      cmd.program_args.push_back(a);
      continue;
    }
    std::string name = a, value;
    bool inline_value = false;
    // The split is at the first '=', so "--cd=/a=b" gives the value "/a=b". --drive is left out
    // because its own value holds an '='; it takes L=DIR from the next argument.
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--drive", 0) != 0) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inline_value = true;
    }
    // An option with a value must be listed here as well as in the chain below; if it were missing
    // here, its value would stay empty and the next argument would be read on its own.
    static const char* const kWithValue[] = {
        "--cd",      "--cd-drive",   "--drive",      "--script",  "--audio-out",
        "--printer", "--dos-runner", "--win-runner", "--xms-kb",  "--sound-card",
        "--scale",   "--dos-path",   "--speak-cmd",  "--renderer"};
    bool takes_value = false;
    for (const char* k : kWithValue)
      if (name == k) takes_value = true;
    if (takes_value && !inline_value) {
      // The next argument is taken whatever it looks like, even "--" or another option. An inline
      // value counts even when empty, so "--dos-runner=" means an empty command, not a missing
      // one.
      if (i + 1 >= argv.size()) return fail(name + " needs a value");
      value = argv[++i];
    }

    if (name == "--help") {
      cmd.action = HostCommand::Help;
      return cmd;
    }
    if (name == "--version") {
      cmd.action = HostCommand::Version;
      return cmd;
    }
    if (name == "--cd") {
      c.cd_dir = absolute(value, cwd);
      // Tells a chosen CD from the default of cwd; outside_cd_note stays silent when it is set.
      c.cd_given = true;
    } else if (name == "--cd-drive") {
      if (!is_letter(value)) return fail("--cd-drive takes a drive letter");
      c.cd_drive = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
    } else if (name == "--drive") {
      auto eq = value.find('=');
      // The '=' must be the second character: "D=/games" passes, while "D=" is too short and
      // "DD=/games" has it at index 2. A text without '=' gives npos and fails the same test.
      if (eq != 1 || !is_letter(value.substr(0, 1)) || value.size() < 3)
        return fail("--drive takes L=DIR");
      // Entries are appended without looking for the same letter; for C:, c_drive_dir in
      // drive_checks.cpp lets the last one count.
      c.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))),
                            absolute(value.substr(2), cwd));
    } else if (name == "--headless")
      c.headless = true;
    else if (name == "--script")
      c.script = absolute(value, cwd);
    else if (name == "--audio-out")
      c.audio_out = absolute(value, cwd);
    else if (name == "--printer")
      c.printer = value.rfind('|', 0) == 0 ? value : absolute(value, cwd);
    else if (name == "--printer-raw")
      c.printer_raw = true;
    else if (name == "--dos-runner") {
      c.dos_runner = value;
      // The flag, not the text, marks the choice: an empty command means no runner, and without
      // the flag pick_runners would fill one in.
      c.dos_runner_given = true;
    } else if (name == "--win-runner") {
      c.win_runner = value;
      c.win_runner_given = true;
    } else if (name == "--dos-path") {
      // The length counts bytes of the argument as typed: 127 pass, 128 do not.
      if (value.size() >= 128) return fail("--dos-path is longer than DOS allows (127)");
      c.dos_path = value;
    } else if (name == "--xms-kb") {
      unsigned kb = 0;
      // The order matters, as kb holds the parsed number only once parse_unsigned has succeeded. 0
      // passes and stands for no driver.
      if (!parse_unsigned(value, kb) || kb > 65535)
        return fail("--xms-kb takes a number of KB up to 65535");
      c.xms_kb = kb;
    } else if (name == "--sound-card") {
      if (value != "sb" && value != "none" && value != "lpt")
        return fail("--sound-card takes sb, none or lpt");
      // Both flags are set each time, so "none" clears the two and a later --sound-card fully
      // replaces an earlier one.
      c.sound_blaster = value == "sb";
      c.parallel_dac = value == "lpt";
    } else if (name == "--speak")
      c.speak = true;
    else if (name == "--speak-cmd") {
      // A value of blanks alone gives no words and is refused. The text is stored whole, not as
      // the split words.
      if (host_words(value).empty()) return fail("--speak-cmd names no command");
      c.speak_cmd = value;
      c.speak = true;
    } else if (name == "--no-mouse")
      c.mouse = false;
    else if (name == "--scale") {
      if (!parse_scale(value, c.scale))
        return fail("--scale takes 1 to 8, fractions too (1.5 or 3/2)");
    } else if (name == "--fullscreen")
      c.fullscreen = true;
    else if (name == "--renderer") {
      // Misspellings have to be caught here, because choose_backend treats any text other than
      // "software" and "gpu" as auto.
      if (value != "auto" && value != "software" && value != "gpu")
        return fail("--renderer takes auto, software or gpu");
      c.renderer = value;
    } else
      return fail("unknown option " + name);
  }
  // Done after the loop so that --dos-runner and --win-runner may come in either order.
  // win_runner_given stays false, so pick_runners can still put wine in its place.
  if (!c.win_runner_given) c.win_runner = c.dos_runner;
  return cmd;
}

}  // namespace pc
