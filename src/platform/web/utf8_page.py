#!/usr/bin/env python3
"""Writes the site's page (index.html) as the site serves it: UTF-8 with a byte order mark, which
browsers read as UTF-8 whatever charset a server declares for it (an old server's ISO-8859-1
would make mojibake of the page's Ukrainian).

    utf8_page.py INDEX_HTML OUTPUT
"""

import os
import sys


def main():
    if len(sys.argv) != 3:
        print("usage: utf8_page.py INDEX_HTML OUTPUT", file=sys.stderr)
        sys.exit(2)
    source, output = sys.argv[1:]
    try:
        with open(source, encoding="utf-8") as file:
            page = file.read()
    except (OSError, UnicodeDecodeError) as error:
        print(f"utf8_page.py: {source}: {error}", file=sys.stderr)
        sys.exit(1)
    partial = output + ".part"
    with open(partial, "w", encoding="utf-8-sig", newline="\n") as file:
        file.write(page.removeprefix("\ufeff"))
    os.replace(partial, output)


if __name__ == "__main__":
    main()
