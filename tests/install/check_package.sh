#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh OUT_DIR APP_ID VERSION: the package built by build_package.sh
# is named and described for apt, unpacks into a scratch root, its bus
# simulator shows its options, its manual pages render without a warning and
# name every option the programs list, its changelog names this version, and
# its program starts on a virtual display with a fresh home, closes cleanly on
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

# The bus simulator: --help prints its options and exits 0.
bussim=$scratch/root/usr/bin/telmaro-bussim
if [ -x "$bussim" ]; then
  "$bussim" --help >"$scratch/bussim.out" 2>"$scratch/bussim.err"
  status=$?
  [ "$status" = 0 ] || fail "telmaro-bussim --help: status $status"
  grep -q '^usage: telmaro-bussim' "$scratch/bussim.out" ||
    fail "telmaro-bussim --help printed: $(cat "$scratch/bussim.out")"
  [ ! -s "$scratch/bussim.err" ] || fail "telmaro-bussim --help wrote to stderr: $(cat "$scratch/bussim.err")"
else
  fail "no /usr/bin/telmaro-bussim in the package"
fi

# Each program's manual page: man renders it without a warning, and it names
# every option the program's --help lists.
for p in telmaro telmaro-bussim; do
  page=$scratch/root/usr/share/man/man1/$p.1.gz
  if [ ! -s "$page" ]; then
    fail "no manual page /usr/share/man/man1/$p.1.gz"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $p warns: $warnings"
  LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "man $p shows no NAME section"
  source=$(zcat "$page" | sed 's/\\-/-/g')
  for option in $("$scratch/root/usr/bin/$p" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$source" || fail "man $p does not describe $option"
  done
done

# The copyright file is machine-readable; the changelog's newest entry is this version.
doc=$scratch/root/usr/share/doc/telmaro
head -1 "$doc/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "/usr/share/doc/telmaro/copyright is not in the machine-readable format"
if [ -s "$doc/changelog.gz" ]; then
  zcat "$doc/changelog.gz" >"$scratch/changelog"
  newest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1)
  [ "$newest" = "$version" ] || fail "the changelog's newest entry is '$newest', not $version"
else
  fail "no /usr/share/doc/telmaro/changelog.gz"
fi

mkdir -p "$scratch/home"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
unset QT_QPA_PLATFORM
( cd "$scratch" && xvfb-run -a -n "$((200 + RANDOM % 600))" -s "-screen 0 1280x900x24" "$here/run_and_close.sh" "$program" )
status=$?
[ "$status" = 0 ] || fail "the packaged program ended with status $status"
config=$XDG_CONFIG_HOME/telmaro/config.ini
[ -s "$config" ] || fail "no $config after a clean close"
grep -q '^\[Options\]' "$config" 2>/dev/null || fail "$config holds no settings"
# Installed (its share/telmaro beside bin): never beside the executable, even for root.
[ ! -e "$scratch/root/usr/bin/config.ini" ] || fail "config.ini written into usr/bin"
exit $failed
