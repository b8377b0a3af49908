#!/usr/bin/env bash
# Makes the release of the commit checked out twice, each in a fresh clone of its own, and
# compares them: every artefact must be there, pass `sha256sum -c SHA256SUMS`, and come out the
# same, byte for byte, both times. Builds everything twice (several minutes); not part of the
# test command, whose package.deb packages twice and compares, and whose package.release checks
# the refusals.
#
#   bash scripts/release-twice.sh        (DYNCHAR_JOBS=N sets the builds' jobs)
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
# Kept when the releases differ, to be looked at.
trap '[[ ${status:-1} == 0 ]] && rm -rf "$scratch"' EXIT
version=$(sed -n 's/^project(dynchar VERSION \([0-9.]*\).*/\1/p' "$repository/CMakeLists.txt")

for run in first second; do
    git clone -q "$repository" "$scratch/$run"
    echo "== release.sh, $run run"
    bash "$scratch/$run/scripts/release.sh" >"$scratch/$run.log" 2>&1 || { tail -30 "$scratch/$run.log"; exit 1; }
done
status=0
for file in "dynchar_${version}_$(dpkg --print-architecture).deb" "dynchar-$version-windows-x64.zip" \
            "dynchar-$version-setup.exe" "dynchar-$version-site.zip" "dynchar-$version.html" dynchar.html \
            "dynchar-$version-source.tar.gz" SHA256SUMS; do
    [[ -f $scratch/first/dist-out/$file ]] || { echo "FAIL: the release lacks $file"; status=1; }
done
(cd "$scratch/first/dist-out" && sha256sum -c --quiet SHA256SUMS) || { echo "FAIL: sha256sum -c"; status=1; }
if diff -r "$scratch/first/dist-out" "$scratch/second/dist-out"; then
    echo "the two releases are the same:"
    cat "$scratch/first/dist-out/SHA256SUMS"
else
    echo "FAIL: the two releases differ; both are in $scratch"
    status=1
fi
exit $status
