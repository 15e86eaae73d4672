// Directories and file bytes of an ISO 9660 image. libiso9660 reads the volume descriptors and
// the directory records; file bytes are read straight from the image file, whose blocks are
// 2048 bytes from its start.
#include "platform/dos/isofs.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace pc {

struct IsoImage::Handle {
  iso9660_t* iso = nullptr;
  ~Handle() {
    if (iso) iso9660_close(iso);
  }
};

namespace {

// libcdio's own handler prints, and ends the process on an error: a damaged image is ours to
// report, as a file that cannot be read.
void quiet_log(cdio_log_level_t, const char*) {}

struct ListFree {
  void operator()(CdioList_t* l) const { iso9660_filelist_free(l); }
};
using FileList = std::unique_ptr<CdioList_t, ListFree>;

uint16_t dos_date_of(const std::tm& t) {
  const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
  const int month = std::clamp(t.tm_mon + 1, 1, 12), day = std::clamp(t.tm_mday, 1, 31);
  return static_cast<uint16_t>(year << 9 | month << 5 | day);
}

uint16_t dos_time_of(const std::tm& t) {
  const int h = std::clamp(t.tm_hour, 0, 23), m = std::clamp(t.tm_min, 0, 59);
  const int s = std::clamp(t.tm_sec, 0, 59);
  return static_cast<uint16_t>(h << 11 | m << 5 | s / 2);
}

constexpr uint64_t kMostDirectoryBytes = 16u << 20;  // some 300,000 records

// Whether a directory's records, lsn and bytes as its record says, lie inside an image of
// image_bytes and are of a size a disc's directory can have. libiso9660 allocates a
// directory's whole extent as its record gives it (4 GB for a forged one) before reading it.
bool readable_extent(uint64_t lsn, uint64_t bytes, uint64_t image_bytes) {
  return bytes <= kMostDirectoryBytes && lsn * ISO_BLOCKSIZE + bytes <= image_bytes;
}

bool root_readable(iso9660_t* iso, uint64_t image_bytes) {
  iso9660_stat_t* root = iso9660_ifs_stat(iso, "/");
  const bool ok = root && readable_extent(root->lsn, root->size, image_bytes);
  if (root) iso9660_stat_free(root);
  return ok;
}

// Whether the records of the image's root say they carry Rock Ridge entries.
bool has_rock_ridge(iso9660_t* iso, uint64_t image_bytes) {
  if (!root_readable(iso, image_bytes)) return false;
  FileList l(iso9660_ifs_readdir(iso, "/"));
  if (!l) return false;
  CdioListNode_t* n;
  _CDIO_LIST_FOREACH(n, l.get()) {
    auto* s = static_cast<iso9660_stat_t*>(_cdio_list_node_data(n));
    if (s->rr.b3_rock == yep) return true;
  }
  return false;
}

}  // namespace

std::string iso_plain_name(std::string_view raw) {
  std::string_view name = raw;
  if (auto semi = name.rfind(';'); semi != std::string_view::npos) {
    std::string_view version = name.substr(semi + 1);
    if (std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; }))
      name = name.substr(0, semi);
  }
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  return std::string(name);
}

std::unique_ptr<IsoImage> IsoImage::open(const std::string& path, std::string* why) {
  cdio_log_set_handler(quiet_log);
  auto say = [&](const std::string& what) {
    if (why) *why = what;
    return nullptr;
  };
  std::unique_ptr<IsoImage> img(new IsoImage);
  img->path_ = path;
  img->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (img->fd_ < 0) return say(std::strerror(errno));
  struct stat st {};
  if (::fstat(img->fd_, &st) != 0 || !S_ISREG(st.st_mode)) return say("not a regular file");
  img->size_ = static_cast<uint64_t>(st.st_size);
  img->iso_ = std::make_unique<Handle>();
  // Rock Ridge first: it keeps the files' permission bits (which of them run). libiso9660 takes
  // the Joliet tree when it is allowed to, so Joliet is asked for only without Rock Ridge.
  img->iso_->iso = iso9660_open_ext(path.c_str(), ISO_EXTENSION_ALL & ~ISO_EXTENSION_JOLIET);
  if (!img->iso_->iso) return say("no ISO 9660 volume in it");
  if (has_rock_ridge(img->iso_->iso, img->size_)) {
    img->rock_ridge_ = true;
  } else {
    iso9660_close(img->iso_->iso);
    img->iso_->iso = iso9660_open_ext(path.c_str(), ISO_EXTENSION_ALL);
    if (!img->iso_->iso) return say("no ISO 9660 volume in it");
  }
  if (!img->list("")) return say("its root directory cannot be read");
  return img;
}

