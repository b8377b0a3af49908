#!/usr/bin/env python3
"""The page's sizes that the READMEs and the browser guide give, held to the build: each within
5 % (and 3 kB) of what the web build made, so that a figure the docs type cannot go stale.

    page_sizes_test.py SITE_FOLDER       (build-web/site)

Sizes are in kB of 1000 bytes: dynchar.html; the program's three files (index.html, dynchar.js,
dynchar.wasm) and dynchar.wasm alone; the site without dynchar.html, and the same gzipped file by
file as a server sends it. Prints the figures the build gives, for the docs."""
import gzip
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# (file, pattern, the figures its groups give, in order)
PLACES = [
    ("docs/browser.md", r"page in one file of (\d+) kB", ["one_file"]),
    ("docs/browser.md", r"are (\d+) kB \(`dynchar\.wasm` (\d+)\s+kB\)", ["three", "wasm"]),
    ("docs/browser.md", r"the site is (\d+) kB, (\d+) kB as a server", ["site", "gzipped"]),
    ("docs/browser.uk.md", r"в одному файлі розміром (\d+) кБ", ["one_file"]),
    ("docs/browser.uk.md", r"займають (\d+) кБ \(`dynchar\.wasm` — (\d+) кБ\)", ["three", "wasm"]),
    ("docs/browser.uk.md", r"(\d+) кБ, а стиснений gzip, як його надсилає сервер, — (\d+) кБ", ["site", "gzipped"]),
    ("README.md", r"the whole page in one file of (\d+) kB", ["one_file"]),
    ("README.uk.md", r"уся сторінка в одному файлі \((\d+) кБ\)", ["one_file"]),
]


def built_sizes(site):
    kept = [f for f in sorted(site.iterdir()) if f.is_file() and f.name != "dynchar.html"]
    size = lambda name: (site / name).stat().st_size
    return {
        "one_file": size("dynchar.html"),
        "three": size("index.html") + size("dynchar.js") + size("dynchar.wasm"),
        "wasm": size("dynchar.wasm"),
        "site": sum(f.stat().st_size for f in kept),
        "gzipped": sum(len(gzip.compress(f.read_bytes(), 9)) for f in kept),
    }


def main():
    sizes = built_sizes(pathlib.Path(sys.argv[1]))
    print("page sizes: " + ", ".join(f"{name} {value / 1000:.0f} kB" for name, value in sizes.items()))
    failures = []
    for file, pattern, names in PLACES:
        text = " ".join((ROOT / file).read_text(encoding="utf-8").split())  # lines joined
        found = re.search(pattern, text)
        if not found:
            failures.append(f"{file}: no figure where /{pattern}/ should find one")
            continue
        for name, typed in zip(names, found.groups()):
            built = sizes[name] / 1000
            if abs(int(typed) - built) > max(3.0, 0.05 * built):
                failures.append(f"{file}: {name} {typed} kB, while the build's is {built:.0f} kB")
    for failure in failures:
        print("FAIL (page sizes): " + failure)
    print(f"{len(PLACES) - len([f for f in failures if 'no figure' in f])} places read; "
          f"{0 if not failures else len(failures)} figures off")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
