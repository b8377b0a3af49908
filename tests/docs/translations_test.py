#!/usr/bin/env python3
"""Checks that the Ukrainian documents keep in step with the English ones.

README.uk.md against README.md, by the table docs/readme-headings.uk, and the manual page
dist/dynchar.uk.1.in against dist/dynchar.1.in, by the table dist/dynchar.uk.1.sections: every
heading of the English document must have its counterpart in the table, and the Ukrainian
document must hold exactly the counterparts, at the same levels and in the same order (a
developers' section marked "-" in the table is left out). Besides:
- the READMEs link to each other at the top, and every local link and picture of README.uk.md
  names a file of the repository;
- the manual pages hold as many entries (.TP, .IP) under each heading, and the Ukrainian page
  names every option the English one names;
- every user page docs/NAME.md has its translation docs/NAME.uk.md (docs/development.md, for
  developers, excepted), with headings at the same levels in the same order, as many tables,
  rows and pictures, and links to files that exist.

Usage: translations_test.py [REPOSITORY]   (the default is the folder above tests/)
"""

import re
import sys
from pathlib import Path

ENGLISH_ONLY = "-"
TOP_LINES = 5  # the links to the other language stand within the first lines
MARKDOWN_HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
LOCAL_LINK = re.compile(r"\]\(([^)\s]+)\)")
MAN_HEADING = re.compile(r"^\.(SH|SS)\s+(.*?)\s*$")
MAN_ENTRY = re.compile(r"^\.(TP|IP)\b")
MAN_OPTION = re.compile(r"\\-\\-([a-z]+)")
ROFF_ESCAPES = {r"\(Fo": "«", r"\(Fc": "»", r"\(dq": '"', r"\(em": "—", r"\&": "", r"\-": "-"}


def markdown_headings(text):
    """The (level, title) of every heading outside fenced code blocks."""
    found, in_code = [], False
    for line in text.splitlines():
        if FENCE.match(line):
            in_code = not in_code
        elif not in_code and (m := MARKDOWN_HEADING.match(line)):
            found.append((len(m.group(1)), m.group(2)))
    return found


def readable_roff(text):
    for escape, character in ROFF_ESCAPES.items():
        text = text.replace(escape, character)
    return text.strip('"')


def man_sections(text):
    """(level, title, entries) for every .SH (level 1) and .SS (level 2) of a manual page."""
    sections = []
    for line in text.splitlines():
        if m := MAN_HEADING.match(line):
            sections.append([1 if m.group(1) == "SH" else 2, readable_roff(m.group(2)), 0])
        elif MAN_ENTRY.match(line) and sections:
            sections[-1][2] += 1
    return [tuple(section) for section in sections]


def man_headings(text):
    return [(level, title) for level, title, _ in man_sections(text)]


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


def compare_headings(expected, actual, name):
    """What the Ukrainian document's headings (actual) lack or add against the counterparts."""
    if actual == expected:
        return []
    expected_levels = {title: level for level, title in expected}
    actual_levels = {title: level for level, title in actual}
    faults = []
    for title, level in expected_levels.items():
        if title not in actual_levels:
            faults.append(f'{name} lacks the heading "{title}" (level {level})')
        elif actual_levels[title] != level:
            faults.append(f'{name} has "{title}" at level {actual_levels[title]}, where the '
                          f"English one has its counterpart at level {level}")
    for title, level in actual_levels.items():
        if title not in expected_levels:
            faults.append(f'{name} has the heading "{title}", which no English heading maps to')
    if not faults:
        faults.append(f"{name} has its headings in another order than the English one: "
                      + " / ".join(title for _, title in expected))
    return faults


def check_headings(english, ukrainian, table_path, headings, names):
    """Faults of the Ukrainian text's headings against the English text's, by the table."""
    english_name, ukrainian_name = names
    table = read_table(table_path)
    english_headings = headings(english)
    table_name = table_path.name
    faults = []
    untranslated = [title for _, title in english_headings if title not in table]
    for title in untranslated:
        faults.append(f'{english_name} has the section "{title}" with no counterpart in '
                      f"{table_name}: translate it into {ukrainian_name} and add it there")
    english_titles = {title for _, title in english_headings}
    for title in table:
        if title not in english_titles:
            faults.append(f'{table_name} names "{title}", which {english_name} no longer has')
    if not untranslated:
        expected = [(level, table[title]) for level, title in english_headings
                    if table[title] != ENGLISH_ONLY]
        faults += compare_headings(expected, headings(ukrainian), ukrainian_name)
    return faults


