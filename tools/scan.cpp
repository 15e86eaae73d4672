// The scan's run: the source opened (a tree, or an image unpacked first), its programs found
// across the cores, the catalogs written sorted by name, and with --build the CD made.
#include "tools/scan.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "tools/atomic_file.h"
#include "tools/catalog.h"
#include "tools/dos_names.h"
#include "tools/interrupt.h"
#include "tools/iso_image.h"
#include "tools/picture_in.h"
#include "tools/scan_cd.h"
#include "tools/scan_pool.h"
#include "tools/scan_text.h"
#include "tools/scan_tree.h"

namespace cdtools {
namespace fs = std::filesystem;

namespace {

// The scratch directory, gone however the scan ends.
struct Scratch {
  fs::path dir;
  Scratch() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/zumbel-scan-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw Error("cannot make a scratch directory in " + tmpl);
    dir = fs::canonical(tmpl);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// About how many programs the walk will find: directories holding an executable (not looked
// into further) and archives elsewhere. Only for the progress line.
int estimate_entries(const fs::path& dir, int depth) {
  int n = 0;
  bool program = false;
  std::vector<fs::path> dirs;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      dirs.push_back(it->path());
      continue;
    }
    std::string e = it->path().extension().string();
    for (char& c : e) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e == ".EXE" || e == ".COM" || e == ".BAT") program = true;
    if (archive_kind_by_name(e) != ArchiveKind::None) ++n;
  }
  if (program) return 1;
  if (depth < 24)
    for (const fs::path& d : dirs) n += estimate_entries(d, depth + 1);
  return n;
}

// The progress line: on a terminal only, at most ten times a second: entries done of about how
// many, the rate, and the time left.
class Progress {
 public:
  Progress(bool on, const fs::path& root) : on_(on && ::isatty(2)) {
    if (on_) total_ = estimate_entries(root, 0);
    start_ = std::chrono::steady_clock::now();
  }
  void tick(const Report& r) {
    if (!on_) return;
    auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(100);
    const double secs = std::chrono::duration<double>(now - start_).count();
    const double rate = secs > 0 ? r.entries / secs : 0;
    const int total = std::max(total_, r.entries);
    std::fprintf(stderr, "\rscanning: %d of %d entries, %.0f/s, %.0f s left \033[K", r.entries,
                 total, rate, rate > 0 ? (total - r.entries) / rate : 0.0);
    shown_ = true;
  }
  void done() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  bool on_;
  bool shown_ = false;
  int total_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_{};
};

using ojson = nlohmann::ordered_json;

