// The checks before power-on: C:'s directory (the default one made on use), the CD path looked at
// for the system's files in a directory or an image, and the warnings worded for the user.
#include "platform/machine/drive_checks.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/dos/isofs.h"

namespace pc {
namespace {

bool is_dir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// A name in dir, found without regard to case as the DOS drives find it.
bool holds(const std::string& dir, const char* name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    const char* a = e->d_name;
    const char* b = name;
    while (*a && *b &&
           std::toupper(static_cast<unsigned char>(*a)) ==
               std::toupper(static_cast<unsigned char>(*b)))
      ++a, ++b;
    if (!*a && !*b) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '/') {
      std::string part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  return is_dir(path);
}

std::string c_drive_dir(const MachineConfig& config, bool* made_on_use) {
  *made_on_use = false;
  std::string dir;
  for (const auto& [letter, host] : config.drives)
    if (std::toupper(static_cast<unsigned char>(letter)) == 'C') dir = host;
  if (dir.empty()) {
    dir = config.default_c_dir;
    *made_on_use = true;
  }
  return dir;
}

bool is_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name at the root of an image, found without regard to case.
bool image_holds(IsoImage& image, const char* name) {
  if (const auto* root = image.list(""))
    for (const IsoEntry& e : *root)
      if (::strcasecmp(e.name.c_str(), name) == 0) return true;
  return false;
}

}  // namespace

bool check_cd_path(const MachineConfig& config, std::string* error) {
  const std::string& cd = config.cd_dir;
  if (is_dir(cd)) return true;
  std::string why;
  if (is_file(cd) && IsoImage::open(cd, &why)) return true;
  if (error)
    *error = "the CD " + cd +
             (is_file(cd)  ? " is not an ISO 9660 image: " + why
              : exists(cd) ? " is neither a directory nor an ISO 9660 image"
                           : " does not exist") +
             " (--cd names the directory that holds the CD's files, or an image of the CD)";
  return false;
}

namespace {

bool holds_a_cd(const std::string& cd) { return holds(cd, "DATOS") || holds(cd, "ZUMBEL2.IMG"); }

// A path as a shell takes it: in single quotes when it holds more than letters, digits and /._-
std::string shell_word(const std::string& s) {
  for (char ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && !std::strchr("/._-+", ch)) {
      std::string q = "'";
      for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
      return q + "'";
    }
  return s;
}

std::string cd_warning(const std::string& cd) {
  std::string out;
  if (is_file(cd)) {
    auto image = IsoImage::open(cd, nullptr);
    if (image && !image_holds(*image, "DATOS") && !image_holds(*image, "ZUMBEL2.IMG"))
      out = "zumbel: warning: the image " + cd +
            " holds neither DATOS nor ZUMBEL2.IMG: it is not a CD of ours\n";
    return out;
  }
  if (!holds_a_cd(cd)) {
    out +=
        "zumbel: warning: " + cd + " holds neither DATOS nor ZUMBEL2.IMG: it is not a CD of ours";
    // Started from the source tree, where the demo CD is one command away.
    if (exists(cd + "/scripts/run-demo.sh"))
      out += "; scripts/run-demo.sh builds the demo CD and opens it";
    out += "\n";
  }
  return out;
}

}  // namespace

std::string outside_cd_note(const MachineConfig& config) {
  if (config.cd_given || config.demo_cd.empty() || !is_dir(config.cd_dir) ||
      holds_a_cd(config.cd_dir))
    return "";
  return "zumbel: no CD here; the demo CD opens with: zumbel --cd " + shell_word(config.demo_cd) +
         "\n";
}

std::string drive_warnings(const MachineConfig& config) {
  std::string out = cd_warning(config.cd_dir);
  bool made_on_use = false;
  std::string c = c_drive_dir(config, &made_on_use);
  if (c.empty()) {
    out +=
        "zumbel: warning: no C: drive (neither HOME nor XDG_DATA_HOME is set): the options "
        "will not be saved\n";
  } else if (exists(c) && !is_dir(c)) {
    out += "zumbel: warning: C: is " + c +
           ", which is not a directory: the options will not be saved\n";
  } else if (!exists(c) && !(made_on_use && make_dirs(c))) {
    out += "zumbel: warning: C: is " + c + ", which " +
           (made_on_use ? "cannot be made" : "does not exist") +
           ": the options will not be saved\n";
  } else if (::access(c.c_str(), W_OK) != 0) {
    out += "zumbel: warning: C: is " + c +
           ", which cannot be written: the options will not be saved\n";
  }
  return out;
}

}  // namespace pc
