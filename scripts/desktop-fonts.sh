#!/usr/bin/env bash
# A font configuration as on a typical desktop: this machine's fonts plus the
# faces a desktop or a printing set-up brings along (the URW faces of
# Ghostscript, Noto, Noto CJK, Droid Sans Fallback), without installing them.
# The packages are fetched once with `apt-get download` and unpacked into the
# given folder, beside a fonts.conf that reads the system's configuration and
# the packages' own rules, as an installation would. The caption tests run a
# second time under it (FONTCONFIG_FILE), so a face the machine happens to
# have can never take a character from the faces the program chose.
# Usage: desktop-fonts.sh <folder>; prints the path of the fonts.conf.
set -euo pipefail
ziel=$(realpath -m "$1")
pakete=(fonts-urw-base35 fonts-noto-core fonts-noto-cjk fonts-droid-fallback)
mkdir -p "$ziel/debs" "$ziel/root" "$ziel/conf.d" "$ziel/cache"
if [ ! -f "$ziel/entpackt" ]; then
  holen() { (cd "$ziel/debs" && apt-get download "${pakete[@]}" >/dev/null 2>&1); }
  # A machine whose package lists were cleaned reads them again first.
  holen || { [ "$(id -u)" -eq 0 ] && apt-get update -qq && holen; }
  for d in "$ziel"/debs/*.deb; do dpkg-deb -x "$d" "$ziel/root"; done
  touch "$ziel/entpackt"
fi
# The system's rules and the packages' rules in one folder, in the order of
# their numbers, as fontconfig reads /etc/fonts/conf.d.
rm -f "$ziel"/conf.d/*.conf
for f in /etc/fonts/conf.d/*.conf; do ln -sf "$(readlink -f "$f")" "$ziel/conf.d/$(basename "$f")"; done
for f in "$ziel"/root/etc/fonts/conf.d/*.conf; do
  quelle=$(readlink "$f" || true)
  case "$quelle" in
    /*) quelle="$ziel/root$quelle" ;;
    "") quelle="$f" ;;
    *) quelle="$(dirname "$f")/$quelle" ;;
  esac
  ln -sf "$(realpath -m "$quelle")" "$ziel/conf.d/$(basename "$f")"
done
cat > "$ziel/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir>$ziel/root/usr/share/fonts</dir>
  <cachedir>$ziel/cache</cachedir>
  <include ignore_missing="yes">$ziel/conf.d</include>
</fontconfig>
CONF
# The cache of the unpacked faces once, not in every test process.
if command -v fc-cache >/dev/null 2>&1; then FONTCONFIG_FILE="$ziel/fonts.conf" fc-cache "$ziel/root" >/dev/null 2>&1 || true; fi
echo "$ziel/fonts.conf"
