#!/usr/bin/env bash
# Installs what is missing, builds dynchar and starts it (the program is then build/dynchar).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default -DDYNCHAR_TESTS=OFF -DDYNCHAR_BENCH=OFF >/dev/null
cmake --build --preset default --target dynchar
exec build/dynchar
