// The CD's tree walked once for its manifest and copied beside the page; the program's files
// copied from the web build.
#include "tools/web_site.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "tools/atomic_file.h"

namespace fs = std::filesystem;

namespace cdtools {

// Lists a CD's tree into sorted entries, from which both the manifest and the copying are driven,
// so the two describe the same files. The site builder checks the program's files, walks the CD,
// and only then starts writing: first the CD's files, then the manifest, then the program's files.
// Failures are thrown as Error with the path concerned, and the counts gathered during the walk
// are returned as the report.
const char* const kWebProgramFiles[5] = {"index.html", "zumbel-page.js", "zumbel-audio.js",
                                         "zumbel.js", "zumbel.wasm"};

namespace {

struct Entry {
  std::string path;  // relative, '/'-separated
  bool dir = false;
  uint64_t size = 0;
  bool exec = false;
};

std::vector<Entry> walk(const fs::path& cd, WebSiteReport& r) {
  std::error_code ec;
  if (!fs::is_directory(cd, ec)) throw Error(cd.string() + ": not a directory");
  std::vector<Entry> out;
  fs::recursive_directory_iterator it(cd, fs::directory_options::none, ec), end;
  if (ec) throw Error(cd.string() + ": " + ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) throw Error(it->path().string() + ": " + ec.message());
    // symlink_status looks at the link itself; a plain status would report its target.
    const fs::file_status st = it->symlink_status(ec);
    Entry e;
    e.path = fs::relative(it->path(), cd).generic_string();
    if (fs::is_symlink(st)) {
      ++r.links_left_out;
      // A link to a directory must not be entered, since it may lead out of the CD.
      it.disable_recursion_pending();
      continue;
    }
    if (fs::is_directory(st)) {
      e.dir = true;
      ++r.dirs;
    } else if (fs::is_regular_file(st)) {
      e.size = fs::file_size(it->path(), ec);
      if (ec) throw Error(it->path().string() + ": " + ec.message());
      // The owner's bit alone decides.
      e.exec = (st.permissions() & fs::perms::owner_exec) != fs::perms::none;
      ++r.files;
      r.bytes += e.size;
    } else {
      // Devices, sockets and pipes are neither listed nor counted.
      continue;
    }
    out.push_back(e);
  }
  // Makes the manifest independent of the order the file system gives. A directory also sorts
  // before what it holds ("JUEGOS" before "JUEGOS/Damas"), so it exists by the time its files are
  // copied.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  return out;
}

std::string manifest_of(const std::vector<Entry>& entries) {
  // Explicit arrays, so that an empty list is written as [] and not as null.
  nlohmann::json dirs = nlohmann::json::array(), files = nlohmann::json::array();
  for (const Entry& e : entries) {
    if (e.dir)
      dirs.push_back(e.path);
    else
      files.push_back({{"p", e.path}, {"s", e.size}, {"x", e.exec ? 1 : 0}});
  }
  nlohmann::json m = {{"dirs", dirs}, {"files", files}};
  return m.dump(1) + "\n";
}

void copy_one(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) throw Error(from.string() + " -> " + to.string() + ": " + ec.message());
}

}  // namespace

std::string web_manifest(const std::string& cd, WebSiteReport* report) {
  WebSiteReport r;
  std::string m = manifest_of(walk(cd, r));
  if (report) *report = r;
  return m;
}

WebSiteReport make_web_site(const std::string& cd, const std::string& program_dir,
                            const std::string& out) {
  // Checked before anything is created, so a missing program file leaves no half-made site.
  for (const char* f : kWebProgramFiles)
    if (!fs::is_regular_file(fs::path(program_dir) / f))
      throw Error(program_dir + ": no " + f +
                  " (build the web preset: cmake --preset web && "
                  "cmake --build --preset web)");
  WebSiteReport r;
  // Walked before the output directory is made, so an Error from the walk comes before the first
  // write.
  const std::vector<Entry> entries = walk(cd, r);
  std::error_code ec;
  const fs::path site(out), cd_out = site / "cd";
  fs::create_directories(cd_out, ec);
  if (ec) throw Error(cd_out.string() + ": " + ec.message());
  for (const Entry& e : entries) {
    const fs::path to = cd_out / e.path;
    if (e.dir) {
      fs::create_directories(to, ec);
      if (ec) throw Error(to.string() + ": " + ec.message());
    } else {
      copy_one(fs::path(cd) / e.path, to);
    }
  }
  // Written after the CD's files, so a failed copy stops before a manifest is written for it.
  write_file_atomic((site / "manifest.json").string(), manifest_of(entries));
  for (const char* f : kWebProgramFiles) copy_one(fs::path(program_dir) / f, site / f);
  return r;
}

}  // namespace cdtools
