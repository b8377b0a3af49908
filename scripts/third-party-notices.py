#!/usr/bin/python3
"""Writes THIRD-PARTY-NOTICES.md: the notices of what the builds of dynchar carry besides its own code.

Every text is quoted from the copyright files of the Debian packages the builds take it from, on
this machine, and every version is that of the package installed:

  - the console fonts' glyphs, compiled into every build (console-setup-linux);
  - the web page's runtime: Emscripten's JavaScript and system libraries, musl, libc++ and
    libc++abi, compiler-rt, dlmalloc (emscripten);
  - the Windows program's static runtime: mingw-w64's C runtime and winpthreads
    (mingw-w64-x86-64-dev), and GCC's libstdc++ and libgcc (gcc-mingw-w64-x86-64-posix).

  scripts/third-party-notices.py [OUTPUT]     (THIRD-PARTY-NOTICES.md of the checkout unless told)
  scripts/third-party-notices.py --page NOTICES OUTPUT
      the notices of the parts the web page carries alone (every build's and the page's), as the
      site serves them (the web build runs this)

Each part names the files the linker takes it from ("Carried as"); tests/notices/notices_test.py
fails when a build links a file that no part names, and when THIRD-PARTY-NOTICES.md is not what
this script writes. Needs Debian's python3-debian.
"""

import gzip
import pathlib
import re
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent

CONSOLE_SETUP_DOC = pathlib.Path("/usr/share/doc/console-setup-linux")
EMSCRIPTEN = pathlib.Path("/usr/share/emscripten")
EMSCRIPTEN_COPYRIGHT = pathlib.Path("/usr/share/doc/emscripten/copyright")
MINGW_COPYRIGHT = pathlib.Path("/usr/share/doc/mingw-w64-x86-64-dev/copyright")
GCC_COPYRIGHT = pathlib.Path("/usr/share/doc/gcc-mingw-w64-base/copyright")
COMMON_LICENSES = pathlib.Path("/usr/share/common-licenses")

# The Debian packages every part is quoted from, in the order of the notices.
PACKAGES = ["console-setup-linux", "emscripten", "mingw-w64-x86-64-dev", "gcc-mingw-w64-x86-64-posix"]


class Missing(Exception):
    """A package the notices are quoted from is not installed."""


