#!/usr/bin/env bash
# The Debian package, built from the build folder into a scratch folder: its control fields and
# dependencies (found by dpkg-shlibdeps), the files it installs, the program it holds, and what
# the offline validators say of its menu entry, metainfo, manual page and of the package itself
# (lintian --pedantic: no tag at all, desktop-file-validate: not even a hint). Packaged twice with
# the same SOURCE_DATE_EPOCH, it comes out the same, byte for byte.
#
#   bash deb_test.sh CPACK BUILD_DIR VERSION
set -u

cpack=${1:?usage: deb_test.sh CPACK BUILD_DIR VERSION}
build=${2:?usage: deb_test.sh CPACK BUILD_DIR VERSION}
version=${3:?usage: deb_test.sh CPACK BUILD_DIR VERSION}
id=io.github.dynchar.dynchar

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL (package): $*" >&2; failures=$((failures + 1)); }

export SOURCE_DATE_EPOCH=1767225600 TZ=UTC
for out in out again; do
    (cd "$build" && "$cpack" -G DEB -B "$scratch/$out") >"$scratch/cpack.log" 2>&1 \
        || { cat "$scratch/cpack.log" >&2; echo "FAIL (package): cpack -G DEB failed" >&2; exit 1; }
done
name=dynchar_${version}_$(dpkg --print-architecture).deb
deb=$scratch/out/$name
[[ -f $deb ]] || { ls "$scratch/out" >&2; echo "FAIL (package): no $deb" >&2; exit 1; }
cmp -s "$deb" "$scratch/again/$name" || fail "two packagings of one build differ"
[[ $(dpkg-deb -c "$deb" | awk '{ print $4, $5 }' | sort -u) == "2026-01-01 00:00" ]] \
    || fail "the package's files are not dated SOURCE_DATE_EPOCH: $(dpkg-deb -c "$deb" | head -3)"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == dynchar ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ $(field Section) == education ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "the Maintainer is not a name and an address: $(field Maintainer)"
[[ $(field Maintainer) != *example.org* ]] || fail "the Maintainer is a placeholder: $(field Maintainer)"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for library in libsdl2-2.0-0 libpng16-16 libstdc++6 libc6; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb -I cannot read the package"

# The files.
dpkg-deb -x "$deb" "$scratch/root" || { echo "FAIL (package): dpkg-deb -x failed" >&2; exit 1; }
root=$scratch/root
for file in usr/bin/dynchar \
            usr/share/applications/$id.desktop \
            usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/$id.svg \
            usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/64x64/apps/$id.png \
            usr/share/icons/hicolor/128x128/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
            usr/share/man/man1/dynchar.1.gz usr/share/man/uk/man1/dynchar.1.gz \
            usr/share/doc/dynchar/README.md usr/share/doc/dynchar/README.uk.md \
            usr/share/doc/dynchar/THIRD-PARTY-NOTICES.md \
            usr/share/doc/dynchar/copyright usr/share/doc/dynchar/changelog.gz; do
    [[ -f $root/$file ]] || fail "the package lacks /$file"
done
# The package's own list of its files names the notices; its copyright file parses as Debian's
# format and names the compiled-in font data with its notice.
dpkg-deb -c "$deb" | grep -q ' \./usr/share/doc/dynchar/THIRD-PARTY-NOTICES\.md$' \
    || fail "dpkg-deb -c does not list /usr/share/doc/dynchar/THIRD-PARTY-NOTICES.md"
"$(dirname "$0")/../notices/notices_test.py" --copyright "$root/usr/share/doc/dynchar/copyright" \
    || fail "the package's copyright file"
