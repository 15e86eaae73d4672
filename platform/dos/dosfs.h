// The DOS file system over host directories: a drive table (letter -> host directory), the
// current drive and a current directory per drive, and DOS path to host path mapping.
//
// DOS paths take a drive letter or not, backslashes (a "/" is taken as "\"), and are matched
// against host names without regard to case; new files keep the case they were given. ".."
// never climbs above a drive's root, so a DOS path cannot reach outside its drive's directory.
#pragma once

#include <optional>
#include <string>

namespace pc {

struct MachineConfig;

void drives_setup(const MachineConfig& config);
void drive_map(char letter, const std::string& host_dir, bool create_on_use = false);
void drives_clear();
bool drive_mapped(int drive);                       // 0 = A:
std::string drive_host_root(int drive);             // "" when not mapped

int dos_current_drive();                            // 0 = A:
bool dos_set_current_drive(int drive);
// Current directory of a drive as DOS writes it, without drive and leading backslash ("" at
// the root, "DATOS\IMG" below it).
std::string dos_current_dir(int drive);

struct ResolvedPath {
  int drive = 0;
  std::string dos_dir;    // the normalised DOS path on that drive, without leading backslash
  std::string host;       // the host path (existing components carry their host spelling)
  bool exists = false;
};

// Maps a DOS path (code page 850 bytes) to the host. Fails when the drive is not mapped or a
// directory on the way does not exist.
std::optional<ResolvedPath> dos_resolve(const char* dos_path);

// Sets the current directory of the path's drive (not the current drive). 0, or -1.
int dos_chdir(const char* dos_path);

}  // namespace pc
