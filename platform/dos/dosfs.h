// The DOS file system over host directories: a drive table (letter -> host directory, or an
// ISO 9660 image for the CD drive), the current drive and a current directory per drive, and
// DOS path to host path mapping.
//
// DOS paths take a drive letter or not, backslashes (a "/" is taken as "\"), and are matched
// against host names without regard to case (code page 850's upper-casing); new files keep the
// case they were given. Each name is cut to 8.3 as DOS cuts it, and a name DOS refuses fails
// the call. ".." never climbs above a drive's root, and a host link that leads outside its
// drive's directory is not there (on the way it fails the call; as the last name the node is
// missing and may be made anew, replacing the link), so a DOS path cannot reach outside its
// drive's directory. Links within the drive are followed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/isofs.h"

namespace pc {

// The drives at power-on (part of machine/machine.h's MachineConfig).
struct DriveConfig {
  std::string cd_dir;  // host directory of the CD drive, or an ISO 9660 image of it
  char cd_drive = 'E';
  std::vector<std::pair<char, std::string>> drives;  // --drive L=DIR, in order given
  std::string default_c_dir;                         // C: when no --drive C= (made on first use)
  std::string start_dir;                             // host cwd at start (script names, CD dir)
  std::string tool_dir;  // zumbel's tools: dosbox-runner, and drive-z/ (mapped as Z:)
};

void drives_setup(const DriveConfig& config);
// A read-only drive (the CD, the tool drive Z:) refuses every write: files opened for writing, new
// or removed directories, deleted files.
void drive_map(char letter, const std::string& host_dir, bool create_on_use = false,
               bool read_only = false);
// A drive that is an ISO 9660 image, read-only, its names looked up in the image (see isofs.h).
// False, and *why says why, when the file is no image that can be read.
bool drive_map_image(char letter, const std::string& image_path, std::string* why = nullptr);
void drives_clear();
bool drive_mapped(int drive);  // 0 = A:
// The host directory of the drive; for an image, the private directory its copies for host
// programs go to (made now; see dos_host_copy). "" when not mapped.
std::string drive_host_root(int drive);
bool drive_read_only(int drive);
// The image of an image drive; nullptr for others.
std::shared_ptr<IsoImage> drive_image(int drive);

int dos_current_drive();  // 0 = A:
bool dos_set_current_drive(int drive);
// Current directory of a drive as DOS writes it, without drive and leading backslash ("" at
// the root, "DATOS\IMG" below it).
std::string dos_current_dir(int drive);

struct ResolvedPath {
  int drive = 0;
  std::string dos_dir;  // the normalised DOS path on that drive, without leading backslash
  // The host path (existing components carry their host spelling); "" on an image drive,
  // whose nodes reach the host through dos_host_copy.
  std::string host;
  bool exists = false;
  // On an image drive: the image's path of the node (its names joined with "/", "" the root),
  // and its entry when it is a file or a directory other than the root.
  std::string image_path;
  std::optional<IsoEntry> entry;
};

// What DOS tells of a node: found or not, directory or file (regular: a file a program can be
// loaded from), size, time, and whether it can be written (never on an image).
struct NodeInfo {
  bool exists = false, is_dir = false, regular = false, writable = false;
  uint32_t size = 0;
  uint16_t dos_time = 0, dos_date = 0;
};
NodeInfo dos_node_info(const ResolvedPath& r);

// The entries of a directory as the host or the image names them (UTF-8), with what DOS tells
// of each; empty when it is no directory.
struct DirEntry {
  std::string name;
  NodeInfo info;
};
std::vector<DirEntry> dos_list_dir(const ResolvedPath& dir);

// The host path of a node for a host program: the node itself on a directory drive; on an image
// drive a copy in the drive's private directory, made now (see isocache.h): a file; a directory
// with everything below it (with_tree), else with its files. "" when it cannot be had (*why
// says why).
std::string dos_host_copy(const ResolvedPath& r, bool with_tree, std::string* why = nullptr);

// Maps a DOS path (code page 850 bytes) to the host. Fails when the drive is not mapped, a
// directory on the way does not exist, or DOS refuses the path (see dos_file_name; a colon
// other than the drive's, a "..." component, 80 characters or more).
std::optional<ResolvedPath> dos_resolve(const char* dos_path);

// The name DOS makes of one path component (code page 850 bytes, not "." or ".."): the base cut
// to 8 characters and the extension to 3, trailing blanks of each dropped, case kept ("LEEME."
// is "LEEME"). nullopt when DOS refuses it: a leading blank or dot, a second dot, a byte below
// 20h or one of " * ? < > | + = ; , [ ] : \ /. wildcards lets * and ? through, for a search.
std::optional<std::string> dos_file_name(std::string_view component, bool wildcards = false);

// The full DOS path of a drive's current directory ("E:\", "E:\JUEGOS\TETRIS").
std::string dos_full_current_dir(int drive);

// Sets the current directory of the path's drive (not the current drive). 0, or -1.
int dos_chdir(const char* dos_path);

}  // namespace pc
