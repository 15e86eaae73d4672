// zumbel-cd: makes the files of a CD for zumbel.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/atomic_file.h"
#include "tools/catalog.h"
#include "tools/icon_sheet.h"
#include "tools/interrupt.h"
#include "tools/pcx.h"
#include "tools/png_io.h"
#include "tools/quantize.h"
#include "tools/scan.h"
#include "tools/sndbank.h"
#include "tools/wav.h"
#include "tools/web_site.h"

using namespace cdtools;

namespace {

// Runs one subcommand per call. The main function takes the command's name off the argument list
// and passes on the rest; the handler pulls its options out of that list, checks that the expected
// positional arguments remain, reads and converts its input, and writes the result. Failures
// travel as exceptions: Usage for a malformed command line ends with status 2, Error with 1, and
// Interrupted with a status of its own. Handlers convert in memory before writing a file, so a
// refused conversion leaves an existing output alone.
const char kUsage[] =
    "usage:\n"
    "  zumbel-cd catalog dump FILE.dat             catalog as JSON on standard output\n"
    "  zumbel-cd catalog build FILE.json -o FILE.dat\n"
    "  zumbel-cd pcx IN.png -o OUT.pcx [--colors 256|16] [--max-index N] [--zero-black]\n"
    "                                              --max-index 239 keeps a background off the\n"
    "                                              interface colours 240..255\n"
    "  zumbel-cd icons DIR -o ZUMBEL2.IMG          DIR: colores.txt, icono00..17.png,\n"
    "                                              raton1..4.png, adelante/atras/abajo/arriba.png\n"
    "  zumbel-cd icons --extract ZUMBEL2.IMG DIR   the sheet's pieces back as those files\n"
    "  zumbel-cd sndbank A.wav ... (19 files) -o ZUMBEL.SND\n"
    "  zumbel-cd sndbank --list ZUMBEL.SND\n"
    "  zumbel-cd scan SRC -o OUTDIR [--build] [--link] [--title TEXT] [--keywords FILE]\n"
    "                 [--data DIR] [--tools DIR] [--max-unpack BYTES] [--max-files N]\n"
    "                 [--jobs N]                   N threads (default: one per core); the\n"
    "                                              output is the same for any N\n"
    "                                              SRC: a directory of programs or an ISO 9660\n"
    "                                              image; OUTDIR gets CD_D01.json ... (one per\n"
    "                                              list and category) and imagenes/; --build\n"
    "                                              makes the whole CD in OUTDIR/cd. Nothing in\n"
    "                                              SRC is run; the report goes to standard error\n"
    "  zumbel-cd web CD -o SITE [--program DIR]    CD as a static web site: the page, the\n"
    "                                              program from DIR (the web preset's build,\n"
    "                                              default ../build-web beside zumbel-cd), CD/\n"
    "                                              as SITE/cd/ and SITE/manifest.json\n"
    "\n"
    "Catalog JSON: {\"Cabecera\": {...}, \"Programas\": [{\"Nombre\": ..., \"Typo\": {bits},\n"
    "\"Comentario\": [up to 32 lines], \"N_Img\", \"Dir_P\", \"Alt_Install\": {bits}, "
    "\"N_Install\",\n"
    "\"N_Exe\"}]}; texts in UTF-8. The header's Records is the number of records minus one and is\n"
    "only written out when a file says otherwise. Nothing is written when a build is refused.\n";

// Carries no data: throwing it from any depth makes main print the usage text to standard error
// and return 2.
struct Usage {};

// Takes "-o FILE" (and other options with a value) out of args.
std::string take_option(std::vector<std::string>& args, const std::string& name) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == name) {
      // An option given as the last argument has no value to take.
      if (i + 1 >= args.size()) throw Usage{};
      std::string v = args[i + 1];
      // Name and value both go, so what is left is positional and options may stand before or
      // after it: "-o X SRC" and "SRC -o X" leave the same list. A repeated option stays behind
      // and fails the caller's count check.
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return v;
    }
  // An absent option and one given an empty value look the same to the caller.
  return {};
}

// Takes a flag without a value out of args; true when it was there.
bool take_flag(std::vector<std::string>& args, const std::string& name) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == name) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

// The whole text must be a number: "16x" stops at the x and is refused. A negative value passes,
// so callers check the range themselves.
int to_int(const std::string& s) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end) throw Usage{};
  return static_cast<int>(v);
}

