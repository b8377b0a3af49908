#!/usr/bin/env bash
# Builds every artefact of a release into dist-out/ and a SHA256SUMS file beside them:
#   dynchar_VERSION_ARCH.deb              the Debian package, for Debian 12 and its lab PCs
#   dynchar-VERSION-windows-x64.zip       the portable Windows program
#   dynchar-VERSION-setup.exe             the Windows installer (for one user or every user)
#   dynchar-VERSION-site.zip              the web site, for a web server, with the one-file page
#   dynchar-VERSION.html                  the page as one file, opened from anywhere
#   dynchar.html                          the same page, under the name that links keep
#   dynchar-VERSION-source.tar.gz         the source of all of them (the commit checked out)
# Needs what the test command installs (bash scripts/install-deps.sh --tests).
#
# A release is made of a commit: the script refuses a tree with changes that are not committed,
# and a version without its section in CHANGELOG.md in both languages, before it writes
# anything. Two runs on one commit give the same bytes: every date in the artefacts is the
# commit's (SOURCE_DATE_EPOCH), archive members come sorted, and the programs carry no build
# time or compiler notes.
#
#   bash scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

refuse() { echo "release.sh: $*" >&2; exit 1; }

jobs=${DYNCHAR_JOBS:-$(nproc)}  # DYNCHAR_JOBS=N on a shared machine
out=dist-out
version=$(sed -n 's/^project(dynchar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || refuse "no version in CMakeLists.txt (project(dynchar VERSION X.Y.Z ...))"

git rev-parse --verify -q HEAD >/dev/null || refuse "$PWD is not a git checkout with a commit"
changes=$(git status --porcelain --untracked-files=normal)
if [[ -n $changes ]]; then
    refuse "the tree has changes that are not committed:
$changes
A release is built from a commit: commit them (git add, then git commit) or set them aside
(git stash -u), then run release.sh again."
fi
checked=$(mktemp -d)
trap 'rm -rf "$checked"' EXIT
DYNCHAR_VERSION=$version python3 tools/changelog.py CHANGELOG.md "$checked/changelog" "$checked/releases.xml" \
    "dynchar" >/dev/null 2>"$checked/why" || refuse "$(cat "$checked/why")"

# Every date in the artefacts is the commit's, in every time zone; files as a fresh clone has them.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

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
# Written by Python's zipfile: the members carry the commit's date and nothing of the build
# machine (no access or change times, no owners), in the order given.
(cd build-web/site && python3 - "$site_zip" "$SOURCE_DATE_EPOCH" "${site_files[@]}" <<'PY'
import sys, time, zipfile
out, epoch, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's dates begin in 1980
with zipfile.ZipFile(out, "w") as archive:
    for name in names:
        info = zipfile.ZipInfo(name.removeprefix("./"), stamp)
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(name, "rb") as member:
            archive.writestr(info, member.read(), compresslevel=9)
PY
)
cp build-web/site/dynchar.html "$out/dynchar-$version.html"
cp build-web/site/dynchar.html "$out/dynchar.html"

echo "== dynchar $version: the source"
git archive --format=tar.gz --prefix="dynchar-$version/" -o "$out/dynchar-$version-source.tar.gz" HEAD

(cd "$out" && sha256sum -- *.deb *.zip *.exe *.html *.tar.gz > SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
echo "== dist-out/:"
ls -l "$out"
