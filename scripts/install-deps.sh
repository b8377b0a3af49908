#!/usr/bin/env bash
# Installs the Debian packages that dynchar needs and that are missing.
#   scripts/install-deps.sh           what building, packaging and running the program needs
#   scripts/install-deps.sh --tests   also what the tests and benchmarks need
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
          console-setup-linux)
# The Debian package (cpack -G DEB): dpkg-shlibdeps, and file, without which CPack refuses to
# find the package's dependencies.
packages+=(dpkg-dev file)
# The Debian changelog and the metainfo's release notes are made from CHANGELOG.md at build time.
packages+=(python3)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libx11-dev xvfb xauth x11-utils xdotool imagemagick
               openbox shellcheck python3 x11-xkb-utils xkb-data clang-14 libclang-rt-14-dev clang-format-14)
    # The package test and its validators.
    packages+=(desktop-file-utils appstream lintian man-db)
    # The locale sources, from which the package test compiles uk_UA.UTF-8 for man to choose by.
    packages+=(locales)
    # A FAT image mounted through FUSE, as a USB stick, for the tests of saving pictures (they
    # skip where /dev/fuse cannot be used).
    packages+=(fusefat dosfstools fuse)
    # The web build and its tests in two headless browsers, Chromium and Firefox. Node and npm
    # come from Debian only where none is installed.
    packages+=(emscripten chromium-headless-shell firefox-esr)
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    packages+=(python3-scipy)  # scripts/compare-with-scipy.py, run by the tests
    # The record test opens a record in LibreOffice Calc under a Ukrainian locale.
    packages+=(libreoffice-calc)
    # The notices' test and scripts/third-party-notices.py read Debian's copyright format.
    packages+=(python3-debian)
    # The Windows program: its cross compiler, wine to test it under, and its installer's compiler.
    packages+=(g++-mingw-w64-x86-64-posix wine wine64 nsis)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
