// The DOS file system over host directories: a drive table (letter -> host directory), the
// current drive and a current directory per drive, and DOS path to host path mapping.
//
// DOS paths take a drive letter or not, backslashes (a "/" is taken as "\"), and are matched
// against host names without regard to case (code page 850's upper-casing); new files keep the
// case they were given. Each name is cut to 8.3 as DOS cuts it, and a name DOS refuses fails
// the call. ".." never climbs above a drive's root, so a DOS path cannot reach outside its
// drive's directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct MachineConfig;

void drives_setup(const MachineConfig& config);
// A read-only drive (the tool drive Z:) refuses every write: files opened for writing, new or
// removed directories, deleted files.
void drive_map(char letter, const std::string& host_dir, bool create_on_use = false,
               bool read_only = false);
void drives_clear();
bool drive_mapped(int drive);            // 0 = A:
std::string drive_host_root(int drive);  // "" when not mapped
bool drive_read_only(int drive);

int dos_current_drive();  // 0 = A:
bool dos_set_current_drive(int drive);
// Current directory of a drive as DOS writes it, without drive and leading backslash ("" at
// the root, "DATOS\IMG" below it).
std::string dos_current_dir(int drive);

struct ResolvedPath {
  int drive = 0;
  std::string dos_dir;  // the normalised DOS path on that drive, without leading backslash
  std::string host;     // the host path (existing components carry their host spelling)
  bool exists = false;
};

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
