#!/usr/bin/env python3
"""Checks that every compile command of a build carries the project's warnings.

Each BUILD_FOLDER's compile_commands.json is read: every file compiled with -Wall, -Wextra,
-Wshadow, -Wconversion and -Wsign-conversion, and with -Werror where the folder's CMakeCache.txt has DYNCHAR_WERROR on. A file compiled
without them is reported, and the test fails.

    compile_flags.py BUILD_FOLDER...
"""

import json
import pathlib
import shlex
import sys

WARNINGS = ("-Wall", "-Wextra", "-Wshadow", "-Wconversion", "-Wsign-conversion")


def werror_on(build: pathlib.Path) -> bool:
    cache = build / "CMakeCache.txt"
    for line in cache.read_text(encoding="utf-8").splitlines() if cache.is_file() else []:
        if line.startswith("DYNCHAR_WERROR:"):
            return line.split("=", 1)[1].strip().upper() in ("ON", "TRUE", "1", "YES")
    return False


def problems(build: pathlib.Path):
    commands = build / "compile_commands.json"
    if not commands.is_file():
        yield f"{commands}: missing"
        return
    wanted = WARNINGS + (("-Werror",) if werror_on(build) else ())
    entries = json.loads(commands.read_text(encoding="utf-8"))
    if not entries:
        yield f"{commands}: no compile commands"
    for entry in entries:
        words = entry.get("arguments") or shlex.split(entry["command"])
        missing = [flag for flag in wanted if flag not in words]
        if missing:
            yield f"{build}: {entry['file']} is compiled without {' '.join(missing)}"


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    found = [problem for folder in sys.argv[1:] for problem in problems(pathlib.Path(folder))]
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
