#!/usr/bin/env bash
# Checks the Debian packages scripts/build-packages.sh made, as a packager would: lintian with every
# tag shown must find no error and no warning. With --install (as root, on a machine where losing
# an installed dunebolt does not matter) it also installs both packages with apt, plays from
# /usr/games/dunebolt headless, removes them and checks that nothing is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build/package/dunebolt_*.deb build/package/dunebolt-data_*.deb)
for deb in "${packages[@]}"; do
  [ -f "$deb" ] || { echo "No package $deb: run scripts/build-packages.sh first" >&2; exit 1; }
done
ls -l "${packages[@]}"
lintian -EvIL +pedantic --fail-on error,warning "${packages[@]}"

[ "${1:-}" = "--install" ] || exit 0

# Everything on the system a package could leave a file in.
system_files() {
  find /usr /etc /opt /var/lib -xdev 2>/dev/null | grep -v -e '^/var/lib/apt/' -e '^/var/lib/dpkg/' | sort
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
system_files >"$work/before"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "${packages[@]/#/./}"

mkdir "$work/home"
(cd "$work/home" && env -i HOME="$work/home" PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy \
  /usr/games/dunebolt --headless --frames 30 --screenshot "$work/menu.png")
file "$work/menu.png" | grep -q "PNG image data, 480 x 320" || { file "$work/menu.png"; exit 1; }
echo "/usr/games/dunebolt ran and drew the menu"

apt-get remove -y -q dunebolt dunebolt-data
# The caches the desktop's triggers rebuild are the system's own.
system_files | grep -v -e '/icon-theme.cache$' -e '/mimeinfo.cache$' >"$work/after"
grep -v -e '/icon-theme.cache$' -e '/mimeinfo.cache$' "$work/before" | diff - "$work/after"
if dpkg-query -W -f='${Status}\n' dunebolt dunebolt-data 2>/dev/null | grep -qv "not-installed"; then
  dpkg-query -W -f='${Package}: ${Status}\n' dunebolt dunebolt-data
  exit 1
fi
echo "apt-get remove left nothing behind"
