// Forced into the compilation of every file of the system's modules (app/, LIBS/, video/, xms/,
// sound/), before the file's own first line. The modules reach the host only through the emulated
// PC: files, console, memory, time and devices are the platform's (platform/ headers).
//
// First the C++ standard headers the platform allows the modules, so that a module including one
// of them gets it as it is. Then the host's names that no module has a reason to spell are
// poisoned: using one is a compile error, and so is including a host header that declares one
// (<iostream>, <unistd.h>, ...). The names the DOS run-time library shares with the host's C
// library (fopen, printf, exit, getenv, ...) cannot be poisoned, since the modules call them as
// dos::fopen and so on; the build's symbol check (cmake/check_module_symbols.cmake) refuses those
// instead.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The host's environment (the DOS one is dos::getenv), other processes, the host's heap and
// streams.
#pragma GCC poison secure_getenv setenv unsetenv putenv clearenv
#pragma GCC poison system popen pclose fork vfork execl execle execlp execv execve execvp execvpe
#pragma GCC poison malloc calloc realloc free aligned_alloc
#pragma GCC poison tmpfile tmpnam freopen fdopen perror
#pragma GCC poison cout cerr clog cin
// The window library has no place outside platform/host/sdl/.
#pragma GCC poison SDL_Init SDL_Quit SDL_CreateWindow SDL_PollEvent SDL_WaitEvent
