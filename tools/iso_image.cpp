// Reading an ISO 9660 image: its tree walked with libiso9660, names cleaned and checked, files
// written into our own directory within the limits, and a test of whether a file is an image.
#include "tools/iso_image.h"

#include <cdio/iso9660.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tools/atomic_file.h"

namespace cdtools {
namespace {

// Copies the tree of an ISO 9660 image into a directory, carrying on past files it cannot take and
// noting the reason. unpack_iso opens the image and starts walk at its root; walk lists a
// directory, cleans and checks the names, calls itself for subdirectories and hands files to
// copy_file. One State goes by reference through the whole recursion, so the byte and file totals
// hold for the entire image, not for one directory.
struct State {
  iso9660_t* iso;
  std::string dest;
  const UnpackLimits& limits;
  std::vector<std::pair<std::string, std::string>>* skipped;
  uint64_t bytes = 0, files = 0;
};

// A plain ISO 9660 name ("README.TXT;1") without its version and a lone trailing dot.
std::string clean_name(std::string n) {
  // The version goes first, as it hides the dot: "FILE.;1" becomes "FILE." and then "FILE".
  if (size_t semi = n.find(';'); semi != std::string::npos) n.erase(semi);
  if (!n.empty() && n.back() == '.') n.pop_back();
  return n;
}

// Must be given the cleaned name, since cleaning can itself produce a reserved one: "...;1" ends
// up as "..", which would lead out of the destination.
bool safe_name(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos &&
         n.find('\0') == std::string::npos;
}

void copy_file(State& s, const iso9660_stat_t* st, const std::string& rel, const std::string& out) {
  if (s.files >= s.limits.max_files) {
    s.skipped->push_back(
        {rel, "over the limit of " + std::to_string(s.limits.max_files) + " files"});
    return;
  }
  // Tested before the output is opened, so a file over the limit leaves nothing behind; a smaller
  // one later may still fit.
  if (s.bytes + st->size > s.limits.max_bytes) {
    s.skipped->push_back(
        {rel, "over the limit of " + std::to_string(s.limits.max_bytes) + " bytes"});
    return;
  }
  std::ofstream f(out, std::ios::binary);
  if (!f) {
    s.skipped->push_back({rel, "cannot be written"});
    return;
  }
  std::vector<char> buf(ISO_BLOCKSIZE * 64);
  uint64_t left = st->size;
  lsn_t lsn = st->lsn;
  while (left > 0) {
    // Whole blocks are read, at most 64 at a time. A file of 5000 bytes takes 3 blocks, 6144
    // bytes, of which only 5000 are written.
    size_t blocks = std::min<uint64_t>(64, (left + ISO_BLOCKSIZE - 1) / ISO_BLOCKSIZE);
    long got = iso9660_iso_seek_read(s.iso, buf.data(), lsn, static_cast<long>(blocks));
    if (got != static_cast<long>(blocks * ISO_BLOCKSIZE)) {
      s.skipped->push_back({rel, "cannot be read from the image"});
      f.close();
      std::remove(out.c_str());
      return;
    }
    size_t n = static_cast<size_t>(std::min<uint64_t>(left, blocks * ISO_BLOCKSIZE));
    f.write(buf.data(), static_cast<std::streamsize>(n));
    left -= n;
    lsn += static_cast<lsn_t>(blocks);
  }
  // Only a file copied to its end counts towards the limits.
  s.bytes += st->size;
  ++s.files;
}

void walk(State& s, const std::string& iso_path, const std::string& rel, const std::string& out,
          int depth) {
  if (depth > 32) {
    s.skipped->push_back({rel, "directories nested too deep"});
    return;
  }
  CdioISO9660FileList_t* list = iso9660_ifs_readdir(s.iso, iso_path.c_str());
  if (!list) {
    s.skipped->push_back({rel.empty() ? "/" : rel, "directory cannot be read from the image"});
    return;
  }
  std::vector<iso9660_stat_t*> entries;
  for (CdioListNode_t* n = _cdio_list_begin(list); n; n = _cdio_list_node_next(n))
    entries.push_back(static_cast<iso9660_stat_t*>(_cdio_list_node_data(n)));
  for (iso9660_stat_t* st : entries) {
    std::string raw = st->filename;
    // The directory itself and its parent, which the disc records as the single bytes 0 and 1;
    // following them would recurse without advancing.
    if (raw == "." || raw == ".." || raw.empty() || raw == std::string(1, '\0') || raw == "\1")
      continue;
    std::string name = clean_name(raw);
    std::string child_rel = rel.empty() ? name : rel + "/" + name;
    if (!safe_name(name)) {
      s.skipped->push_back({child_rel, "a name that cannot be a file name"});
      continue;
    }
    std::string child_out = out + "/" + name;
    if (st->type == iso9660_stat_s::_STAT_DIR) {
      std::error_code ec;
      std::filesystem::create_directory(child_out, ec);
      // The image is searched by the raw name, while the output and the reports use the cleaned
      // one.
      walk(s, iso_path + raw + "/", child_rel, child_out, depth + 1);
    } else if (st->rr.b3_rock == yep && st->rr.i_symlink > 0) {
      s.skipped->push_back({child_rel, "symbolic link (not followed)"});
    } else {
      copy_file(s, st, child_rel, child_out);
    }
  }
  // The entries belong to the list, so it is freed only after the last of them has been used.
  iso9660_filelist_free(list);
}

}  // namespace

bool looks_like_iso(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char id[6] = {};
  // Byte 32769: sector 16, past the descriptor's type byte. In a shorter file the read fails and
  // the answer is false.
  f.seekg(16 * 2048 + 1);
  f.read(id, 5);
  return f && std::string(id, 5) == "CD001";
}

void unpack_iso(const std::string& image, const std::string& dest, const UnpackLimits& limits,
                std::vector<std::pair<std::string, std::string>>* skipped) {
  iso9660_t* iso = iso9660_open_ext(image.c_str(), ISO_EXTENSION_ALL);
  if (!iso) throw Error(image + ": not an ISO 9660 image, or it cannot be read");
  std::unique_ptr<iso9660_t, decltype(&iso9660_close)> closer(iso, iso9660_close);
  State s{iso, dest, limits, skipped};
  walk(s, "/", "", dest, 0);
}

}  // namespace cdtools
