#!/usr/bin/env bash
# check_package.sh OUT_DIR APP_ID VERSION: the package built by build_package.sh
# is named and described for apt, unpacks into a scratch root, and its
# program starts on a virtual display with a fresh home, closes cleanly on
# SIGTERM and writes its config.ini into the user's configuration folder.
set -uo pipefail
out=$1
id=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

arch=$(dpkg --print-architecture)
deb=$out/telmaro_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no $deb"; ls "$out"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = telmaro ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
depends=$(field Depends)
# From the linked libraries (shlibdeps) and what Qt loads at run time.
for p in libqt6widgets6 libqt6core6 libqcustomplot2.1-qt6 qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "\b$p\b" <<<"$depends" || fail "Depends lacks $p: $depends"
done
# apt must be able to meet every dependency on this system's suite: each has
# a candidate (installed or in the package lists).
names=$(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends")
known=$(apt-cache policy $names 2>/dev/null |
        awk '/^[^ ].*:$/ {name = $1; sub(/:.*$/, "", name)} /Candidate:/ && $2 != "(none)" {print name}')
for p in $names; do
  grep -qx "$p" <<<"$known" || fail "no candidate for $p in apt"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/telmaro
[ -x "$program" ] || { echo "FAIL: no /usr/bin/telmaro in the package"; exit 1; }
[ -f "$scratch/root/usr/share/applications/$id.desktop" ] || fail "no menu entry in the package"

mkdir -p "$scratch/home"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
unset QT_QPA_PLATFORM
( cd "$scratch" && xvfb-run -a -s "-screen 0 1280x900x24" "$here/run_and_close.sh" "$program" )
status=$?
[ "$status" = 0 ] || fail "the packaged program ended with status $status"
config=$XDG_CONFIG_HOME/telmaro/config.ini
[ -s "$config" ] || fail "no $config after a clean close"
grep -q '^\[Options\]' "$config" 2>/dev/null || fail "$config holds no settings"
# Installed (its share/telmaro beside bin): never beside the executable, even for root.
[ ! -e "$scratch/root/usr/bin/config.ini" ] || fail "config.ini written into usr/bin"
exit $failed