for size in 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(file -b "$png") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "$png: $(file -b "$png")"
done
[[ -x $root/usr/bin/dynchar ]] || fail "/usr/bin/dynchar is not executable"
[[ $("$root/usr/bin/dynchar" --version) == "dynchar $version" ]] || fail "the packaged program says '$("$root/usr/bin/dynchar" --version)'"
grep -qx "Exec=dynchar" "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not start dynchar"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the menu entry does not name the icon $id"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo lacks release $version"
# In Ukrainian as well: the menu entry's texts, the metainfo's summary and description.
for key in 'Name[uk]' 'GenericName[uk]' 'Comment[uk]' 'Keywords[uk]'; do
    awk -F= -v key="$key" '$1 == key { found = 1 } END { exit !found }' "$root/usr/share/applications/$id.desktop" \
        || fail "the menu entry lacks $key"
done
for element in summary p caption; do
    grep -q "<$element xml:lang=\"uk\">" "$root/usr/share/metainfo/$id.metainfo.xml" \
        || fail "the metainfo has no Ukrainian <$element>"
done

# The validators.
desktop-file-validate "$root/usr/share/applications/$id.desktop" | grep . \
    && fail "desktop-file-validate found faults or hints"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
    || { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate --no-net failed"; }
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/dynchar.1.gz" 2>&1 >"$scratch/man.txt")
[[ -z $man_warnings ]] || fail "man -l warns: $man_warnings"
# On an ASCII-only terminal (LANG=C) too: the Cyrillic letters are named there.
man_warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/dynchar.1.gz" 2>&1 >"$scratch/man.ascii.txt")
[[ -z $man_warnings ]] || fail "LC_ALL=C man -l warns: $man_warnings"
tr -s " " <"$scratch/man.ascii.txt" | grep -q "short i, tse" || fail "LC_ALL=C man -l does not name the Cyrillic letters"
grep -q "EXIT STATUS" "$scratch/man.txt" || fail "the manual page did not render"
# The keys of the Ukrainian layout and the decimal comma come through as text.
tr -s ' ' <"$scratch/man.txt" | grep -q "й, ц, у, к, з, щ" || fail "the manual page lacks the Ukrainian layout's keys"
tr -s ' ' <"$scratch/man.txt" | grep -q "0,5" || fail "the manual page lacks the decimal comma"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/uk/man1/dynchar.1.gz" 2>&1 >"$scratch/man.uk.txt")
[[ -z $man_warnings ]] || fail "man -l warns of the Ukrainian page: $man_warnings"
grep -q "КОДИ ЗАВЕРШЕННЯ" "$scratch/man.uk.txt" || fail "the Ukrainian manual page did not render"
# man chooses the page by the locale, so a Ukrainian one is compiled for it (the machine may
# have none): LANG=uk_UA.UTF-8 man dynchar shows the Ukrainian page, LANG=C.UTF-8 the English.
# (localedef may end with status 1 over mere warnings; what it wrote decides.)
mkdir -p "$scratch/locales"
localedef -i uk_UA -f UTF-8 "$scratch/locales/uk_UA.UTF-8" >"$scratch/localedef.log" 2>&1
if [[ -d $scratch/locales/uk_UA.UTF-8/LC_MESSAGES ]]; then
    for locale in uk_UA.UTF-8 C.UTF-8; do
        page=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$scratch/locales" LANG=$locale \
               MANPATH="$root/usr/share/man" man -w dynchar 2>&1)
        expected=$root/usr/share/man/man1/dynchar.1.gz
        [[ $locale == uk_* ]] && expected=$root/usr/share/man/uk/man1/dynchar.1.gz
        [[ $page == "$expected" ]] || fail "LANG=$locale man dynchar chooses '$page', not $expected"
    done
else
    cat "$scratch/localedef.log" >&2
    fail "localedef cannot compile uk_UA.UTF-8"
fi
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian.log" 2>&1 \
    || { cat "$scratch/lintian.log" >&2; fail "lintian --pedantic found errors or warnings"; }
grep -v "running with root privileges" "$scratch/lintian.log" | grep . \
    && fail "lintian --pedantic has tags for the package"

(( failures == 0 )) || exit 1
echo "package: $(basename "$deb"), Depends: $depends"
