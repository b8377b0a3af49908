#!/usr/bin/env bash
# Installs what is missing, builds dynchar and starts it in the folder this script was called
# from, so that its pictures land there (the program is then build/dynchar).
#   scripts/run.sh [OPTION]...      the options go to the program (see build/dynchar --help)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default -DDYNCHAR_TESTS=OFF -DDYNCHAR_BENCH=OFF >/dev/null
cmake --build --preset default --target dynchar
program=$PWD/build/dynchar
cd "$caller"
exec "$program" "$@"
