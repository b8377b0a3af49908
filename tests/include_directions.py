#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other one way down.

    app -> study -> menu -> platform;  study -> model;  model -> nothing of the program
    platform (the core) -> nothing above it and no back-end;  platform/private -> core only
    platform/sdl, platform/headless, platform/web (the back-ends) -> the core's public headers only

Every #include "..." of every source file is read; an include that points up, sideways into a
back-end, or into the core's private headers from outside the core is reported with its file
and line, and the test fails. Third-party headers are checked too: SDL only in platform/sdl.

    include_directions.py SRC_FOLDER
"""

import pathlib
import re
import sys

CORE = "platform"
PRIVATE = "platform/private"

# What each folder may include, besides itself.
ALLOWED = {
    "model": set(),
    CORE: {PRIVATE},
    PRIVATE: {CORE},
    "platform/sdl": {CORE},
    "platform/headless": {CORE},
    "platform/web": {CORE},
    "menu": {CORE},
    "study": {"menu", "model", CORE},
    # main() attaches the window back-end, or in the web build the page's.
    "app": {"study", "menu", "model", CORE, "platform/sdl", "platform/web"},
}

# Third-party headers and the folders that may include them.
THIRD_PARTY = {"SDL.h": {"platform/sdl"}, "emscripten.h": {"platform/web"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative: str) -> str:
    """The folder of a file below src/, as the keys of ALLOWED name them."""
    return str(pathlib.PurePosixPath(relative).parent)


def problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        here = folder_of(relative)
        if here not in ALLOWED:
            yield f"{relative}: the folder {here}/ has no place in the order of folders"
            continue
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
            elif target != here and target not in ALLOWED[here]:
                yield f'{relative}:{number}: {here}/ must not include "{name}" ({target}/)'


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem, file=sys.stderr)
    if found:
        print(f"{len(found)} include(s) point the wrong way", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
