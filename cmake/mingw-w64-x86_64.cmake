# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix): the program
# as one static .exe that needs nothing but the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DYNCHAR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DYNCHAR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DYNCHAR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DYNCHAR_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DYNCHAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in: no libstdc++-6.dll, libgcc_s or
# libwinpthread-1.dll beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# -O2 as the native builds are optimized: the same code for the same curves, and none of GCC 12's
# false -Wrestrict warnings of -O3 in the C++ library's string code. The symbols are left out of
# the program that is handed out.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
