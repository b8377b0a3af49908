// The POSIX locale calls that the platform core reads numbers with (newlocale, strtof_l), for the
// Windows build, whose C library lacks them. The Windows program never changes the C library's
// locale, so it stays "C" and strtof reads as strtof_l in the "C" locale does: mingw-w64's strtof
// is its own correctly rounded one, not the system library's. Included into the core's sources
// by the Windows build alone (CMakeLists.txt).
#pragma once

#include <locale.h>
#include <stdlib.h>

using locale_t = _locale_t;
#ifndef LC_NUMERIC_MASK
#define LC_NUMERIC_MASK (1 << LC_NUMERIC)
#endif

inline locale_t newlocale(int, const char*, locale_t) { return nullptr; }
inline float strtof_l(const char* text, char** end, locale_t) { return strtof(text, end); }
