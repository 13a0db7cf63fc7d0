#!/usr/bin/env bash
# Starts the program from the build tree. Once the instrument simulator is in
# place this also starts it and wires the program's ports to its terminals.
set -euo pipefail
build=${1:-build}
exec "$build/bin/lunqar"
