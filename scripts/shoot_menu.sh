#!/usr/bin/env bash
# Takes the README's pictures of the main menu and the title page with the program's own
# screenshot key (PrintScreen), under an X display: DISPLAY if it is set, else a virtual X
# server of its own.
#   scripts/shoot_menu.sh [path/to/dynchar]      (default build/dynchar)
# Writes docs/menu.png and docs/title.png.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/lib/window.sh
source scripts/lib/window.sh
use_program_and_display shoot_menu "$0" "${1:-}"
set +e  # the library reports its own failures
start_in_window shoot_menu "$program"

# The menu (640 x 480), "Program" marked: its left marker place red.
save_screenshot docs/menu.png picture_has 200 110 21 11 "$red"

# The title page (the 640 x 400 text screen), taken while its blinking lines are shown: white
# in "КУРСОВА РОБОТА" (row 6, columns 32 to 45).
key Down Return
save_screenshot docs/title.png picture_has 256 96 112 16 "$white"

# A key leaves the page (Esc included), then Esc ends the program.
key x Escape
expect_exit 0
