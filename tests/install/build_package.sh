#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build_package.sh BUILD_DIR OUT_DIR: the Debian package of the build, in
# OUT_DIR, and Debian's own checks of it: when lintian is installed (the
# set-up packages of the Makefile bring it), any error or warning fails.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cd "$build"
cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
ls "$out"/telmaro_*.deb

if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package was not checked"
  exit 0
fi
# Run as root it says so on stderr; that is no finding about the package.
status=0
lintian --info "$out"/telmaro_*.deb >"$out/lintian.log" 2>"$out/lintian.err" || status=$?
cat "$out/lintian.log"
grep -v 'running with root privileges' "$out/lintian.err" >&2 || true
# 1: it found something (told below); 2 and above: it could not check.
if [ "$status" -ge 2 ]; then
  echo "FAIL: lintian did not run through (status $status)" >&2
  exit 1
fi
if grep -q '^[EW]: ' "$out/lintian.log"; then
  echo "FAIL: lintian reports errors or warnings on the package" >&2
  exit 1
fi
