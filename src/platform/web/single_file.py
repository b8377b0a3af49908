#!/usr/bin/env python3
"""Composes dynchar.html, the page as one file that needs nothing else: the site's index.html
with the program's script (dynchar.js), its module (dynchar.wasm gzipped, in base64: a half of
the module's size) and the notices of what it carries (THIRD-PARTY-NOTICES.txt) in data blocks,
the SHA-256 digest of the three after them, and the icon as a data: address. The page's loader
checks the digest and runs the carried script, and page.js unpacks and compiles the carried
module and shows the carried notices, instead of loading dynchar.js, dynchar.wasm and
THIRD-PARTY-NOTICES.txt. The file is UTF-8 with a byte order mark, which browsers read as UTF-8
whatever charset a server declares for it.

    single_file.py INDEX_HTML DYNCHAR_JS DYNCHAR_WASM ICON_SVG NOTICES_TXT OUTPUT

Whatever the composition cannot do safely (a script that would end its data block early, a
missing marker, a file of the site still named) ends the run with a message and exit status 1,
and no OUTPUT is written.
"""

import base64
import gzip
import hashlib
import os
import re
import sys

MARKER = "<!-- dynchar.html carries the program here. -->"


def fail(message):
    print(f"single_file.py: {message}", file=sys.stderr)
    sys.exit(1)


def data_block(element_id, kind, text):
    # The text of a script element ends at the first "</script" and is parsed oddly after a
    # "<!--": neither may stand in a data block.
    lowered = text.lower()
    if "</script" in lowered or "<!--" in lowered:
        fail(f"{element_id}: the text holds '</script' or '<!--' and cannot stand in a data block")
    return f'<script id="{element_id}" type="{kind}">{text}</script>\n'


def digest_of(texts):
    # As the loader takes them: the texts as the browser reads them (a line end of any kind as
    # "\n"), each ended by a NUL, in UTF-8.
    joined = "".join(text.replace("\r\n", "\n").replace("\r", "\n") + "\0" for text in texts)
    return hashlib.sha256(joined.encode("utf-8")).hexdigest()


def read(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError as error:
        fail(f"{path}: {error.strerror}")


def compose(index_html, dynchar_js, dynchar_wasm, icon_svg, notices_txt):
    page = read(index_html).decode("utf-8")
    script = read(dynchar_js).decode("utf-8")
    # No time stamp in the gzip header, so that builds agree.
    module = base64.b64encode(gzip.compress(read(dynchar_wasm), compresslevel=9, mtime=0)).decode("ascii")
    icon = base64.b64encode(read(icon_svg)).decode("ascii")
    notices = read(notices_txt).decode("utf-8")

    if page.count(MARKER) != 1:
        fail(f"index.html: the marker '{MARKER}' must stand there once")
    # Type attributes that are no script language make the two blocks data: the browser runs
    # neither by itself.
    blocks = (data_block("dynchar-program", "text/x-dynchar-program", script) +
              data_block("dynchar-wasm", "application/x-dynchar-wasm-gzip-base64", module) +
              data_block("dynchar-licences", "text/plain", notices) +
              data_block("dynchar-digest", "text/x-sha256", digest_of([script, module, notices])))
    page = page.replace(MARKER, blocks.rstrip("\n"))

    # The icon inline; a file on its own has no manifest to install and no icon for a home
    # screen beside it.
    icon_link = '<link rel="icon" href="dynchar.svg" type="image/svg+xml">'
    if page.count(icon_link) != 1:
        fail(f"index.html: the icon's link '{icon_link}' must stand there once")
    page = page.replace(icon_link, f'<link rel="icon" href="data:image/svg+xml;base64,{icon}" type="image/svg+xml">')
    # The notices are carried; the link keeps no address of a file.
    licences_link = 'href="THIRD-PARTY-NOTICES.txt"'
    if page.count(licences_link) != 1:
        fail(f"index.html: the notices' link '{licences_link}' must stand there once")
    page = page.replace(licences_link, 'href="data:text/plain;charset=utf-8,"')
    page, removed = re.subn(r'<link rel="(?:manifest|apple-touch-icon)" href="[^"]*">\n', "", page)
    if removed != 2:
        fail("index.html: the manifest's and the home screen icon's links must stand there once each")
    if re.search(r'\b(?:src|href)="(?!data:)', page):
        fail("the page still names a file of its own")
    return page


def main():
    if len(sys.argv) != 7:
        print("usage: single_file.py INDEX_HTML DYNCHAR_JS DYNCHAR_WASM ICON_SVG NOTICES_TXT OUTPUT", file=sys.stderr)
        sys.exit(2)
    page = compose(*sys.argv[1:6])
    output = sys.argv[6]
    partial = output + ".part"
    with open(partial, "w", encoding="utf-8-sig", newline="\n") as file:
        file.write(page)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