// A path without a slash is returned whole.
std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int catalog(std::vector<std::string> args) {
  std::string out = take_option(args, "-o");
  // dump writes to standard output and so refuses -o, while build requires it.
  if (args.size() == 2 && args[0] == "dump" && out.empty()) {
    std::string note;
    std::string text;
    try {
      text = catalog_to_json(read_file(args[1]), &note);
    } catch (const Error& e) {
      // The converter sees bytes, not a path, so the file's name is added to its message here.
      throw Error(args[1] + ": " + e.what());
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The note goes to standard error so that standard output holds nothing but the JSON.
    if (!note.empty()) std::fprintf(stderr, "zumbel-cd: %s: %s\n", args[1].c_str(), note.c_str());
    return 0;
  }
  if (args.size() == 2 && args[0] == "build" && !out.empty()) {
    std::string bytes;
    try {
      bytes = catalog_from_json(read_file(args[1]));
    } catch (const Error& e) {
      throw Error(args[1] + ": " + e.what());
    }
    write_file_atomic(out, bytes);
    return 0;
  }
  throw Usage{};
}

int pcx(std::vector<std::string> args) {
  std::string out = take_option(args, "-o");
  std::string colors = take_option(args, "--colors");
  std::string max_index = take_option(args, "--max-index");
  bool zero_black = take_flag(args, "--zero-black");
  if (args.size() != 1 || out.empty()) throw Usage{};
  int ncolors = colors.empty() ? 256 : to_int(colors);
  if (ncolors != 256 && ncolors != 16) throw Usage{};
  // The limit is the highest index allowed, not a count: 255 by default, or 15 with 16 colours.
  int limit = max_index.empty() ? ncolors - 1 : to_int(max_index);
  if (limit < 0 || limit >= ncolors)
    throw Error("--max-index must be 0.." + std::to_string(ncolors - 1));
  Indexed pic;
  if (zero_black) {
    // The interface draws its dark labels in colour 0: keep it black, the picture in 1..limit.
    if (limit < 1) throw Error("--zero-black needs --max-index 1 or more");
    // Asks for one colour fewer than usual, since index 0 is taken by black. With --max-index 239
    // the picture gets 239 colours at 0..238.
    pic = to_indexed(read_png(args[0]), limit);
    // Moves the pixels up to 1..limit to match the black inserted in front of the palette. The two
    // steps belong together: one without the other shifts every colour by one.
    for (uint8_t& p : pic.px) ++p;
    pic.palette.insert(pic.palette.begin(), Rgb{0, 0, 0});
  } else {
    // Indices 0..limit make limit + 1 colours.
    pic = to_indexed(read_png(args[0]), limit + 1);
  }
  write_file_atomic(out, ncolors == 256 ? encode_pcx256(pic) : encode_pcx16(pic));
  return 0;
}

int icons(std::vector<std::string> args) {
  // Extraction is tested first because it names its output as a plain argument, without -o.
  if (args.size() == 3 && args[0] == "--extract") {
    const Sheet sheet = decode_sheet(read_file(args[1]));
    // The pieces go into a directory of their own, made here as a shell's mkdir -p would.
    std::error_code ec;
    std::filesystem::create_directories(args[2], ec);
    if (ec) throw Error(args[2] + ": cannot create: " + ec.message());
    save_sheet_sources(sheet, args[2]);
    return 0;
  }
  std::string out = take_option(args, "-o");
  if (args.size() != 1 || out.empty()) throw Usage{};
  write_file_atomic(out, encode_sheet(load_sheet_sources(args[0])));
  return 0;
}

// Lists a bank, or builds one from WAV files in the order given, which sets their place in the
// bank. The number of files is not checked here; encode_bank refuses a wrong count.
int sndbank(std::vector<std::string> args) {
  if (args.size() == 2 && args[0] == "--list") {
    auto entries = decode_bank(read_file(args[1]));
    for (size_t n = 0; n < entries.size(); ++n) {
      const BankEntry& e = entries[n];
      std::printf("%2zu  %-12s  id %3d  pos %7u  len %6u  %5u Hz  %.3f s\n", n, e.name.c_str(),
                  e.id, e.pos, e.len, e.clip.rate,
                  static_cast<double>(e.clip.samples.size()) / e.clip.rate);
    }
    return 0;
  }
  std::string out = take_option(args, "-o");
  if (out.empty() || args.empty()) throw Usage{};
  std::vector<std::string> names;
  std::vector<Clip> clips;
  for (const std::string& path : args) {
    std::string name = base_name(path);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    names.push_back(name);
    clips.push_back(parse_wav(read_file(path), path));
  }
  // The bank is encoded before write_file_atomic is called, so a refused one creates no file.
  write_file_atomic(out, encode_bank(names, clips));
  return 0;
}

// Reads a count of at least 1 with an optional unit in powers of 1024: "64K" is 65536 and "512M"
// is 536870912. Other endings, such as "10KB", are refused.
long long to_count(const std::string& s) {
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || v < 1) throw Usage{};
  // 512M, 64K: the usual shorthand for sizes.
  std::string unit = end;
  if (unit == "K" || unit == "k")
    v <<= 10;
  else if (unit == "M" || unit == "m")
    v <<= 20;
  else if (unit == "G" || unit == "g")
    v <<= 30;
  else if (!unit.empty())
    throw Usage{};
  return v;
}

