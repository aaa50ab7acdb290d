#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_install.sh BUILD_DIR APP_ID: the install step lays out the program and
# the bus simulator, the menu entry, the icon in every size, the AppStream
# file, the demo files, the manual, the manual pages, the copyright file and
# the changelog, and the freedesktop validators accept what it installs.
set -uo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || fail "install to /usr"
usr=$root/usr
for f in bin/telmaro bin/telmaro-bussim share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/telmaro.svg \
         share/telmaro/demo/demo.ini share/telmaro/demo/demo.tvp \
         share/telmaro/manual/pl/index.html share/telmaro/manual/en/index.html \
         share/man/man1/telmaro.1.gz share/man/man1/telmaro-bussim.1.gz \
         share/doc/telmaro/copyright share/doc/telmaro/changelog.gz; do
  [ -s "$usr/$f" ] || fail "missing /usr/$f"
done
for p in telmaro telmaro-bussim; do
  [ -x "$usr/bin/$p" ] || fail "/usr/bin/$p is not executable"
done

# gzip -n: no file name and no time in the header (flag byte 3 has no FNAME,
# bytes 4-7 are zero), so the same sources give the same package.
for gz in share/man/man1/telmaro.1.gz share/man/man1/telmaro-bussim.1.gz \
          share/doc/telmaro/changelog.gz; do
  [ -s "$usr/$gz" ] || continue
  gzip -t "$usr/$gz" || fail "/usr/$gz is no gzip file"
  header=$(od -An -tu1 -j3 -N5 "$usr/$gz" | tr -s ' ' | sed 's/^ //')
  [ "$header" = "0 0 0 0 0" ] || fail "/usr/$gz keeps a name or a time in its header ($header)"
done

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${s}x${s}/apps/telmaro.png
  if [ -s "$png" ]; then
    [ "$(png_size "$png")" = "${s}x${s}" ] || fail "$png is $(png_size "$png"), not ${s}x${s}"
  else
    fail "missing icon ${s}x${s}"
  fi
done

desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
for line in 'Exec=telmaro' 'Icon=telmaro' 'Terminal=false' 'Type=Application'; do
  grep -qx "$line" "$desktop" || fail "$desktop has no line $line"
done
for key in 'Name' 'Name\[pl\]' 'Comment' 'Comment\[pl\]'; do
  grep -q "^$key=." "$desktop" || fail "$desktop has no $key"
done
# The second action of the menu entry starts the demo.
grep -qx 'Actions=demo;' "$desktop" || fail "$desktop offers no demo action"
demo_action=$(sed -n '/^\[Desktop Action demo\]$/,/^\[/p' "$desktop")
grep -qx 'Name=Demo' <<<"$demo_action" || fail "the demo action is not named Demo"
grep -qx 'Exec=telmaro --demo' <<<"$demo_action" || fail "the demo action does not run telmaro --demo"

metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo does not launch the installed $id.desktop"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo has no screenshot"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
[ "$("$usr/bin/telmaro" --version)" = "TELMARO $release" ] ||
  fail "telmaro --version does not name the release $release of the metainfo"

# The demo project finds its background beside it; the list is a register list.
demo=$usr/share/telmaro/demo
background=$(sed -n 's/^ImageBackground=//p' "$demo/demo.tvp" | tr -d '\r')
[ -n "$background" ] && [ -s "$demo/$background" ] || fail "demo background '$background' not installed"
grep -q '^\[Node0\]' "$demo/demo.ini" || fail "demo.ini holds no register"
grep -q '^AutoConnect=0' "$demo/demo.ini" || fail "demo.ini would connect by itself"

# Every picture the manual shows is installed beside it.
for lang in pl en; do
  manual=$usr/share/telmaro/manual/$lang
  for img in $(sed -n 's/.*<img[^>]* src="\([^"]*\)".*/\1/p' "$manual/index.html" 2>/dev/null); do
    [ -s "$manual/$img" ] || fail "manual/$lang shows $img, which is not installed"
  done
done

# Another prefix: the same layout under it.
DESTDIR="$root/opt" cmake --install "$build" --prefix /opt/telmaro >/dev/null || fail "install to /opt/telmaro"
for f in bin/telmaro bin/telmaro-bussim share/applications/$id.desktop \
         share/telmaro/demo/demo.ini; do
  [ -e "$root/opt/opt/telmaro/$f" ] || fail "missing /opt/telmaro/$f"
done
exit $failed
