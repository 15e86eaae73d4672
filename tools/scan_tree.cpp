// The walk over the source: each directory's files surveyed for a description, executables,
// installers and pictures, archives unpacked for what they hold, and a main executable chosen.
#include "tools/scan_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <utility>

#include "tools/atomic_file.h"
#include "tools/dos_names.h"
#include "tools/exe_header.h"
#include "tools/interrupt.h"
#include "tools/scan_listing.h"
#include "tools/scan_pool.h"
#include "tools/scan_text.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

constexpr size_t kNameField = 26;
constexpr size_t kDescriptionBytes = 64 * 1024;  // more of a description is never shown
constexpr int kMaxDepth = 24;

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
std::string ext_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : upper(name.substr(dot));
}
std::string stem_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
std::string join(const std::string& rel, const std::string& name) {
  return rel.empty() ? name : rel + "/" + name;
}

bool inside(const fs::path& p, const fs::path& root) {
  auto rit = root.begin();
  auto pit = p.begin();
  for (; rit != root.end(); ++rit, ++pit)
    if (pit == p.end() || *pit != *rit) return false;
  return true;
}

// Description files, most telling first.
int description_rank(const std::string& up) {
  static const char* const kNames[] = {"FILE_ID.DIZ", "DESC.SDI",  "README",     "README.TXT",
                                       "README.1ST",  "READ.ME",   "README.DOC", "LEEME",
                                       "LEEME.TXT",   "LEAME.TXT", "LEEME.1ST"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (up == kNames[i]) return static_cast<int>(i);
  return -1;
}
bool is_installer(const std::string& up_stem) {
  return up_stem == "INSTALL" || up_stem == "SETUP" || up_stem == "INSTALAR" ||
         up_stem == "INSTALA";
}
bool is_exe_ext(const std::string& e) { return e == ".EXE" || e == ".COM" || e == ".BAT"; }
bool is_picture_ext(const std::string& e) {
  return e == ".PCX" || e == ".GIF" || e == ".BMP" || e == ".PNG";
}

// What a directory's own items offer.
struct Survey {
  const Item* description = nullptr;
  int rank = 100;
  std::vector<const Item*> exes, installers, pictures;
  std::vector<const Item*> archives, zips, arjs;  // archives: of every kind
  std::vector<const Item*> dirs;
};

Survey survey(const std::vector<Item>& items) {
  Survey s;
  for (const Item& it : items) {
    if (it.dir) {
      s.dirs.push_back(&it);
      continue;
    }
    const std::string up = upper(it.name), e = ext_of(it.name);
    int r = description_rank(up);
    if (r >= 0 && r < s.rank) s.description = &it, s.rank = r;
    if (is_exe_ext(e))
      (is_installer(upper(stem_of(it.name))) ? s.installers : s.exes).push_back(&it);
    const ArchiveKind k = archive_kind_by_name(it.name);
    if (k != ArchiveKind::None) s.archives.push_back(&it);
    if (k == ArchiveKind::Zip) s.zips.push_back(&it);
    if (k == ArchiveKind::Arj) s.arjs.push_back(&it);
    if (is_picture_ext(e)) s.pictures.push_back(&it);
  }
  return s;
}

// The main executable: named like its directory, else the only one, else the largest (a .BAT
// only when there is nothing else).
const Item* main_exe(const Survey& s, const std::string& dir_name) {
  if (s.exes.empty()) return nullptr;
  const std::string want = upper(stem_of(dir_name));
  for (const Item* it : s.exes) {
    std::string st = upper(stem_of(it->name));
    if (st == want || st == dos_stem(DosNames().add(dir_name))) return it;
  }
  if (s.exes.size() == 1) return s.exes[0];
  const Item* best = nullptr;
  for (const Item* it : s.exes) {
    bool bat = ext_of(it->name) == ".BAT";
    bool best_bat = best && ext_of(best->name) == ".BAT";
    if (!best || (best_bat && !bat) || (bat == best_bat && it->size > best->size)) best = it;
  }
  return best;
}

// A text file's lines (UTF-8), at most `limit` bytes of it; false when it cannot be read.
bool text_lines(const Item& file, const std::string& rel, size_t limit,
                std::vector<std::string>& lines, ScanContext& ctx) {
  std::ifstream in(file.path, std::ios::binary);
  std::string bytes(std::min<uint64_t>(limit, file.size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad() || (!in && in.gcount() == 0 && file.size > 0)) {
    ctx.report->skipped.push_back({join(rel, file.name), "cannot be read"});
    return false;
  }
  bytes.resize(static_cast<size_t>(in.gcount()));
  Encoding enc = detect_encoding(bytes);
  if (enc == Encoding::Unknown)
    ctx.report->encodings.push_back({join(rel, file.name), "its printable ASCII kept"});
  lines = clean_lines(bytes, enc);
  return true;
}

// The name and comment from a description's lines; laid out a line at a time for a FILE_ID.DIZ,
// a DESC.SDI or a listing.
void describe_lines(Entry& e, const std::vector<std::string>& lines, bool keep_lines) {
  std::string first = first_name_line(lines);
  if (first.empty()) return;
  e.described = true;
  e.name = first;
  bool cut = false;
  e.comment = comment_of(lines, fit_name(first, kNameField, &cut), keep_lines);
}

void describe(Entry& e, const Item& desc, const std::string& rel, ScanContext& ctx) {
  std::vector<std::string> lines;
  if (!text_lines(desc, rel, kDescriptionBytes, lines, ctx)) return;
  const int rank = description_rank(upper(desc.name));
  // A README's first lines only: the rest is a manual.
  if (rank >= 2 && lines.size() > 48) lines.resize(48);
  describe_lines(e, lines, rank < 2);
}

// The listings of a directory's items, merged in their order.
Listing listings_of(const std::vector<Item>& items, const std::string& rel, ScanContext& ctx) {
  std::vector<std::pair<int, Listing>> found;
  for (const Item& it : items) {
    ListingKind kind;
    int rank;
    if (it.dir || !listing_kind_of(it.name, &kind, &rank)) continue;
    std::vector<std::string> lines;
    if (text_lines(it, rel, 4 << 20, lines, ctx))
      found.push_back({rank, parse_listing(kind, lines)});
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  Listing all;
  for (const auto& [rank, l] : found) merge_listing(all, l);
  return all;
}

const std::vector<std::string>* listed(const Listing& l, const std::string& name) {
  auto it = l.find(upper(name));
  return it == l.end() ? nullptr : &it->second;
}

std::string scratch(ScanContext& ctx) {
  fs::path p = ctx.temp / (ctx.scratch_prefix + "a" + std::to_string(++ctx.scratch_serial));
  fs::create_directories(p);
  return p.string();
}

// Unpacks an archive for its description and executables; reports it when it cannot be read.
// Returns the scratch directory that holds what it unpacked, empty when it could not.
std::string open_archive(const Item& a, const std::string& rel, ScanContext& ctx) {
  std::string dir = scratch(ctx);
  UnpackOptions options;
  const std::string where = join(rel, a.name);
  options.left_out = [&](const std::string& name, const std::string& what) {
    ctx.report->skipped.push_back(
        {where + "/" + name, what == "link" ? "a link in the archive (not made)"
                                            : "neither a file nor a directory (not made)"});
  };
  try {
    unpack_archive(a.path.string(), dir, ctx.limits, options);
  } catch (const Error& err) {
    ctx.report->archives.push_back({join(rel, a.name), err.what()});
    std::error_code ec;
    fs::remove_all(dir, ec);
    return "";
  }
  return dir;
}

struct Facts {
  const Item* desc = nullptr;
  const Item* exe = nullptr;
  const Item* installer = nullptr;
  fs::path picture;
  std::string picture_rel;
};

// Fills from one directory's survey whatever is not known yet.
void gather(Facts& f, const Survey& s, const std::string& dir_name, const std::string& rel) {
  if (!f.desc) f.desc = s.description;
  if (!f.exe) f.exe = main_exe(s, dir_name);
  if (!f.installer && !s.installers.empty()) f.installer = s.installers[0];
  if (f.picture.empty() && !s.pictures.empty()) {
    f.picture = s.pictures[0]->path;
    f.picture_rel = join(rel, s.pictures[0]->name);
  }
}

// What an archive and its directory kept a program's facts in: the scratch directories to
// remove, and the items listed there (alive until the program is taken).
struct Opened {
  std::vector<std::string> dirs;
  std::vector<std::vector<Item>> held;
};

// Gathers from an unpacked archive (down its lone top directories); an archive inside it is
// opened in turn when the facts are still missing, one level deep only.
void look_into(const std::string& dir, const std::string& where, const std::string& name, Facts& f,
               Opened& o, int nest, ScanContext& ctx) {
  o.dirs.push_back(dir);
  fs::path look = dir;
  for (int depth = 0; depth < 3; ++depth) {
    o.held.push_back(list_dir(look, where, ctx));
    Survey s = survey(o.held.back());
    gather(f, s, name, where);
    if (nest == 0 && s.exes.empty())
      for (const Item* inner : s.archives) {
        if (f.desc && f.exe) break;
        std::string d = open_archive(*inner, where, ctx);
        if (!d.empty()) look_into(d, join(where, inner->name), name, f, o, nest + 1, ctx);
      }
    if (s.dirs.size() == 1 && s.exes.empty() && !s.description)
      look = s.dirs[0]->path;
    else
      break;
  }
}

// Its description: its own FILE_ID.DIZ or DESC.SDI, else what its directory's listing says of it,
// else a README or LEEME.
void finish(Found& found, Facts& f, const std::string& source_name,
            const std::vector<std::string>* listing, ScanContext& ctx) {
  Entry& e = found.entry;
  const bool own = f.desc && description_rank(upper(f.desc->name)) < 2;
  if (own) describe(e, *f.desc, e.rel, ctx);
  if (!e.described && listing) describe_lines(e, *listing, true);
  if (!e.described && f.desc && !own) describe(e, *f.desc, e.rel, ctx);
  if (!e.described) {
    e.name = stem_of(source_name);
    ctx.report->undescribed.push_back(e.rel);
  }
  bool cut = false;
  std::string full = e.name;
  e.name = fit_name(e.name, kNameField, &cut);
  if (cut) ctx.report->names_cut.push_back({e.rel, "\"" + full + "\" -> \"" + e.name + "\""});
  const Item* kind_from = f.exe ? f.exe : f.installer;
  if (kind_from)
    e.windows =
        exe_kind_of_file(kind_from->path.string(), ext_of(kind_from->name)) == ExeKind::Windows;
  if (f.exe) e.n_exe = dos_stem(f.exe->dos);
  found.picture = f.picture;
  found.picture_rel = f.picture_rel;
  std::vector<std::string> dir_words;
  for (const auto& part : fs::path(e.rel)) {
    auto w = words_of(stem_of(part.string()));
    dir_words.insert(dir_words.end(), w.begin(), w.end());
  }
  std::string text = e.name;
  for (const std::string& l : e.comment) text += " " + l;
  e.category = ctx.table->classify(dir_words, words_of(text));
}

// A program found, and the scratch directories its facts lie in (removed once it is prepared).
using Emit = std::function<void(Found&, std::vector<std::string>&&)>;

// A directory that is a program, with everything under it.
void take_directory(const fs::path& dir, const std::string& rel, std::vector<Item> items,
                    const std::vector<std::string>* listing, ScanContext& ctx, const Emit& emit) {
  Found found;
  Entry& e = found.entry;
  e.rel = rel.empty() ? dir.filename().string() : rel;
  e.path = dir.string();
  const std::string name = fs::path(e.rel).filename().string();
  Survey s = survey(items);
  Facts f;
  gather(f, s, name, rel);
  e.runnable = f.exe != nullptr;
  if (f.installer) {
    e.method = InstallMethod::Own;
    e.n_install = dos_stem(f.installer->dos);
  } else if (s.exes.empty() && s.archives.size() == s.zips.size() && !s.zips.empty()) {
    e.method = InstallMethod::Zip;
  } else if (s.exes.empty() && s.archives.size() == s.arjs.size() && !s.arjs.empty()) {
    e.method = InstallMethod::Arj;
  }
  // A program packed in its directory: its archives tell what the directory does not.
  Opened opened;
  std::vector<std::vector<Item>>& held = opened.held;
  if (s.exes.empty()) {
    for (const Item* a : s.archives) {
      if (f.desc && f.exe) break;
      std::string dir_a = open_archive(*a, rel, ctx);
      if (!dir_a.empty()) look_into(dir_a, join(rel, a->name), name, f, opened, 0, ctx);
    }
  } else if (!f.desc && f.exe && ext_of(f.exe->name) == ".EXE" &&
             archive_kind_of_file(f.exe->path.string()) != ArchiveKind::None) {
    // A self-extractor: the archive after its stub describes the program.
    std::string dir_a = open_archive(*f.exe, rel, ctx);
    if (!dir_a.empty()) {
      Facts inner;
      look_into(dir_a, join(rel, f.exe->name), name, inner, opened, 0, ctx);
      f.desc = inner.desc;
      if (f.picture.empty()) f.picture = inner.picture, f.picture_rel = inner.picture_rel;
    }
  }
  // A screenshot kept in a subdirectory (SHOTS\, IMAGES\) serves too.
  if (f.picture.empty())
    for (const Item* d : s.dirs) {
      held.push_back(list_dir(d->path, join(rel, d->name), ctx));
      Survey sd = survey(held.back());
      if (!sd.pictures.empty()) {
        f.picture = sd.pictures[0]->path;
        f.picture_rel = join(join(rel, d->name), sd.pictures[0]->name);
        break;
      }
    }
  finish(found, f, name, listing, ctx);
  found.top = std::move(items);
  emit(found, std::move(opened.dirs));
}

// An archive standing alone: a program of its own, installed by unpacking it.
void take_archive(const Item& a, const std::string& rel, const std::vector<std::string>* listing,
                  ScanContext& ctx, const Emit& emit) {
  Found found;
  Entry& e = found.entry;
  e.rel = join(rel, a.name);
  e.path = a.path.string();
  e.lone_archive = true;
  // The catalog has install bits for ZIP and ARJ only: any other kind is copied as it is.
  const ArchiveKind kind = archive_kind_by_name(a.name);
  e.method = kind == ArchiveKind::Zip   ? InstallMethod::Zip
             : kind == ArchiveKind::Arj ? InstallMethod::Arj
                                        : InstallMethod::Xcopy;
  std::string dir = open_archive(a, rel, ctx);
  if (dir.empty()) return;  // reported: nothing to say about it
  Facts f;
  Opened opened;
  look_into(dir, e.rel, a.name, f, opened, 0, ctx);
  finish(found, f, a.name, listing, ctx);
  emit(found, std::move(opened.dirs));
}

}  // namespace

void add_problems(Report& to, const Report& from) {
  auto add = [](Problems& a, const Problems& b) { a.insert(a.end(), b.begin(), b.end()); };
  to.undescribed.insert(to.undescribed.end(), from.undescribed.begin(), from.undescribed.end());
  add(to.names_cut, from.names_cut);
  add(to.archives, from.archives);
  add(to.skipped, from.skipped);
  add(to.renamed, from.renamed);
  add(to.encodings, from.encodings);
  add(to.pictures, from.pictures);
}

namespace {

// The walk hands each program's work to the pool, and takes the programs in the walk's order.
struct Walker {
  ScanPool pool;
  const std::function<void(Found&)>& prepare;
  const std::function<void(Found&)>& take;
  int serial = 0;
};

struct Task {
  ScanContext ctx;
  Report report;
  std::vector<Found> out;
};

void spawn(Walker& w, ScanContext& ctx, std::function<void(ScanContext&, const Emit&)> run) {
  auto task = std::make_shared<Task>();
  task->ctx = ctx;
  task->ctx.report = &task->report;
  // Spread over many directories: the workers' scratch directories come and go by thousands, and
  // a directory takes one new or removed name at a time.
  ++w.serial;
  task->ctx.scratch_prefix =
      "s" + std::to_string(w.serial % 64) + "/t" + std::to_string(w.serial) + "-";
  task->ctx.scratch_serial = 0;
  Report* main_report = ctx.report;
  w.pool.submit(
      [task, run = std::move(run), &w] {
        stop_if_interrupted();
        run(task->ctx, [&task, &w](Found& f, std::vector<std::string>&& dirs) {
          w.prepare(f);
          // What an archive held is not needed once its facts are out: the scratch directory
          // stays small however many programs wait to be taken.
          for (const std::string& d : dirs) {
            std::error_code ec;
            fs::remove_all(d, ec);
          }
          task->out.push_back(std::move(f));
        });
      },
      [task, main_report, &w] {
        add_problems(*main_report, task->report);
        for (Found& found : task->out) w.take(found);
      });
}

void walk(const fs::path& dir, const std::string& rel, int depth,
          const std::vector<std::string>* listing, ScanContext& ctx, Walker& w) {
  if (depth > kMaxDepth) {
    ctx.report->skipped.push_back({rel, "directories nested too deep"});
    return;
  }
  ++ctx.report->directories;
  std::vector<Item> items = list_dir(dir, rel, ctx);
  Survey s = survey(items);
  bool program = !s.exes.empty() || !s.installers.empty() || (s.description && !s.archives.empty());
  if (program) {
    for (const Item& it : items) ctx.report->files += !it.dir;
    auto held = std::make_shared<std::vector<Item>>(std::move(items));
    auto said = listing ? std::make_shared<std::vector<std::string>>(*listing) : nullptr;
    spawn(w, ctx, [dir, rel, held, said](ScanContext& c, const Emit& emit) {
      take_directory(dir, rel, std::move(*held), said.get(), c, emit);
    });
    return;
  }
  const Listing here = listings_of(items, rel, ctx);
  for (const Item& it : items) {
    if (it.dir) continue;
    ++ctx.report->files;
    if (archive_kind_by_name(it.name) != ArchiveKind::None) {
      const std::vector<std::string>* l = listed(here, it.name);
      auto said = l ? std::make_shared<std::vector<std::string>>(*l) : nullptr;
      spawn(w, ctx, [it, rel, said](ScanContext& c, const Emit& emit) {
        take_archive(it, rel, said.get(), c, emit);
      });
    }
  }
  for (const Item& it : items)
    if (it.dir) walk(it.path, join(rel, it.name), depth + 1, listed(here, it.name), ctx, w);
}

}  // namespace

std::vector<Item> list_dir(const fs::path& dir, const std::string& rel, ScanContext& ctx) {
  std::vector<Item> items;
  // Looked at through the directory's descriptor: a walk over tens of thousands of directories
  // spends its time here, and a name looked up in its directory is far cheaper than a whole path.
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    ctx.report->skipped.push_back(
        {rel.empty() ? "." : rel, "cannot be read: " + std::generic_category().message(errno)});
    return items;
  }
  const int fd = ::dirfd(d);
  while (const dirent* de = ::readdir(d)) {
    const std::string name = de->d_name;
    if (name == "." || name == "..") continue;
    const fs::path p = dir / name;
    const std::string where = join(rel, name);
    Item item;
    item.name = name;
    item.path = p;
    struct stat st {};
    bool is_dir = de->d_type == DT_DIR;
    if (!is_dir) {
      if (::fstatat(fd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      is_dir = S_ISDIR(st.st_mode);
    }
    if (!is_dir && S_ISLNK(st.st_mode)) {
      std::error_code ec;
      fs::path target = fs::canonical(p, ec);
      if (ec) {
        ctx.report->skipped.push_back({where, "symbolic link to nothing"});
        continue;
      }
      // Links are followed only to files inside the source (or, for what an archive or image
      // held, inside the scratch directory); a link to a directory could loop.
      bool ok = inside(target, ctx.root) ||
                (!ctx.temp.empty() && inside(dir, ctx.temp) && inside(target, ctx.temp));
      if (!ok) {
        ctx.report->skipped.push_back({where, "symbolic link leaving the source (not followed)"});
        continue;
      }
      if (::stat(target.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        ctx.report->skipped.push_back({where, "symbolic link to a directory (not followed)"});
        continue;
      }
      item.path = target;
      if (S_ISREG(st.st_mode) && ::access(target.c_str(), R_OK) != 0) {
        ctx.report->skipped.push_back({where, "cannot be read"});
        continue;
      }
    } else if (S_ISREG(st.st_mode) && ::faccessat(fd, de->d_name, R_OK, 0) != 0) {
      ctx.report->skipped.push_back({where, "cannot be read"});
      continue;
    }
    if (is_dir) {
      std::error_code ec;
      if (!ctx.skip.empty() && fs::weakly_canonical(p, ec) == ctx.skip) continue;
      item.dir = true;
    } else if (S_ISREG(st.st_mode)) {
      item.size = static_cast<uint64_t>(st.st_size);
    } else {
      ctx.report->skipped.push_back({where, "not a file or directory"});
      continue;
    }
    items.push_back(std::move(item));
  }
  ::closedir(d);
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.name < b.name; });
  DosNames names;
  for (Item& i : items) i.dos = names.add(i.name);
  return items;
}

void walk_source(ScanContext& ctx, int jobs, const std::function<void(Found&)>& prepare,
                 const std::function<void(Found&)>& take) {
  Walker w{ScanPool(scan_jobs(jobs)), prepare, take};
  walk(ctx.root, "", 0, nullptr, ctx, w);
  w.pool.finish();
}

}  // namespace cdtools