// A catalog's records kept on disk as they come (their JSON text in a scratch file, only the
// names and places in memory), then sorted by name and written out a record at a time: memory
// stays small however many programs a catalog holds.
class CatalogSpool {
 public:
  int category = 0;
  CatalogSpool() = default;
  CatalogSpool(const CatalogSpool&) = delete;
  CatalogSpool& operator=(const CatalogSpool&) = delete;
  ~CatalogSpool() {
    if (f_) std::fclose(f_);
  }
  void open(const fs::path& file, int cat) {
    category = cat;
    f_ = std::fopen(file.c_str(), "w+b");
    if (!f_) throw Error(file.string() + ": cannot create");
  }
  void add(const std::string& name, const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), f_) != text.size())
      throw Error("cannot write the scratch directory (disk full?)");
    keys_.push_back({name, end_, static_cast<uint32_t>(text.size())});
    end_ += text.size();
  }
  // The JSON document (the header's text as given, the records four blanks in, as dump(2) lays
  // out a whole document) and, when dat is not empty, the binary catalog.
  void write(const std::string& json_path, const std::string& dat_path, const std::string& cab) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.name < b.name; });
    AtomicOut json(json_path), dat(dat_path);
    std::string head = "{\n  \"Cabecera\": " + indent(cab, 2) + ",\n  \"Programas\": [";
    json.put(head);
    if (!dat_path.empty()) dat.put(catalog_header_from_json(cab, keys_.size()));
    std::string text;
    for (size_t i = 0; i < keys_.size(); ++i) {
      text.resize(keys_[i].size);
      if (std::fseek(f_, static_cast<long>(keys_[i].at), SEEK_SET) != 0 ||
          std::fread(text.data(), 1, text.size(), f_) != text.size())
        throw Error("cannot read the scratch directory back");
      json.put((i ? ",\n    " : "\n    ") + indent(text, 4));
      if (!dat_path.empty()) dat.put(catalog_record_from_json(text, i + 1));
    }
    json.put("\n  ]\n}\n");
    json.commit();
    if (!dat_path.empty()) dat.commit();
  }

 private:
  struct Key {
    std::string name;
    uint64_t at;
    uint32_t size;
  };
  // A file written under a temporary name and renamed when whole.
  struct AtomicOut {
    std::string path;
    std::FILE* f = nullptr;
    explicit AtomicOut(const std::string& p) : path(p) {
      if (p.empty()) return;
      f = std::fopen((p + ".tmp").c_str(), "wb");
      if (!f) throw Error(p + ": cannot write");
    }
    ~AtomicOut() {
      if (f) std::fclose(f), std::remove((path + ".tmp").c_str());
    }
    void put(const std::string& bytes) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw Error(path + ": cannot write (disk full?)");
    }
    void commit() {
      bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
      ok = std::fclose(f) == 0 && ok;
      f = nullptr;
      if (!ok || std::rename((path + ".tmp").c_str(), path.c_str()) != 0)
        throw Error(path + ": cannot write");
    }
  };
  static std::string indent(const std::string& text, size_t blanks) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
      out += c;
      if (c == '\n') out.append(blanks, ' ');
    }
    return out;
  }
  std::FILE* f_ = nullptr;
  uint64_t end_ = 0;
  std::vector<Key> keys_;
};

ojson record(const Entry& e) {
  ojson j;
  j["Nombre"] = e.name;
  j["Typo"] = {{"T_Dibujo", !e.n_img.empty()},
               {"DOS_WINDOWS", e.windows},
               {"Install", true},
               {"Ejecutable", e.runnable},
               {"Tipo_de_Programa", e.category}};
  j["Comentario"] = e.comment;
  j["N_Img"] = e.n_img;
  j["Dir_P"] = "E:\\" + e.cd_dir;
  j["Alt_Install"] = {{"Usar_VGA_COPY", false},
                      {"Usar_ARJ", e.method == InstallMethod::Arj},
                      {"Usar_ZIP", e.method == InstallMethod::Zip},
                      {"Usar_LHA", false},
                      {"Usar_XCopy", e.method == InstallMethod::Xcopy},
                      {"Usar_Install_P", e.method == InstallMethod::Own},
                      {"Manual_Automatico", false}};
  j["N_Install"] = e.n_install;
  j["N_Exe"] = e.n_exe;
  return j;
}

// The threads that make the CD's files: the file system takes new names from a few threads at
// once, and more only spin on its locks (at 50,000 programs, 15 threads spent half again as
// much system time as 4, in the same wall time).
constexpr int kPlacers = 4;

// A program's placing on the CD once it is named: its picture written, its files copied and
// its record made, on a worker; what it reports kept with it until it is taken in order.
struct Placing {
  Found found;
  ScanContext ctx;  // its report is this one's
  Report report;
  std::string text;  // the record, as dump(2) lays it out

  void place(const ScanOptions& opts, const fs::path& cd, const fs::path& pictures) {
    stop_if_interrupted();
    Entry& e = found.entry;
    if (!e.n_img.empty()) {
      try {
        write_file_atomic((pictures / (e.n_img + ".pcx")).string(), found.pcx);
      } catch (const Error& err) {
        report.pictures.push_back({found.picture_rel, err.what()});
        e.n_img.clear();
      }
    }
    std::string().swap(found.pcx);
    if (opts.build) copy_program(found, cd, opts.link, ctx);
    std::vector<Item>().swap(found.top);
    text = record(e).dump(2);
  }
};

