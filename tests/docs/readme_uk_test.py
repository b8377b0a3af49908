#!/usr/bin/env python3
"""Checks that README.uk.md keeps in step with README.md.

Every heading of README.md must have its counterpart in the table docs/readme-headings.uk, and
README.uk.md must hold exactly the counterparts, at the same levels and in the same order (the
developers' sections marked "-" in the table are left out). The two files link to each other at
the top, and every local link and picture of README.uk.md names a file of the repository.

Usage: readme_uk_test.py [REPOSITORY]   (the default is the folder above tests/)
"""

import re
import sys
from pathlib import Path

ENGLISH_ONLY = "-"
TOP_LINES = 5  # the links to the other language stand within the first lines
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
LOCAL_LINK = re.compile(r"\]\(([^)\s]+)\)")


def headings(text):
    """The (level, title) of every heading outside fenced code blocks."""
    found, in_code = [], False
    for line in text.splitlines():
        if FENCE.match(line):
            in_code = not in_code
        elif not in_code and (m := HEADING.match(line)):
            found.append((len(m.group(1)), m.group(2)))
    return found


def top(text):
    return "\n".join(text.splitlines()[:TOP_LINES])


def read_table(path):
    """English title -> Ukrainian title, or ENGLISH_ONLY."""
    table = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        english, arrow, ukrainian = line.partition(" -> ")
        if not arrow or not english.strip() or not ukrainian.strip():
            raise SystemExit(f"{path}:{number}: expected 'English heading -> Ukrainian heading'")
        table[english.strip()] = ukrainian.strip()
    return table


def compare_headings(expected, actual):
    """What README.uk.md's headings (actual) lack or add against the counterparts (expected)."""
    if actual == expected:
        return []
    expected_levels = {title: level for level, title in expected}
    actual_levels = {title: level for level, title in actual}
    faults = []
    for title, level in expected_levels.items():
        if title not in actual_levels:
            faults.append(f"README.uk.md lacks the heading {'#' * level} {title}")
        elif actual_levels[title] != level:
            faults.append(f'README.uk.md has "{title}" at level {actual_levels[title]}, '
                          f"where README.md has its counterpart at level {level}")
    for title, level in actual_levels.items():
        if title not in expected_levels:
            faults.append(f"README.uk.md has the heading {'#' * level} {title}, "
                          "which no section of README.md maps to")
    if not faults:
        faults.append("README.uk.md has its headings in another order than README.md: "
                      + " / ".join(f"{'#' * level} {title}" for level, title in expected))
    return faults


def check(root):
    english_text = (root / "README.md").read_text(encoding="utf-8")
    ukrainian_text = (root / "README.uk.md").read_text(encoding="utf-8")
    table = read_table(root / "docs" / "readme-headings.uk")
    english = headings(english_text)
    ukrainian = headings(ukrainian_text)
    faults = []

    untranslated = [title for _, title in english if title not in table]
    for title in untranslated:
        faults.append(f'README.md has the section "{title}" with no counterpart in '
                      "docs/readme-headings.uk: translate it into README.uk.md and add it there")
    english_titles = {title for _, title in english}
    for title in table:
        if title not in english_titles:
            faults.append(f'docs/readme-headings.uk names "{title}", which README.md no longer has')

    expected = [(level, table[title]) for level, title in english
                if title in table and table[title] != ENGLISH_ONLY]
    if not untranslated:
        faults += compare_headings(expected, ukrainian)

    if "(README.uk.md)" not in top(english_text):
        faults.append("README.md does not link to README.uk.md at its top")
    if "(README.md)" not in top(ukrainian_text):
        faults.append("README.uk.md does not link back to README.md at its top")

    for target in LOCAL_LINK.findall(ukrainian_text):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            continue
        if not (root / target.split("#")[0]).exists():
            faults.append(f"README.uk.md links to {target}, which does not exist")
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("README.uk.md has a counterpart for every section of README.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
