#!/usr/bin/python3
"""Keeps the notices of what the program carries true.

  notices_test.py [--web-trace FILE] [--windows-trace FILE] [--require-web]
      THIRD-PARTY-NOTICES.md is what scripts/third-party-notices.py writes from this machine's
      packages (skipped, with a line saying so, where one of them is missing), and every file
      of the toolchain that a build links (the files under /usr/ in its link trace, written by
      cmake/link_trace.cmake) is named by a part of the notices ("Carried as"), for the web
      page a part of those the site shows. A missing trace is skipped with a line saying so,
      the web page's only without --require-web.
  notices_test.py --copyright FILE
      FILE (the package's copyright) parses as Debian's copyright format, and its paragraph for
      the compiled-in font data quotes u_vga16.bdf's notice as console-setup-linux gives it.

Needs Debian's python3-debian.
"""

import argparse
import gzip
import importlib.util
import pathlib
import re
import subprocess
import sys
import tempfile

from debian import copyright as debian_copyright

REPO = pathlib.Path(__file__).resolve().parents[2]
NOTICES = REPO / "THIRD-PARTY-NOTICES.md"
GENERATOR = REPO / "scripts" / "third-party-notices.py"
FONTS_COPYRIGHT = pathlib.Path("/usr/share/doc/console-setup-linux/copyright.fonts.gz")
FONT_DATA = "generated/font_data.cpp"

failures = []


def generator():
    found = importlib.util.spec_from_file_location("third_party_notices", GENERATOR)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def fail(message):
    failures.append(message)
    print("FAIL (notices): " + message, file=sys.stderr)


def carried(notices_text):
    """Every file name the notices' parts are carried as."""
    names = set()
    for line in notices_text.splitlines():
        if line.startswith("Carried as:"):
            names.update(re.findall(r"`([^`]+)`", line))
    return names


def toolchain_files(trace):
    """The files under /usr/ that a link trace lists, by name: an archive member as its archive."""
    names = set()
    for line in trace.read_text(encoding="utf-8").splitlines():
        path = line.strip()
        if not path.startswith("/usr/"):
            continue
        names.add(pathlib.PurePosixPath(re.sub(r"\(.*\)$", "", path)).name)
    return names


def check_generated():
    with tempfile.TemporaryDirectory() as scratch:
        written = pathlib.Path(scratch) / "notices.md"
        result = subprocess.run([sys.executable, str(GENERATOR), str(written)], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"SKIP (notices): not compared with the packages: {result.stderr.strip()}")
            return
        if written.read_text(encoding="utf-8") != NOTICES.read_text(encoding="utf-8"):
            fail("THIRD-PARTY-NOTICES.md is not what scripts/third-party-notices.py writes from the packages "
                 "installed: run it and commit the result")


def check_links(build, trace, required, names):
    if not trace.is_file():
        message = f"no link trace of the {build} ({trace}): its libraries are not compared with the notices"
        if required:
            fail(message)
        else:
            print("SKIP (notices): " + message)
        return
    linked = toolchain_files(trace)
    if not linked:
        fail(f"the link trace of the {build} ({trace}) names no file of the toolchain")
    for name in sorted(linked - names):
        fail(f"the {build} links {name}, which no part of THIRD-PARTY-NOTICES.md is carried as: "
             "add its notice (scripts/third-party-notices.py)")
    print(f"notices: the {build} links {len(linked)} files of the toolchain, each with its notice")


def plain(text):
    """A field of a Debian copyright file as plain text."""
    return "\n".join("" if line.strip() == "." else line[1:] if line.startswith(" ") else line
                     for line in text.split("\n")).strip("\n")


def check_copyright(path):
    try:
        parsed = debian_copyright.Copyright(path.read_text(encoding="utf-8").splitlines(), strict=True)
    except (OSError, ValueError, debian_copyright.Error) as error:
        fail(f"{path} does not parse as Debian's copyright format: {error}")
        return
    font = next((p for p in parsed.all_files_paragraphs() if FONT_DATA in p.files), None)
    if font is None:
        fail(f"{path} has no Files paragraph for {FONT_DATA}, the compiled-in font data")
        return
    if "Dmitry Bolkhovityanov" not in font.copyright:
        fail(f"{path}: the font data's Copyright names no Dmitry Bolkhovityanov: {font.copyright}")
    comment = " ".join((font.comment or "").split())
    for words in ("console-setup-linux", "All console fonts are public domain by nature.", "u_vga16.bdf"):
        if words not in comment:
            fail(f"{path}: the font data's Comment does not say where it comes from ({words!r})")
    licence = next((p for p in parsed.all_license_paragraphs()
                    if p.license.synopsis == font.license.synopsis), None)
    if licence is None:
        fail(f"{path}: no License paragraph for {font.license.synopsis}")
        return
    if not FONTS_COPYRIGHT.is_file():
        print(f"SKIP (notices): no {FONTS_COPYRIGHT}: the font data's notice is not compared with it")
        return
    fonts = gzip.decompress(FONTS_COPYRIGHT.read_bytes()).decode("utf-8")
    section = fonts.split("== u_vga16.bdf\n", 1)[1].split("\n== ", 1)[0].strip("\n")
    notice = section.split("\n", 2)[2].strip("\n")  # after the copyright line and its blank line
    if plain(licence.license.text) != notice:
        fail(f"{path}: the font data's licence is not u_vga16.bdf's notice in {FONTS_COPYRIGHT}, word for word")
    elif not failures:
        print(f"notices: {path} parses, and quotes the font data's notice")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--web-trace", type=pathlib.Path, default=REPO / "build-web" / "dynchar.link-trace.txt")
    parser.add_argument("--windows-trace", type=pathlib.Path,
                        default=REPO / "build-windows" / "dynchar.link-trace.txt")
    parser.add_argument("--require-web", action="store_true")
    parser.add_argument("--copyright", type=pathlib.Path)
    options = parser.parse_args()
    if options.copyright:
        check_copyright(options.copyright)
    else:
        check_generated()
        notices = NOTICES.read_text(encoding="utf-8")
        check_links("web page", options.web_trace, options.require_web, carried(generator().page_notices(notices)))
        check_links("Windows program", options.windows_trace, False, carried(notices))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
