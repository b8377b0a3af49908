#!/usr/bin/env bash
# Builds every artefact of a release into dist-out/ and a SHA256SUMS file beside them:
#   dynchar_VERSION_ARCH.deb              the Debian package, for Debian 12 and its lab PCs
#   dynchar-VERSION-windows-x64.zip       the portable Windows program
#   dynchar-VERSION-setup.exe             the Windows installer (per user, no administrator)
#   dynchar-VERSION-site.zip              the web site, for a web server, with the one-file page
#   dynchar.html                          the page as one file, opened from anywhere
#   dynchar-VERSION-source.tar.gz         the source of all of them (the commit checked out)
# Needs what the test command installs (bash scripts/install-deps.sh --tests).
#
#   bash scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
out=dist-out
version=$(sed -n 's/^project(dynchar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

echo "== dynchar $version: the Debian package"
cmake --preset default -DDYNCHAR_TESTS=OFF -DDYNCHAR_BENCH=OFF >/dev/null
cmake --build --preset default -j "$jobs"
(cd build && cpack -G DEB -B "$PWD/../$out/deb") >/dev/null
mv "$out"/deb/dynchar_"$version"_*.deb "$out"/
rm -rf "$out/deb"

echo "== dynchar $version: the Windows program and its installer"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --build --preset windows --target package >/dev/null
cp "build-windows/dynchar-$version-windows-x64.zip" "build-windows/dynchar-$version-setup.exe" "$out"/

echo "== dynchar $version: the page"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# The site as a web server serves it, every file of build-web/site/: the one-file page too, for
# a student who has only the zip (the site's index.html does not run from a file in Chromium).
site_zip=$PWD/$out/dynchar-$version-site.zip
mapfile -t site_files < <(cd build-web/site && find . -type f | sort)
(cd build-web/site && cmake -E tar cf "$site_zip" --format=zip -- "${site_files[@]}")
cp build-web/site/dynchar.html "$out"/

echo "== dynchar $version: the source"
git archive --format=tar.gz --prefix="dynchar-$version/" -o "$out/dynchar-$version-source.tar.gz" HEAD

(cd "$out" && sha256sum -- *.deb *.zip *.exe *.html *.tar.gz > SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
echo "== dist-out/:"
ls -l "$out"