// A CD path ("WIN\\JUEGOS") as a host path.
fs::path on_host(const std::string& dos_path) {
  std::string p = dos_path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

std::string catalog_name(bool windows, int category) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "CD_%c%02d", windows ? 'W' : 'D', category);
  return buf;
}

// The heading's 69 characters of code page 850: the title as far as it fits.
std::string heading(const std::string& title, int category) {
  bool cut = false;
  return fit_name(title + " - " + category_name(category), 69, &cut);
}

std::string title_of(const std::string& src) {
  std::string t = fs::path(src).lexically_normal().filename().string();
  if (t.empty()) t = fs::path(src).lexically_normal().parent_path().filename().string();
  if (size_t dot = t.rfind('.'); dot != std::string::npos && dot > 0) t.erase(dot);
  std::string out;
  for (unsigned char c : t)
    out += (c < 0x80 && c >= 0x20) ? static_cast<char>(std::toupper(c)) : '_';
  return out.empty() ? "CD" : out;
}

}  // namespace

int run_scan(const ScanOptions& opts) {
  const auto start = std::chrono::steady_clock::now();
  Report report;
  std::error_code ec;
  if (!fs::exists(opts.src, ec)) throw Error(opts.src + ": no such file or directory");
  const fs::path out = fs::absolute(opts.out).lexically_normal();
  fs::create_directories(out, ec);
  if (ec) throw Error(opts.out + ": cannot create: " + ec.message());
  const fs::path out_canon = fs::canonical(out);

  const std::string data_dir = opts.data_dir.empty() ? find_data_dir() : opts.data_dir;
  const std::string table_file =
      opts.keywords.empty() ? data_dir + "/categorias.txt" : opts.keywords;
  const CategoryTable table = CategoryTable::parse(read_file(table_file), table_file);

  catch_interrupts();
  Scratch scratch;
  ScanContext ctx;
  ctx.temp = scratch.dir;
  ctx.table = &table;
  ctx.limits = opts.limits;
  ctx.report = &report;
  if (fs::is_directory(opts.src)) {
    ctx.root = fs::canonical(opts.src);
    if (ctx.root == out_canon || (out_canon.string() + "/").starts_with(ctx.root.string() + "/"))
      ctx.skip = out_canon;
  } else if (looks_like_iso(opts.src)) {
    ctx.root = scratch.dir / "iso";
    fs::create_directories(ctx.root);
    Problems skipped;
    unpack_iso(opts.src, ctx.root.string(), opts.limits, &skipped);
    for (auto& [p, why] : skipped)
      report.skipped.push_back({fs::path(opts.src).filename().string() + ":" + p, why});
  } else {
    throw Error(opts.src + ": neither a directory nor an ISO 9660 image");
  }

  // A CD made by an earlier scan is made anew; anything else in the way is left alone.
  const fs::path cd = out / "cd";
  const fs::path stamp = out / ".zumbel-scan";
  if (opts.build) {
    if (fs::exists(cd) && !fs::is_empty(cd, ec)) {
      if (!fs::exists(stamp))
        throw Error(cd.string() + " exists and was not made by a scan: move it away");
      fs::remove_all(cd, ec);
    }
    fs::create_directories(cd / "DATOS", ec);
    write_file_atomic(stamp.string(),
                      "made by zumbel-cd scan; its cd/ is remade by the next one\n");
  }
  const fs::path pictures = opts.build ? cd / "imagenes" : out / "imagenes";

  std::map<std::string, CatalogSpool> catalogs;
  std::map<std::string, DosNames> dirs;  // per directory of programs on the CD
  DosNames images;
  bool pictures_made = false;
  Progress progress(opts.progress, ctx.root);
  // Naming takes the programs one by one in the walk's order; what follows from a name (the
  // picture written, the files copied, the record) is worked out on the cores again, and the
  // records and problems come back in that same order.
  ScanPool place(std::min(scan_jobs(opts.jobs), kPlacers));

  const auto prepare = [](Found& f) {
    if (f.picture.empty()) return;
    try {
      f.pcx = screen_pcx(fit_screen(load_picture(f.picture.string())));
    } catch (const Error& err) {
      f.picture_error = err.what();
    }
  };
  walk_source(ctx, opts.jobs, prepare, [&](Found& f) {
    stop_if_interrupted();
    auto p = std::make_shared<Placing>();
    p->found = std::move(f);
    p->ctx = ctx;
    p->ctx.report = &p->report;
    Entry& e = p->found.entry;
    const std::string parent = std::string(e.windows ? "WIN\\" : "") + category_dir(e.category);
    std::string own = fs::path(e.rel).filename().string();
    if (e.lone_archive) own = fs::path(own).stem().string();
    if (own.empty() || own == ".") own = title_of(opts.src);
    // A directory of programs is named without an extension, so its stem alone is unique.
    std::string bare;
    for (char c : own)
      if (c != '.') bare += c;
    bool changed = false;
    auto [names, fresh_parent] = dirs.try_emplace(parent);
    const std::string dos = names->second.add(bare, &changed);
    if (changed || dos != own) p->report.renamed.push_back({e.rel, parent + "\\" + dos});
    e.cd_dir = parent + "\\" + dos;
    // Directories the workers share are made here, before any of them writes into one.
    if (opts.build && fresh_parent) fs::create_directories(cd / on_host(parent), ec);
    if (!p->found.pcx.empty()) {
      if (!pictures_made) fs::create_directories(pictures, ec), pictures_made = true;
      e.n_img = dos_stem(images.add(dos + ".PCX"));
    } else if (!p->found.picture_error.empty()) {
      p->report.pictures.push_back({p->found.picture_rel, p->found.picture_error});
    }
    ++report.entries;
    ++report.counts[static_cast<size_t>(e.category)][e.windows ? 1 : 0];
    place.submit([p, &opts, &cd, &pictures] { p->place(opts, cd, pictures); },
                 [p, &report, &catalogs, &scratch, &progress] {
                   add_problems(report, p->report);
                   const Entry& placed = p->found.entry;
                   auto [spool, fresh] =
                       catalogs.try_emplace(catalog_name(placed.windows, placed.category));
                   if (fresh)
                     spool->second.open(scratch.dir / ("spool-" + spool->first), placed.category);
                   spool->second.add(placed.name, p->text);
                   progress.tick(report);
                 });
  });
  place.finish();
  stop_if_interrupted();
  progress.done();

  // Catalogs of an earlier scan that this one has no programs for go.
  static const std::regex kOurs("CD_[DW][0-9][0-9]\\.json");
  for (const auto& f : fs::directory_iterator(out, ec))
    if (std::regex_match(f.path().filename().string(), kOurs) &&
        !catalogs.count(f.path().stem().string()))
      fs::remove(f.path(), ec);
  const std::string title = opts.title.empty() ? title_of(opts.src) : opts.title;
  // Each catalog is sorted and written on a core of its own.
  ScanPool writers(scan_jobs(opts.jobs));
  for (auto& [name, spool] : catalogs)
    writers.submit(
        [&, name = name, s = &spool] {
          const std::string cab = ojson{
              {"Nombre_del_Programa", heading(title, s->category)},
              {"Comentario_Inicial", heading(title, s->category)},
              {"VerHi", 1},
              {"VerLow", 0},
              {"Reservado", 0}}.dump(2);
          s->write((out / (name + ".json")).string(),
                   opts.build ? (cd / "DATOS" / (name + ".dat")).string() : "", cab);
        },
        [] {});
  writers.finish();
  if (opts.build)
    add_cd_furniture(cd, data_dir, opts.tool_dir.empty() ? find_tool_dir() : opts.tool_dir);

  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  print_report(report, opts.src, stderr);
  std::fprintf(stderr, "catalogs: %zu in %s%s\n", catalogs.size(), out.c_str(),
               opts.build ? (", the CD in " + cd.string()).c_str() : "");
  return 0;
}

}  // namespace cdtools