def top(text):
    return "\n".join(text.splitlines()[:TOP_LINES])


def check_readme(root):
    english = (root / "README.md").read_text(encoding="utf-8")
    ukrainian = (root / "README.uk.md").read_text(encoding="utf-8")
    faults = check_headings(english, ukrainian, root / "docs" / "readme-headings.uk",
                            markdown_headings, ("README.md", "README.uk.md"))
    if "(README.uk.md)" not in top(english):
        faults.append("README.md does not link to README.uk.md at its top")
    if "(README.md)" not in top(ukrainian):
        faults.append("README.uk.md does not link back to README.md at its top")
    for target in LOCAL_LINK.findall(ukrainian):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            continue
        if not (root / target.split("#")[0]).exists():
            faults.append(f"README.uk.md links to {target}, which does not exist")
    return faults


def check_manual(root):
    english = (root / "dist" / "dynchar.1.in").read_text(encoding="utf-8")
    ukrainian = (root / "dist" / "dynchar.uk.1.in").read_text(encoding="utf-8")
    names = ("dynchar.1.in", "dynchar.uk.1.in")
    faults = check_headings(english, ukrainian, root / "dist" / "dynchar.uk.1.sections",
                            man_headings, names)
    if not faults:
        for (_, title, entries), (_, title_uk, entries_uk) in zip(man_sections(english),
                                                                 man_sections(ukrainian)):
            if entries != entries_uk:
                faults.append(f'dynchar.uk.1.in has {entries_uk} entries under "{title_uk}", '
                              f'where dynchar.1.in has {entries} under "{title}"')
    for option in sorted(set(MAN_OPTION.findall(english)) - set(MAN_OPTION.findall(ukrainian))):
        faults.append(f"dynchar.uk.1.in does not name the option --{option}")
    return faults


ENGLISH_ONLY_PAGES = {"development.md"}
TABLE_ROW = re.compile(r"^\s*\|")
PICTURE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)\)")


def page_shape(text):
    """What a page and its translation share: heading levels, table rows, pictures."""
    rows = sum(1 for line in text.splitlines() if TABLE_ROW.match(line))
    return [level for level, _ in markdown_headings(text)], rows, PICTURE.findall(text)


def check_user_pages(root):
    faults = []
    docs = root / "docs"
    for english_path in sorted(docs.glob("*.md")):
        if english_path.name.endswith(".uk.md") or english_path.name in ENGLISH_ONLY_PAGES:
            continue
        ukrainian_path = english_path.with_name(english_path.stem + ".uk.md")
        if not ukrainian_path.exists():
            faults.append(f"docs/{english_path.name} has no translation docs/{ukrainian_path.name}")
            continue
        english = english_path.read_text(encoding="utf-8")
        ukrainian = ukrainian_path.read_text(encoding="utf-8")
        (levels, rows, pictures), (levels_uk, rows_uk, pictures_uk) = page_shape(english), page_shape(ukrainian)
        if levels != levels_uk:
            faults.append(f"docs/{ukrainian_path.name} has headings at levels {levels_uk}, "
                          f"docs/{english_path.name} at {levels}")
        if rows != rows_uk:
            faults.append(f"docs/{ukrainian_path.name} has {rows_uk} table rows, "
                          f"docs/{english_path.name} {rows}")
        if pictures != pictures_uk:
            faults.append(f"docs/{ukrainian_path.name} shows the pictures {pictures_uk}, "
                          f"docs/{english_path.name} {pictures}")
        for path, text in ((english_path, english), (ukrainian_path, ukrainian)):
            for target in LOCAL_LINK.findall(text):
                if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                    continue
                if not (docs / target.split("#")[0]).exists():
                    faults.append(f"docs/{path.name} links to {target}, which does not exist")
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    faults = check_readme(root) + check_manual(root) + check_user_pages(root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("README.uk.md, dynchar.uk.1.in and the user pages in docs/ have a counterpart for every "
          "section of the English ones")
    return 0


if __name__ == "__main__":
    sys.exit(main())
