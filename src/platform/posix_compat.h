// What the platform core and the app use of POSIX that the Windows build's C library lacks: the
// locale calls the core reads numbers with (newlocale, strtof_l), the error numbers it translates
// (EDQUOT, ESTALE: codes that no Windows call sets, so that their cases never match), and the
// record file's open flags and localtime_r. The Windows program never changes the C library's
// locale, so it stays "C" and strtof reads as strtof_l in the "C" locale does: mingw-w64's strtof
// is its own correctly rounded one, not the system library's. Elsewhere this header only brings
// in the system's own declarations; a file that uses any of them includes it.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <time.h>

#ifdef _WIN32
using locale_t = _locale_t;
#ifndef LC_NUMERIC_MASK
#define LC_NUMERIC_MASK (1 << LC_NUMERIC)
#endif

inline locale_t newlocale(int, const char*, locale_t) { return nullptr; }
inline float strtof_l(const char* text, char** end, locale_t) { return strtof(text, end); }

#ifndef EDQUOT
#define EDQUOT 10069  // WSAEDQUOT, never an errno value
#endif
#ifndef ESTALE
#define ESTALE 10070  // WSAESTALE, never an errno value
#endif

#ifndef O_CLOEXEC
#define O_CLOEXEC O_NOINHERIT  // no child process gets the file
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0  // Windows has no controlling terminal to take
#endif
inline struct tm* localtime_r(const time_t* time, struct tm* result) {
    return localtime_s(result, time) == 0 ? result : nullptr;
}
#endif
