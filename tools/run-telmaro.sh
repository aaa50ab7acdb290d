#!/usr/bin/env bash
# Starts TELMARO from a build folder.
set -euo pipefail
build=${1:-build}
exec "$build/src/telmaro"