def version_of(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout:
        raise Missing(package)
    return result.stdout


def read(path, package):
    try:
        return path.read_text(encoding="utf-8")
    except FileNotFoundError:
        raise Missing(package) from None


def debian_text(text):
    """A field of a Debian copyright file as plain text: the continuation lines' leading blank
    removed, and "." lines made empty."""
    lines = text.split("\n")
    return "\n".join("" if line.strip() == "." else line[1:] if line.startswith(" ") else line
                     for line in lines).strip("\n")


class DebianCopyright:
    """A copyright file of the Debian format: the licence texts of its paragraphs by name."""

    def __init__(self, path, package):
        from debian import copyright as debian_copyright  # python3-debian: only for writing the notices
        self.parsed = debian_copyright.Copyright(read(path, package).splitlines(), strict=False)

    def license(self, name):
        for paragraph in self.parsed.all_license_paragraphs():
            if paragraph.license.synopsis == name:
                return debian_text(paragraph.license.text)
        raise KeyError(name)

    def files(self, pattern):
        """The Files paragraph that lists the pattern."""
        for paragraph in self.parsed.all_files_paragraphs():
            if pattern in paragraph.files:
                return paragraph
        raise KeyError(pattern)

    def files_license(self, pattern):
        return debian_text(self.files(pattern).license.text)

    def files_copyright(self, pattern):
        return "\n".join(line.strip() for line in self.files(pattern).copyright.strip().splitlines())


def block(text):
    return "```text\n" + text.strip("\n") + "\n```\n"


def carried_as(names):
    return "Carried as: " + " ".join(f"`{n}`" for n in names) + "\n"


def font_notice():
    """console-setup's statement on the console fonts, and the notice of u_vga16.bdf."""
    statement = "All console fonts are public domain by nature."
    if statement not in read(CONSOLE_SETUP_DOC / "copyright", "console-setup-linux"):
        sys.exit("third-party-notices: console-setup's copyright no longer says: " + statement)
    try:
        fonts = gzip.decompress((CONSOLE_SETUP_DOC / "copyright.fonts.gz").read_bytes()).decode("utf-8")
    except FileNotFoundError:
        raise Missing("console-setup-linux") from None
    section = fonts.split("== u_vga16.bdf\n", 1)[1].split("\n== ", 1)[0]
    return statement, section.strip("\n")


def notices():
    versions = {p: version_of(p) for p in PACKAGES}
    statement, vga16 = font_notice()
    emscripten = DebianCopyright(EMSCRIPTEN_COPYRIGHT, "emscripten")
    emscripten_version = read(EMSCRIPTEN / "emscripten-version.txt", "emscripten").strip().strip('"')
    musl = read(EMSCRIPTEN / "system/lib/libc/musl/COPYRIGHT", "emscripten")
    apache = read(COMMON_LICENSES / "Apache-2.0", "base-files")
    gpl3 = read(COMMON_LICENSES / "GPL-3", "base-files")
    mingw = DebianCopyright(MINGW_COPYRIGHT, "mingw-w64-x86-64-dev")
    gcc = read(GCC_COPYRIGHT, "gcc-mingw-w64-base")
    exception = "GCC RUNTIME LIBRARY EXCEPTION" + gcc.split("GCC RUNTIME LIBRARY EXCEPTION", 1)[1]
    exception = exception.split("\n\n\n", 1)[0]
    gcc_version = versions["gcc-mingw-w64-x86-64-posix"].split("-")[0]
    mingw_version = versions["mingw-w64-x86-64-dev"].split("-")[0]

    out = []
    add = out.append
    add("# Third-party notices\n")
    add("dynchar is free software under the MIT licence (`LICENSE`). Besides its own code, its builds "
        "carry the parts below, each under its own licence, whose notices follow. The Linux program "
        "uses SDL2, libpng, zlib and the C and C++ libraries of the system it runs on; they are not "
        "part of it, and their notices come with the system's packages.\n")
    add("This file is written by `scripts/third-party-notices.py` from the copyright files of the "
        "Debian packages the parts are taken from; the versions are those of the packages.\n")
    add("| part | carried by | version | licence |\n| --- | --- | --- | --- |\n"
        f"| [The console fonts' glyphs](#the-console-fonts-glyphs) | every build | console-setup {versions['console-setup-linux']} | public domain; the 8 x 16 glyphs under Dmitry Bolkhovityanov's permission notice |\n"
        f"| [Emscripten's runtime](#emscriptens-runtime) | the web page | Emscripten {emscripten_version} (Debian {versions['emscripten']}) | MIT or University of Illinois/NCSA |\n"
        f"| [musl](#musl) | the web page | Emscripten {emscripten_version}'s copy | MIT |\n"
        f"| [libc++, libc++abi and compiler-rt](#libc-libcabi-and-compiler-rt) | the web page | Emscripten {emscripten_version}'s copy | Apache 2.0 with LLVM exceptions |\n"
        f"| [dlmalloc](#dlmalloc) | the web page | Emscripten {emscripten_version}'s copy | public domain |\n"
        f"| [The mingw-w64 runtime](#the-mingw-w64-runtime) | the Windows program | mingw-w64 {mingw_version} (Debian {versions['mingw-w64-x86-64-dev']}) | Zope Public License 2.1 and others |\n"
        f"| [winpthreads](#winpthreads) | the Windows program | mingw-w64 {mingw_version} | MIT (Expat); BSD 3-clause |\n"
        f"| [GCC's runtime: libstdc++ and libgcc](#gccs-runtime-libstdc-and-libgcc) | the Windows program | GCC {gcc_version} (Debian {versions['gcc-mingw-w64-x86-64-posix']}) | GPL 3 or later with the GCC Runtime Library Exception 3.1 |\n")

    add("## The console fonts' glyphs\n")
    add("The 8 x 8 and 8 x 16 glyphs of every screen are compiled into the program (the generated "
        "`font_data.cpp`) from the console fonts Uni2-VGA8 and Uni2-VGA16 of Debian's "
        f"console-setup-linux {versions['console-setup-linux']}. Its copyright file says:\n")
    add(block(statement))
    add("and its `copyright.fonts` gives the notice of `u_vga16.bdf`, the source of the 8 x 16 glyphs:\n")
    add(block(vga16))
    add(carried_as(["font_data.cpp"]))

    add("\n## Emscripten's runtime\n")
    add(f"The page's JavaScript runtime (in `dynchar.js`) and Emscripten's own system code, from "
        f"Emscripten {emscripten_version}.\n")
    add(block("Copyright " + emscripten.files_copyright("*")))
    add("Emscripten is available under two separate licenses, the MIT license and the University of "
        "Illinois/NCSA Open Source License:\n")
    add(block(emscripten.license("Expat")))
    add(block(emscripten.license("NCSA~Mozilla")))
    add(carried_as(["dynchar.js", "libstubs.a", "libnoexit.a"]))

    add("\n## musl\n")
    add("The C library of the page (Emscripten's copy of musl, with Emscripten's own additions under "
        "the licences above).\n")
    add(block(musl))
    add(carried_as(["libc.a", "libc-optz.a"]))

    add("\n## libc++, libc++abi and compiler-rt\n")
    add("The C++ library, its ABI library and the compiler's runtime functions of the page, from the "
        "LLVM Project (Emscripten's copies; their contributors are listed in the `CREDITS.TXT` of "
        "`system/lib/libcxx`, `system/lib/libcxxabi` and `system/lib/compiler-rt` in Emscripten). "
        "Part of the LLVM Project, under the Apache License v2.0 with LLVM Exceptions:\n")
    add(block(apache))
    add("---- LLVM Exceptions to the Apache 2.0 License ----\n")
    add(block(emscripten.files_license("system/lib/libcxx/*")))
    add("The older parts of these libraries are also under the University of Illinois/NCSA Open "
        "Source License of the LLVM Team:\n")
    add(block(emscripten.license("NCSA~LLVM")))
    add(carried_as(["libc++-noexcept.a", "libc++abi-noexcept.a", "libcompiler_rt.a"]))

    add("\n## dlmalloc\n")
    add("The page's memory allocator, by Doug Lea.\n")
    add(block(emscripten.files_license("system/lib/dlmalloc.c")))
    add(carried_as(["libdlmalloc.a"]))

    add("\n## The mingw-w64 runtime\n")
    add(f"The C runtime of the Windows program and the import libraries of Windows' own DLLs, from "
        f"mingw-w64 {mingw_version}, linked into `dynchar.exe`.\n")
    add(block("Copyright " + mingw.files_copyright("*")))
    add(block(mingw.files_license("*")))
    add("Parts of the C runtime are under these notices:\n")
    for pattern, what in [("mingw-w64-crt/gdtoa/*", "gdtoa (number conversions)"),
                          ("mingw-w64-crt/gdtoa/qnan.c", "gdtoa"),
                          ("mingw-w64-crt/math/s_erf.c", "mathematical functions"),
                          ("mingw-w64-crt/misc/basename.c", "formatted output, basename and dirname")]:
        add(f"{what}:\n")
        add(block("Copyright " + mingw.files_copyright(pattern) + "\n\n" + mingw.files_license(pattern)))
    add("getopt, copyright " + ", ".join(mingw.files_copyright("mingw-w64-crt/misc/getopt.c").splitlines())
        + ":\n")
    add(block(mingw.license("BSD-2-clause-NetBSD")))
    add(block(mingw.license("ISC")))
    add("strtok_r, copyright " + ", ".join(mingw.files_copyright("mingw-w64-crt/stdio/strtok_r.c").splitlines())
        + ":\n")
    add(block(mingw.license("BSD-3-clause")))
    add(carried_as(["crt2.o", "crt2u.o", "libmingw32.a", "libmingwex.a", "libmsvcrt.a", "libmoldname.a",
                    "libkernel32.a", "libuser32.a", "libgdi32.a", "libwinspool.a", "libshell32.a",
                    "libole32.a", "liboleaut32.a", "libuuid.a", "libcomdlg32.a", "libadvapi32.a",
                    "libwinmm.a", "libwindowscodecs.a"]))

    add("\n## winpthreads\n")
    add(f"The POSIX threads of the Windows program's C++ library, from mingw-w64 {mingw_version}.\n")
    add(block("Copyright " + mingw.files_copyright("mingw-w64-libraries/winpthreads/*")))
    add(block(mingw.license("expat")))
    add("Its `pthread.h`:\n")
    add(block("Copyright " + mingw.files_copyright("mingw-w64-libraries/winpthreads/include/pthread.h") + "\n\n"
              + mingw.files_license("mingw-w64-libraries/winpthreads/include/pthread.h")))
    add(carried_as(["libpthread.a", "libwinpthread.a"]))

    add("\n## GCC's runtime: libstdc++ and libgcc\n")
    add(f"The C++ library and the compiler's runtime of the Windows program, from GCC {gcc_version}, "
        "under the GNU General Public License, version 3 or later, with version 3.1 of the GCC Runtime "
        "Library Exception, which lets them be linked into a program of any licence:\n")
    add(block(exception))
    add(block(gpl3))
    add(carried_as(["libstdc++.a", "libgcc.a", "libgcc_eh.a", "crtbegin.o", "crtend.o"]))
    return "\n".join(out)


# The table rows of the parts the page carries.
PAGE_ROW = re.compile(r"^\| \[([^\]]+)\]\(#[^)]*\) \| (?:every build|the web page) \|")


def page_notices(text):
    """The notices of the parts the web page carries: the table's rows and the sections of the
    parts carried by every build and by the page."""
    head, *sections = re.split(r"\n(?=## )", text)
    kept = {m.group(1) for m in map(PAGE_ROW.match, head.splitlines()) if m}
    rows = [line for line in head.splitlines() if not line.startswith("| [") or PAGE_ROW.match(line)]
    head = "\n".join(rows).replace(
        "its builds carry the parts below",
        "the web page carries the parts below (THIRD-PARTY-NOTICES.md of its source has those of every build)", 1)
    head = re.sub(r" The Linux program uses .*? system's packages\.", "", head, count=1)
    parts = [s for s in sections if s.splitlines()[0][3:] in kept]
    if len(parts) != len(kept):
        sys.exit("third-party-notices: the table and the sections of the notices name different parts")
    return "\n".join([head.rstrip("\n") + "\n", *parts])


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--page":
        output = pathlib.Path(sys.argv[3])
        output.write_text(page_notices(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")), encoding="utf-8")
        return 0
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else REPO / "THIRD-PARTY-NOTICES.md"
    try:
        text = notices()
    except Missing as missing:
        sys.exit(f"third-party-notices: {missing} is not installed (scripts/install-deps.sh --tests installs it)")
    output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
