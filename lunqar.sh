#!/bin/sh
# The two commands of the README, `./lunqar.sh run` and `./lunqar.sh test`, on
# any Debian 12 machine, down to one with nothing but the base system: as root
# (or through sudo) it installs `make` when it is missing, and `make` installs
# every other missing package before it configures, builds and runs. Any other
# make target works the same way (`./lunqar.sh bench`).
set -e
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
    SUDO=
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    echo "Installing make"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends make
fi
exec make "$@"
