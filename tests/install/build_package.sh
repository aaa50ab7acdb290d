#!/usr/bin/env bash
# build_package.sh BUILD_DIR OUT_DIR: the Debian package of the build, in OUT_DIR.
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
cd "$build"
cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
ls "$out"/telmaro_*.deb
