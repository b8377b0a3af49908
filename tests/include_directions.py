#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other one way down, in their #includes and in
their links.

    app -> study -> menu -> platform;  study -> model;  model -> nothing of the program
    platform (the core) -> nothing above it, no back-end and no host;  platform/private -> core only
    platform/host (the host's interface) -> the core;  platform/host/posix, platform/host/win32 ->
        that interface, the core
    platform/sdl, platform/headless, platform/web, platform/win32 (the back-ends) -> the core's
        public headers, and the host's interface (the Win32 window: the Windows host's UTF-16 text)
    app -> the host's interface too (the start runs on a host)
    the composition roots (src/app/main.cpp, main_web.cpp, main_windows.cpp: one per program) ->
        anything

Every #include "..." of every source file is read; an include that points up, sideways into a
back-end, or into the core's private headers from outside the core is reported with its file
and line, and the test fails. Third-party headers are checked too: SDL only in platform/sdl.

The composition roots are the files that define a program's main (or wmain), each in
COMPOSITION_ROOTS, and none passes
ROOT_LINES lines: a root only picks the host and the back-end and hands them to the start.

With the build folder given, its compile_commands.json must force no header into any source
(-include): what a file uses it includes, so that this test sees it. Its target_links.txt (the links CMake resolved, written by the
top-level CMakeLists.txt) is checked by the same table: a library of one folder that links a
library of a folder it may not include fails, such as a back-end that links the app. Only the
programs built from the composition roots link a back-end and a host with the app.

    include_directions.py SRC_FOLDER [BUILD_FOLDER]
"""

import json
import pathlib
import re
import shlex
import sys

CORE = "platform"
PRIVATE = "platform/private"
HOST = "platform/host"

# What each folder may include and link, besides itself. A new back-end or host is one row.
ALLOWED = {
    "model": set(),
    CORE: {PRIVATE},
    PRIVATE: {CORE},
    HOST: {CORE},
    "platform/host/posix": {HOST, CORE},
    "platform/host/win32": {HOST, CORE},
    "platform/sdl": {HOST, CORE},
    # The Windows window runs on the Windows host alone, whose UTF-16 conversions it uses.
    "platform/win32": {"platform/host/win32", HOST, CORE},
    "platform/headless": {CORE},
    "platform/web": {CORE},
    "menu": {CORE},
    "study": {"menu", "model", CORE},
    # The start of the window programs runs on a host, through its interface.
    "app": {"study", "menu", "model", HOST, CORE},
}

# The composition roots: each program's main, which picks its back-end and host.
COMPOSITION_ROOTS = {
    "app/main.cpp",      # the window program
    "app/main_web.cpp",  # the page
    "app/main_windows.cpp",  # the Windows program
}

# The longest a composition root may be.
ROOT_LINES = 40

# Third-party headers and the folders that may include them.
THIRD_PARTY = {
    "SDL.h": {"platform/sdl"},
    "emscripten.h": {"platform/web"},
    "png.h": {"platform/host/posix"},
    "windows.h": {"platform/win32", "platform/host/win32"},
}

ENTRY = re.compile(r"^int w?main\(", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative: str) -> str:
    """The folder of a file below src/, as the keys of ALLOWED name them."""
    return str(pathlib.PurePosixPath(relative).parent)


def include_problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative)
        if here not in ALLOWED:
            yield f"{relative}: the folder {here}/ has no place in the order of folders"
            continue
        root = relative in COMPOSITION_ROOTS
        lines = path.read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            if kind == "<":
                users = THIRD_PARTY.get(name)
                if users is not None and here not in users:
                    yield f"{relative}:{number}: <{name}> belongs to {', '.join(sorted(users))}/ only"
                continue
            target = folder_of(name)
            if not (src / name).is_file():
                yield f'{relative}:{number}: "{name}" is no file below src/'
            elif not root and target != here and target not in ALLOWED[here]:
                yield f'{relative}:{number}: {here}/ must not include "{name}" ({target}/)'


def root_problems(src: pathlib.Path):
    found = {path.relative_to(src).as_posix() for path in src.rglob("*.cpp")
             if ENTRY.search(path.read_text(encoding="utf-8"))}
    for relative in sorted(found - COMPOSITION_ROOTS):
        yield f"{relative}: a program's entry that is not in COMPOSITION_ROOTS"
    for relative in sorted(COMPOSITION_ROOTS):
        path = src / relative
        if not path.is_file():
            yield f"{relative}: in COMPOSITION_ROOTS, but no such file"
            continue
        lines = len(path.read_text(encoding="utf-8").splitlines())
        if lines > ROOT_LINES:
            yield f"{relative}: {lines} lines; a composition root only picks parts (at most {ROOT_LINES})"


def forced_include_problems(build: pathlib.Path):
    """Every -include of the build's compile commands: a header forced into a source is an include
    that no #include line shows."""
    commands = build / "compile_commands.json"
    if not commands.is_file():
        yield f"{commands}: missing (the build exports its compile commands)"
        return
    for entry in json.loads(commands.read_text(encoding="utf-8")):
        arguments = entry.get("arguments") or shlex.split(entry.get("command", ""))
        for i, argument in enumerate(arguments):
            if argument == "-include" or (argument.startswith("-include") and len(argument) > len("-include")):
                forced = arguments[i + 1] if argument == "-include" and i + 1 < len(arguments) else argument[8:]
                yield f"{entry.get('file')}: the build forces {forced} into it (-include)"


def targets_of(src: pathlib.Path, links: pathlib.Path):
    """name -> (the folder below src/ it belongs to, the names it links). The folder is "ROOT" for
    a program built from a composition root, and None for a target with no place in the order: a
    test, a tool, or a program with sources outside src/."""
    targets = {}
    for line in links.read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        name, kind, source_dir, sources, linked = (line.split("\t") + [""] * 5)[:5]
        folders, outside = set(), False
        for source in filter(None, sources.split(";")):
            path = pathlib.Path(source_dir, source).resolve()
            try:
                relative = path.relative_to(src.resolve()).as_posix()
            except ValueError:
                outside = True  # a generated source of a library, or a test's or a tool's own
                continue
            folders.add("ROOT" if relative in COMPOSITION_ROOTS else folder_of(relative))
        if not folders or (outside and kind == "EXECUTABLE"):
            folder = None
        elif "ROOT" in folders:
            folder = "ROOT"
        else:
            # The core and its private part, say: the shallowest folder names the library.
            folder = min(folders, key=lambda f: (f.count("/"), f))
        targets[name] = (folder, [item for item in linked.split(";") if item])
    return targets


def link_problems(src: pathlib.Path, links: pathlib.Path):
    if not links.is_file():
        yield f"{links}: missing (configure the build with the top-level CMakeLists.txt)"
        return
    targets = targets_of(src, links)
    for name, (here, linked) in sorted(targets.items()):
        if here is None or here == "ROOT":
            continue  # tests, tools and the programs may link any library
        if here not in ALLOWED:
            yield f"{name}: the folder {here}/ has no place in the order of folders"
            continue
        for other in linked:
            if other not in targets:
                continue  # a third-party library, or a flag
            there = targets[other][0]
            if there == "ROOT" or (there is not None and there != here and there not in ALLOWED[here]):
                yield f"{name} ({here}/) must not link {other} ({there}/)"


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    src = pathlib.Path(sys.argv[1])
    found = list(include_problems(src)) + list(root_problems(src))
    if len(sys.argv) == 3:
        build = pathlib.Path(sys.argv[2])
        found += list(link_problems(src, build / "target_links.txt"))
        found += list(forced_include_problems(build))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) or link(s) point the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
