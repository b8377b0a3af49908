#!/usr/bin/env bash
# scripts/release.sh refuses, before it writes anything, what would make a release that does not
# match its commit or lacks its changelog: a clone with a changed or an untracked file, a version
# without its CHANGELOG.md section, a section with fewer Ukrainian items than English ones. Each
# refusal names the fix. (The release of a clean clone, twice, with every artefact compared:
# scripts/release-twice.sh, which builds everything and is not part of the test command.)
#
#   bash release_test.sh REPOSITORY
set -u

repository=${1:?usage: release_test.sh REPOSITORY}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL (release): $*" >&2; failures=$((failures + 1)); }

clone=$scratch/clone
git clone -q "$repository" "$clone" || { echo "FAIL (release): cannot clone $repository" >&2; exit 1; }
git -C "$clone" config user.email "release-test@localhost"
git -C "$clone" config user.name "release test"
version=$(sed -n 's/^project(dynchar VERSION \([0-9.]*\).*/\1/p' "$clone/CMakeLists.txt")

# Runs release.sh in the clone, which must refuse with status 1, a line that contains $2, and
# nothing written: no dist-out/ and no build folder.
expect_refusal() {
    local what=$1 expected=$2 status
    timeout 60 bash "$clone/scripts/release.sh" >"$scratch/out" 2>"$scratch/err"
    status=$?
    (( status == 1 )) || fail "$what: release.sh ended with status $status, not 1: $(cat "$scratch/err")"
    grep -qF -- "$expected" "$scratch/err" || fail "$what: release.sh did not say '$expected': $(cat "$scratch/err")"
    for folder in dist-out build build-web build-windows; do
        [[ ! -e $clone/$folder ]] || fail "$what: release.sh wrote $folder/"
    done
    rm -rf "$clone"/dist-out "$clone"/build "$clone"/build-web "$clone"/build-windows
}

# A changed file, then a new file that is not committed.
echo "changed" >>"$clone/README.md"
expect_refusal "a changed file" " M README.md"
grep -q "git stash -u" "$scratch/err" || fail "the refusal of a changed tree names no way out"
git -C "$clone" checkout -q -- README.md
echo "new" >"$clone/notes.txt"
expect_refusal "an untracked file" "?? notes.txt"
rm "$clone/notes.txt"

# A raised version, committed, without its CHANGELOG.md section.
sed -i "s/^project(dynchar VERSION $version /project(dynchar VERSION 9.9.9 /" "$clone/CMakeLists.txt"
git -C "$clone" commit -qam "9.9.9"
expect_refusal "a version without its changelog" "add the section '## 9.9.9 (YYYY-MM-DD)'"

# Its section in English alone.
{ sed -n '1,/^## /{/^## /!p}' "$clone/CHANGELOG.md"
  printf '## 9.9.9 (2030-01-01)\n\n- A change.\n\n'
  sed -n '/^## /,$p' "$clone/CHANGELOG.md"; } >"$scratch/changelog"
cp "$scratch/changelog" "$clone/CHANGELOG.md"
git -C "$clone" commit -qam "9.9.9's changelog, in English"
expect_refusal "a changelog in English alone" "1 English and 0 Ukrainian items"
grep -q "Українською:" "$scratch/err" || fail "the refusal of a one-language changelog does not say how to write it"

(( failures == 0 )) || exit 1
echo "release: a dirty clone, a version without its changelog and a changelog in one language are refused, nothing written"