int scan(std::vector<std::string> args) {
  ScanOptions o;
  o.out = take_option(args, "-o");
  o.build = take_flag(args, "--build");
  o.link = take_flag(args, "--link");
  o.title = take_option(args, "--title");
  o.keywords = take_option(args, "--keywords");
  o.data_dir = take_option(args, "--data");
  o.tool_dir = take_option(args, "--tools");
  // The limits and the number of jobs are set only when given; otherwise the defaults in
  // ScanOptions stand.
  if (std::string v = take_option(args, "--max-unpack"); !v.empty())
    o.limits.max_bytes = static_cast<uint64_t>(to_count(v));
  if (std::string v = take_option(args, "--max-files"); !v.empty())
    o.limits.max_files = static_cast<uint64_t>(to_count(v));
  // Capped at 256 before the cast, so a huge count cannot overflow the int.
  if (std::string v = take_option(args, "--jobs"); !v.empty())
    o.jobs = static_cast<int>(std::min<int64_t>(to_count(v), 256));
  // Known options are gone by now, so an unknown or repeated one is still in the list and makes
  // the count wrong.
  if (args.size() != 1 || o.out.empty()) throw Usage{};
  o.src = args[0];
  // The scan's result becomes the exit status of the program.
  return run_scan(o);
}

int web(std::vector<std::string> args, const std::string& self) {
  const std::string out = take_option(args, "-o");
  std::string program = take_option(args, "--program");
  if (args.size() != 1 || out.empty()) throw Usage{};
  // Without --program, the build is looked for beside the directory that holds the executable:
  // /src/build/zumbel-cd leads to /src/build-web.
  if (program.empty()) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical(self, ec);
    // If the executable cannot be resolved, "." has an empty parent, so build-web is looked for in
    // the current directory.
    const std::filesystem::path here = ec ? std::filesystem::path(".") : exe.parent_path();
    program = (here.parent_path() / "build-web").string();
  }
  const WebSiteReport r = make_web_site(args[0], program, out);
  std::fprintf(stderr, "zumbel-cd: %s: %d directories, %d files, %llu bytes", out.c_str(), r.dirs,
               r.files, r.bytes);
  if (r.links_left_out) std::fprintf(stderr, " (%d links left out)", r.links_left_out);
  std::fputs("\n", stderr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.empty()) throw Usage{};
    std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "catalog") return catalog(args);
    if (cmd == "pcx") return pcx(args);
    if (cmd == "icons") return icons(args);
    if (cmd == "sndbank") return sndbank(args);
    if (cmd == "scan") return scan(args);
    // On Linux this link leads to the running executable even when it was started through PATH,
    // where argv[0] may be a bare name.
    if (cmd == "web") return web(args, "/proc/self/exe");
    if (cmd == "--help" || cmd == "help") {
      // Help that was asked for goes to standard output with status 0; the same text after a
      // mistake goes to standard error with 2.
      std::fputs(kUsage, stdout);
      return 0;
    }
    throw Usage{};
  } catch (const Usage&) {
    std::fputs(kUsage, stderr);
    return 2;
  } catch (const Error& e) {
    std::fprintf(stderr, "zumbel-cd: %s\n", e.what());
    return 1;
  } catch (const Interrupted&) {
    std::fputs("zumbel-cd: interrupted\n", stderr);
    return interrupted_status();  // as a shell reports a program a signal ended
  }
}
