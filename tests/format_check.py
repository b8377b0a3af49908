#!/usr/bin/env python3
"""Checks the C++ sources against .clang-format, in what they must hold.

clang-format 14 formats every .cpp and .h of src/, tests/, fuzz/, bench/ and tools/ with the
repository's .clang-format; a file fails when the result differs from it in anything but
whitespace: #includes out of order within their block, a namespace closed without its comment.
Spacing and line breaks are the author's (see .clang-format). A failing file is named with the
first line that differs.

    format_check.py REPOSITORY [CLANG_FORMAT]
"""

import difflib
import pathlib
import re
import subprocess
import sys

FOLDERS = ("src", "tests", "fuzz", "bench", "tools")
WHITESPACE = re.compile(r"\s+")


def sources(repository: pathlib.Path):
    for folder in FOLDERS:
        for path in sorted((repository / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and "node_modules" not in path.parts:
                yield path


def first_difference(written: str, formatted: str) -> str:
    for line in difflib.unified_diff(written.splitlines(), formatted.splitlines(), lineterm="", n=0):
        if line.startswith(("-", "+")) and not line.startswith(("---", "+++")) and line[1:].strip():
            return line
    return ""


def main() -> int:
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    repository = pathlib.Path(sys.argv[1])
    clang_format = sys.argv[2] if len(sys.argv) == 3 else "clang-format-14"
    style = f"--style=file:{repository / '.clang-format'}"
    failed = 0
    for path in sources(repository):
        written = path.read_text(encoding="utf-8")
        result = subprocess.run([clang_format, style, str(path)], capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            print(f"{path}: clang-format failed: {result.stderr.strip()}", file=sys.stderr)
            failed += 1
        elif WHITESPACE.sub("", result.stdout) != WHITESPACE.sub("", written):
            print(f"{path.relative_to(repository)}: not as .clang-format has it: {first_difference(written, result.stdout)}",
                  file=sys.stderr)
            failed += 1
    if failed:
        print(f"{failed} file(s) differ; clang-format-14 -i FILE shows the order it wants", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
