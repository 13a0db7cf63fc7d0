#!/usr/bin/env bash
# Starts the program from the build tree, wired to the instrument simulator:
# the simulator opens one pseudo-terminal per instrument, this script maps
# them to port numbers in a port map file (LUNQAR_PORTS) and starts the
# program; when the program ends, the simulator is stopped.
#
#   scripts/run.sh [build-folder] [simulator options...]
#   LUNQAR_REAL=1 scripts/run.sh     real instruments, no simulator
#   LUNQAR_PROGRAM="<program> <arguments>" scripts/run.sh
#                                    another program than the build's lunqar,
#                                    such as the picture tool of make screenshot
#
# The ports match the default settings: receiver COM4 (115200 baud), distance
# meter COM5 (9600 baud), transmitter power control COM1 (found by its walk).
set -euo pipefail
build=${1:-build}
shift || true
bin="$build/bin"
read -r -a program <<< "${LUNQAR_PROGRAM:-$bin/lunqar}"

if [[ -n "${LUNQAR_REAL:-}" ]]; then
  exec "${program[@]}"
fi

run="$build/run"
mkdir -p "$run"
export LUNQAR_SETTINGS="${LUNQAR_SETTINGS:-$run/lunqar.ini}"
export LUNQAR_PORTS="$run/ports.ini"

sim_out="$run/sim.out"
: > "$sim_out"
"$bin/lunqar-sim" --x 0.125 --y -0.04 --noise 0.002 --intensity 86 \
  --key-line "$run/keyline" "$@" > "$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
  grep -q '^ready$' "$sim_out" && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "lunqar-sim did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q '^ready$' "$sim_out" || { echo "lunqar-sim did not get ready" >&2; exit 1; }

path_of() { awk -v d="$1" '$1 == d { print $2 }' "$sim_out"; }
{
  echo "; written by scripts/run.sh: the simulator's terminals"
  echo "[SerialPorts]"
  echo "COM4=$(path_of receiver)"
  echo "COM4KeyLine=$run/keyline"
  echo "COM5=$(path_of disto)"
  echo "COM1=$(path_of level)"
} > "$LUNQAR_PORTS"

echo "Simulated instruments: receiver $(path_of receiver) (COM4), distance meter $(path_of disto) (COM5), power control $(path_of level) (COM1)"
echo "Settings: $LUNQAR_SETTINGS"
"${program[@]}"
