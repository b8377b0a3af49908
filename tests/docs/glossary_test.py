#!/usr/bin/env python3
"""Holds every Ukrainian text to the glossary (docs/glossary.md).

The glossary's table gives, for each notion, the Ukrainian term and, in its last column, the
words («...») that the texts do not use in its place. Every Ukrainian text of the repository
(README.uk.md, docs/*.uk.md, the Ukrainian manual page, CHANGELOG.md, the menu entry, the
metainfo, the installer's script and the program's sources with their messages, --help and the
page) is searched for those words, whole words and any case, across line breaks; a word that is
part of a term of the glossary ("коефіцієнт загасання" in "відносний коефіцієнт загасання") is
the term's. Besides, a Ukrainian word takes the typographic apostrophe (’), not the ASCII one.

Usage: glossary_test.py [REPOSITORY]   (the default is the folder above tests/)
"""

import re
import sys
from pathlib import Path

QUOTED = re.compile(r"«([^»]+)»")
CYRILLIC = "а-яА-ЯіїєґІЇЄҐ"
ASCII_APOSTROPHE = re.compile(rf"[{CYRILLIC}]'[{CYRILLIC}]")


def glossary(path):
    """(terms, replaced): the Ukrainian terms and the words the texts do not use."""
    terms, replaced = [], {}
    in_table = False
    for line in path.read_text(encoding="utf-8").splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|"):
            in_table = False
            continue
        if cells[0] == "English":
            in_table = True
            continue
        if not in_table or set(cells[0]) <= set("- "):
            continue
        if len(cells) != 4:
            raise SystemExit(f"{path}: a row of the table has {len(cells)} cells, not 4: {line}")
        english, ukrainian = cells[0], cells[1]
        terms += [ukrainian] + [part.strip() for part in re.split(r"[()]", ukrainian) if part.strip()]
        for word in QUOTED.findall(cells[3]):
            replaced[word] = f"{english}: «{ukrainian}»"
    if not replaced:
        raise SystemExit(f"{path}: no table of terms")
    return terms, replaced


def pattern(word):
    start = r"\b" if re.match(r"\w", word[0]) else ""
    end = r"\b" if re.match(r"\w", word[-1]) else ""
    return re.compile(start + r"\s+".join(re.escape(part) for part in word.split()) + end, re.IGNORECASE)


def ukrainian_texts(root):
    files = [root / "README.uk.md", root / "CHANGELOG.md", root / "dist/dynchar.uk.1.in",
             root / "dist/windows/NSIS.template.in"]
    files += sorted((root / "docs").glob("*.uk.md"))
    files += sorted((root / "dist").glob("*.desktop")) + sorted((root / "dist").glob("*.metainfo.xml.in"))
    for suffix in ("cpp", "h", "html", "js", "webmanifest"):
        files += sorted((root / "src").rglob(f"*.{suffix}"))
    return [f for f in files if f.name != "glossary.uk.md"]


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    terms, replaced = glossary(root / "docs/glossary.md")
    term_patterns = [pattern(term) for term in terms]
    faults = []
    for path in ukrainian_texts(root):
        text = path.read_text(encoding="utf-8")
        name = path.relative_to(root)
        covered = [m.span() for p in term_patterns for m in p.finditer(text)]
        for word, term in replaced.items():
            for m in pattern(word).finditer(text):
                if any(a <= m.start() and m.end() <= b for a, b in covered):
                    continue
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{name}:{line}: «{m.group(0)}» where the glossary has {term}")
        for m in ASCII_APOSTROPHE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            faults.append(f"{name}:{line}: «{m.group(0)}» takes the apostrophe ’, not '")
    for fault in faults:
        print(f"FAIL (glossary): {fault}")
    if faults:
        return 1
    print(f"glossary: {len(replaced)} replaced words, none in the Ukrainian texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
