#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_and_close.sh PROGRAM [ARGS...]: starts TELMARO on $DISPLAY, waits for its
# main window, ends it with SIGTERM as a logout would and exits with its exit
# status (124 when the window never came or the program did not end).
set -uo pipefail
"$@" &
pid=$!

shown=0
for _ in $(seq 200); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    echo "the program ended before its window was shown (status $status)" >&2
    exit "$status"
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"TELMARO  wersja'; then
    shown=1
    break
  fi
  sleep 0.1
done
if [ "$shown" != 1 ]; then
  echo "no main window after 20 s" >&2
  kill -KILL "$pid"
  exit 124
fi

kill -TERM "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running 10 s after SIGTERM" >&2
  kill -KILL "$pid"
  exit 124
fi
wait "$pid"
