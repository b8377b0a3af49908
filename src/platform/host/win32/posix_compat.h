// What the platform core and the app use of POSIX that the Windows build's C library lacks: the
// locale calls the core reads numbers with (newlocale, strtof_l), the error numbers it translates
// (EDQUOT, ESTALE: codes that no Windows call sets, so that their cases never match), and the
// record file's open flags and localtime_r. The Windows program never changes the C library's
// locale, so it stays "C" and strtof reads as strtof_l in the "C" locale does: mingw-w64's strtof
// is its own correctly rounded one, not the system library's. Included into the core's and the
// app's sources by the Windows build alone (CMakeLists.txt).
#pragma once

#include <locale.h>
#include <stdlib.h>

using locale_t = _locale_t;
#ifndef LC_NUMERIC_MASK
#define LC_NUMERIC_MASK (1 << LC_NUMERIC)
#endif

inline locale_t newlocale(int, const char*, locale_t) { return nullptr; }
inline float strtof_l(const char* text, char** end, locale_t) { return strtof(text, end); }

#include <errno.h>
#ifndef EDQUOT
#define EDQUOT 10069  // WSAEDQUOT, never an errno value
#endif
#ifndef ESTALE
#define ESTALE 10070  // WSAESTALE, never an errno value
#endif

#include <fcntl.h>
#include <time.h>
#ifndef O_CLOEXEC
#define O_CLOEXEC O_NOINHERIT  // no child process gets the file
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0  // Windows has no controlling terminal to take
#endif
inline struct tm* localtime_r(const time_t* time, struct tm* result) {
    return localtime_s(result, time) == 0 ? result : nullptr;
}
