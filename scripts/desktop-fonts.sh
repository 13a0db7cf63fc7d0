#!/usr/bin/env bash
# A font configuration as on a typical desktop: this machine's fonts plus the
# faces a desktop or a printing set-up brings along (the URW faces of
# Ghostscript, Noto, Noto CJK, Droid Sans Fallback), without installing them.
# The caption tests run a second time under it (FONTCONFIG_FILE), so a face
# the machine happens to have can never take a character from the faces the
# program chose.
#
#   desktop-fonts.sh holen <store>    fetches the packages with `apt-get
#       download` and unpacks them into <store>, once (the install step,
#       scripts/install-deps.sh, does it: it needs the package mirror).
#   desktop-fonts.sh <store> <folder> writes <folder>/fonts.conf, which reads
#       the system's configuration and the packages' own rules, as an
#       installation would, without the network; prints its path. Where
#       <store> holds no unpacked packages it says so and ends with 77, the
#       code of a skipped test.
#   desktop-fonts.sh mit <folder> <command...> runs the command under
#       <folder>/fonts.conf; without one it says so and ends with 77.
set -euo pipefail
pakete=(fonts-urw-base35 fonts-noto-core fonts-noto-cjk fonts-droid-fallback)

if [ "${1:-}" = mit ]; then
  conf="$(realpath -m "$2")/fonts.conf"
  shift 2
  if [ ! -f "$conf" ]; then
    echo "Without the desktop fonts (see Desktopschriften.Einrichten): skipped."
    exit 77
  fi
  FONTCONFIG_FILE="$conf" exec "$@"
fi

if [ "${1:-}" = holen ]; then
  lager=$(realpath -m "$2")
  [ -f "$lager/entpackt" ] && exit 0
  mkdir -p "$lager/debs" "$lager/root"
  holen() { (cd "$lager/debs" && apt-get download "${pakete[@]}" >/dev/null 2>&1); }
  # A machine whose package lists were cleaned reads them again first.
  if ! holen; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -qq && holen
  fi
  for d in "$lager"/debs/*.deb; do dpkg-deb -x "$d" "$lager/root"; done
  touch "$lager/entpackt"
  exit 0
fi

lager=$(realpath -m "$1")
ziel=$(realpath -m "$2")
mkdir -p "$ziel/conf.d" "$ziel/cache"
rm -f "$ziel/fonts.conf"
if [ ! -f "$lager/entpackt" ]; then
  echo "The desktop's fonts are not in $lager: the install step fetches them" \
    "(scripts/install-deps.sh, with the package mirror); the tests under them are skipped."
  exit 77
fi
# The system's rules and the packages' rules in one folder, in the order of
# their numbers, as fontconfig reads /etc/fonts/conf.d.
rm -f "$ziel"/conf.d/*.conf
for f in /etc/fonts/conf.d/*.conf; do ln -sf "$(readlink -f "$f")" "$ziel/conf.d/$(basename "$f")"; done
for f in "$lager"/root/etc/fonts/conf.d/*.conf; do
  quelle=$(readlink "$f" || true)
  case "$quelle" in
    /*) quelle="$lager/root$quelle" ;;
    "") quelle="$f" ;;
    *) quelle="$(dirname "$f")/$quelle" ;;
  esac
  ln -sf "$(realpath -m "$quelle")" "$ziel/conf.d/$(basename "$f")"
done
cat > "$ziel/fonts.conf.neu" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir>$lager/root/usr/share/fonts</dir>
  <cachedir>$ziel/cache</cachedir>
  <include ignore_missing="yes">$ziel/conf.d</include>
</fontconfig>
CONF
# The cache of the unpacked faces once, not in every test process.
if command -v fc-cache >/dev/null 2>&1; then FONTCONFIG_FILE="$ziel/fonts.conf.neu" fc-cache "$lager/root" >/dev/null 2>&1 || true; fi
mv "$ziel/fonts.conf.neu" "$ziel/fonts.conf"
echo "$ziel/fonts.conf"
