#!/usr/bin/env python3
"""Turns CHANGELOG.md into the Debian changelog and the AppStream metainfo's release entries.

CHANGELOG.md holds one section a release, the newest first:

    ## 1.1.0 (2026-12-31)          or, for two releases on one day, (2026-12-31 15:00 UTC)

    - What changed, in English (one item a change; lines may wrap, indented by two blanks).

    Українською:

    - The same items in Ukrainian, as many and in the same order.

Usage: changelog.py CHANGELOG.md DEBIAN_CHANGELOG METAINFO_RELEASES MAINTAINER
The version of the newest section must be the project's version; the script says so and fails
otherwise (the caller passes it as the environment's DYNCHAR_VERSION).
"""

import os
import re
import subprocess
import sys
import textwrap
from html import escape
from pathlib import Path

HEADING = re.compile(r"^## (\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2})(?: (\d{2}:\d{2}) UTC)?\)\s*$")
UKRAINIAN = "Українською:"


def plain(text):
    """Markdown's inline marks dropped: the formats below show text as it stands."""
    return re.sub(r"`([^`]*)`", r"\1", text).replace("**", "")


def items(lines):
    found = []
    for line in lines:
        if line.startswith("- "):
            found.append(line[2:].strip())
        elif line.startswith("  ") and found:
            found[-1] += " " + line.strip()
    return [plain(item) for item in found]


def releases(text):
    parsed, current = [], None
    for line in text.splitlines():
        if m := HEADING.match(line):
            current = {"version": m.group(1), "date": m.group(2), "time": m.group(3) or "12:00",
                       "en": [], "uk": [], "lang": "en"}
            parsed.append(current)
        elif current is None:
            continue
        elif line.strip() == UKRAINIAN:
            current["lang"] = "uk"
        else:
            current[current["lang"]].append(line)
    for release in parsed:
        release["en"], release["uk"] = items(release["en"]), items(release["uk"])
        if not release["en"] or len(release["en"]) != len(release["uk"]):
            raise SystemExit(f"CHANGELOG.md, {release['version']}: {len(release['en'])} English "
                             f"and {len(release['uk'])} Ukrainian items; each needs the same count: "
                             f"write every item in English, then after the line '{UKRAINIAN}' the "
                             f"same items in Ukrainian, in the same order")
    return parsed


def rfc2822(date, time):
    return subprocess.run(["date", "-u", "-R", "-d", f"{date} {time} UTC"], check=True,
                          capture_output=True, text=True).stdout.strip()


def debian(parsed, maintainer):
    out = []
    for release in parsed:
        out.append(f"dynchar ({release['version']}) unstable; urgency=medium\n")
        for item in release["en"]:
            out.append("\n".join(textwrap.wrap(item, 78, initial_indent="  * ", break_on_hyphens=False,
                                               subsequent_indent="    ")))
        out.append(f"\n -- {maintainer}  {rfc2822(release['date'], release['time'])}\n")
    return "\n".join(out)


def metainfo(parsed):
    out = []
    for release in parsed:
        out.append(f'    <release version="{release["version"]}" date="{release["date"]}">')
        out.append("      <description>")
        out.append("        <ul>")
        for english, ukrainian in zip(release["en"], release["uk"]):
            out.append(f"          <li>{escape(english, quote=False)}</li>")
            out.append(f'          <li xml:lang="uk">{escape(ukrainian, quote=False)}</li>')
        out.append("        </ul>")
        out.append("      </description>")
        out.append("    </release>")
    return "\n".join(out)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    source, debian_out, metainfo_out, maintainer = sys.argv[1:]
    parsed = releases(Path(source).read_text(encoding="utf-8"))
    if not parsed:
        raise SystemExit(f"{source}: no release section")
    version = os.environ.get("DYNCHAR_VERSION")
    if version and parsed[0]["version"] != version:
        raise SystemExit(f"{source}: the newest release is {parsed[0]['version']}, while the "
                         f"project's version is {version}: add the section '## {version} (YYYY-MM-DD)' "
                         f"at the top of {source}, its items in English and then, after the line "
                         f"'{UKRAINIAN}', the same items in Ukrainian")
    Path(debian_out).write_text(debian(parsed, maintainer), encoding="utf-8")
    Path(metainfo_out).write_text(metainfo(parsed), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