IsoImage::~IsoImage() {
  if (fd_ >= 0) ::close(fd_);
}

const std::vector<IsoEntry>* IsoImage::list(const std::string& dir) {
  if (auto it = listings_.find(dir); it != listings_.end())
    return it->second ? &it->second->entries : nullptr;
  std::string raw_path = "/";
  if (!dir.empty()) {
    auto slash = dir.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : dir.substr(0, slash);
    const std::string last = slash == std::string::npos ? dir : dir.substr(slash + 1);
    if (!list(parent)) return nullptr;
    const Listing& up = *listings_[parent];
    auto at = std::find_if(up.entries.begin(), up.entries.end(),
                           [&](const IsoEntry& e) { return e.is_dir && e.name == last; });
    if (at == up.entries.end()) return nullptr;
    const auto i = static_cast<size_t>(at - up.entries.begin());
    raw_path = up.raw_path + up.raw_names[i] + "/";
    if (!readable_extent(at->lsn, up.extent_bytes[i], size_)) {
      listings_[dir] = nullptr;
      return nullptr;
    }
  } else if (!root_readable(iso_->iso, size_)) {
    listings_[dir] = nullptr;
    return nullptr;
  }
  auto& slot = listings_[dir];
  FileList l(iso9660_ifs_readdir(iso_->iso, raw_path.c_str()));
  if (!l) return nullptr;
  auto listing = std::make_unique<Listing>();
  listing->raw_path = raw_path;
  CdioListNode_t* n;
  _CDIO_LIST_FOREACH(n, l.get()) {
    auto* s = static_cast<iso9660_stat_t*>(_cdio_list_node_data(n));
    const std::string raw = s->filename;
    IsoEntry e;
    e.name = s->type == iso9660_stat_s::_STAT_DIR ? raw : iso_plain_name(raw);
    // Names that could leave a directory, or that libiso9660 could not walk back to.
    if (e.name.empty() || e.name == "." || e.name == ".." || raw.find('/') != std::string::npos)
      continue;
    // A second record of a name (a file in several extents) adds nothing we can show.
    if (std::any_of(listing->entries.begin(), listing->entries.end(),
                    [&](const IsoEntry& o) { return o.name == e.name; }))
      continue;
    const bool rr = rock_ridge_ && s->rr.b3_rock == yep;
    if (rr && S_ISLNK(s->rr.st_mode)) continue;  // a link to elsewhere on the disc: not followed
    e.is_dir = s->type == iso9660_stat_s::_STAT_DIR;
    e.lsn = static_cast<uint32_t>(s->lsn);
    e.size = e.is_dir ? 0 : s->size;
    e.executable = !rr || (s->rr.st_mode & 0111) != 0;
    e.dos_date = dos_date_of(s->tm);
    e.dos_time = dos_time_of(s->tm);
    listing->entries.push_back(std::move(e));
    listing->raw_names.push_back(raw);
    listing->extent_bytes.push_back(s->size);
  }
  slot = std::move(listing);
  return &slot->entries;
}

bool IsoImage::holds(const IsoEntry& file) const {
  return static_cast<uint64_t>(file.lsn) * ISO_BLOCKSIZE + file.size <= size_;
}

size_t IsoImage::read(const IsoEntry& file, uint64_t offset, void* buf, size_t n) const {
  if (file.is_dir || offset >= file.size) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, file.size - offset));
  const uint64_t start = static_cast<uint64_t>(file.lsn) * ISO_BLOCKSIZE + offset;
  size_t done = 0;
  while (done < n) {
    ssize_t got =
        ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(start + done));
    if (got > 0)
      done += static_cast<size_t>(got);
    else if (got < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  return done;
}

}  // namespace pc
