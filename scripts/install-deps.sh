#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need, and
# only those that are missing. Non-interactive; run as root (or with sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-private-dev qt6-serialport-dev libqt6sql6-sqlite libsqlite3-dev
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  fonts-dejavu-core fonts-liberation fonts-wqy-microhei fonts-ipafont-gothic poppler-utils xvfb xauth
)
extra=("$@")
missing=()
for p in "${packages[@]}" "${extra[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The faces of a typical desktop for the second run of the caption tests,
# fetched once into .cache/desktop-fonts, never installed (tests/README.md).
# Without the package mirror the build and the other tests go on; those
# tests are skipped and say why.
ort=$(cd "$(dirname "$0")/.." && pwd)
if [ ${#extra[@]} -eq 0 ] && ! "$ort/scripts/desktop-fonts.sh" holen "$ort/.cache/desktop-fonts"; then
  echo "Note: the desktop fonts could not be fetched (no package mirror?); Desktopschriften.* will be skipped."
fi
