#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_demo.sh PROGRAM BUILD_DIR: `telmaro --demo` as a user starts it, on a
# virtual display with a fresh home that already holds the user's own
# config.ini and default project: the program of the build folder (the
# simulator and the demo files beside it), and a copy installed from
# BUILD_DIR (the simulator in its bin folder, the demo files in share). The
# caption says it is the demo, in the language of the user's config.ini; the
# bus simulator runs as the program's child, the program opens its device and
# the simulator answers its requests. Once the program ends on a signal -
# closed as at a logout (TERM) or killed outright (KILL) - no simulator is
# left, and the user's own files are as they were.
set -uo pipefail
program=$1
build=$2
if [ -z "${TELMARO_DEMO_CHECK_DISPLAY:-}" ]; then
  TELMARO_DEMO_CHECK_DISPLAY=1 exec xvfb-run -a -n "$((200 + RANDOM % 600))" -s "-screen 0 1280x900x24" bash "$0" "$@"
fi
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset QT_QPA_PLATFORM

# wait_for SECONDS COMMAND...: true as soon as COMMAND succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# The children of process $1 named $2 (from /proc: no procps needed).
children_named() {
  local stat pid comm state ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid _ 2>/dev/null <"$stat" || continue
    [ "$ppid" = "$1" ] && [ "$comm" = "($2)" ] && echo "$pid"
  done
}
# Process $1 runs: it is there and not a zombie waiting to be reaped.
running() {
  local pid comm state
  read -r pid comm state _ 2>/dev/null <"/proc/$1/stat" || return 1
  [ "$state" != Z ]
}
ended() { ! running "$1"; }
shown() { xwininfo -root -tree 2>/dev/null | grep -qF "$1"; }
holds() { ls -l "/proc/$1/fd" 2>/dev/null | grep -q -- "-> $2\$"; }
written_bytes() { awk '/^wchar:/ {print $2}' "/proc/$1/io" 2>/dev/null; }
replies_sent() { [ "$(written_bytes "$1")" -gt "$2" ] 2>/dev/null; }
# The user's own files where a program in folder $1 keeps them (beside it
# when not installed, else in the home's folders): each file and folder of
# them and their contents, and those that are not there.
snapshot() {
  local place
  for place in "$1/config.ini" "$1/Visualisation" "$1/folders.ini" "$home/config/telmaro" \
               "$home/data/telmaro"; do
    if [ -e "$place" ]; then
      find "$place" | sort
      find "$place" -type f -exec md5sum {} + | sort
    else
      echo "no $place"
    fi
  done
}
captions=("[demo na symulatorze magistrali" "[demo on the bus simulator")

# program, signal, the language of the user's config.ini in the home (0
# Polish, 1 English).
run_case() {
  local program=$1 signal=$2 language=$3
  local dir
  dir=$(dirname "$program")
  home=$scratch/$signal/home
  local runtime=$scratch/$signal/run
  mkdir -p "$home/config/telmaro" "$home/data/telmaro/Visualisation" "$runtime"
  chmod 700 "$runtime"
  printf '[Options]\nLanguage=%s\nAutoConnect=0\nNodeNumbers=0\n' "$language" \
    >"$home/config/telmaro/config.ini"
  printf '[Window]\nWidth=640\nHeight=480\n' >"$home/data/telmaro/Visualisation/default.tvp"
  # A copy that is not installed reads its own config.ini beside it, if any.
  if [ ! -d "$dir/../share/telmaro" ]; then
    language=$(sed -n 's/^Language=\([01]\).*/\1/p' "$dir/config.ini" 2>/dev/null)
  fi
  local caption=${captions[${language:-0}]}
  local before
  before=$(snapshot "$dir")

  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$runtime \
    "$program" --demo >"$scratch/$signal/out" 2>&1 &
  local pid=$!
  local folder=$runtime/telmaro/demo-$pid
  if ! wait_for 20 shown "$caption"; then
    fail "$signal: no window captioned '$caption' after 20 s"
    xwininfo -root -tree | grep -i telmaro >&2
    cat "$scratch/$signal/out" >&2
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return
  fi

  local sim
  sim=$(children_named "$pid" telmaro-bussim)
  [ -n "$sim" ] || fail "$signal: no telmaro-bussim started by the program"
  local device
  device=$(readlink "$folder/bus")
  [ -n "$device" ] || fail "$signal: no link $folder/bus to the simulator's device"
  grep -qx "ConverterName=$folder/bus" "$folder/config.ini" 2>/dev/null ||
    fail "$signal: the demo's config.ini does not name the simulator's link"
  if [ -n "$device" ] && ! wait_for 10 holds "$pid" "$device"; then
    fail "$signal: the program did not open the simulator's device $device"
  fi
  if [ -n "$sim" ]; then
    local sent
    sent=$(written_bytes "$sim")
    wait_for 5 replies_sent "$sim" "${sent:-0}" || fail "$signal: the simulator sent no replies"
  fi

  kill "-$signal" "$pid"
  wait_for 10 ended "$pid" || fail "$signal: the program still runs 10 s after SIG$signal"
  wait "$pid" 2>/dev/null # bash would report the kill
  local status=$?
  if [ "$signal" = TERM ]; then
    [ "$status" = 0 ] || fail "TERM: the program ended with status $status"
    [ ! -e "$folder" ] || fail "TERM: the demo's folder $folder was left behind"
  fi
  if [ -n "$sim" ]; then
    wait_for 5 ended "$sim" || {
      fail "$signal: the simulator $sim still runs after the program ended"
      kill -KILL "$sim"
    }
  fi
  [ ! -L "$folder/bus" ] || fail "$signal: the simulator's link was left behind"
  [ "$(snapshot "$dir")" = "$before" ] || fail "$signal: the user's own files changed"
}

run_case "$program" TERM 0
if DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null; then
  run_case "$scratch/root/usr/bin/telmaro" KILL 1
else
  fail "cmake --install $build"
fi
exit $failed
