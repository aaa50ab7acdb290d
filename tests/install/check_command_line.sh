#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_command_line.sh PROGRAM: --help, --version and a refused option as a
# user sees them, and --config FILE (relative to the start folder) read at
# start and written at exit in place of the usual config.ini.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run ARGS...: fills $out, $err, $status.
run() {
  "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

run --help
[ "$status" = 0 ] || fail "--help: status $status"
grep -q -- '--config <FILE>' <<<"$out" || fail "--help does not name --config: $out"
grep -q -- '--demo' <<<"$out" || fail "--help does not name --demo: $out"
[ -z "$err" ] || fail "--help wrote to stderr: $err"

run --version
[ "$status" = 0 ] || fail "--version: status $status"
[ "$out" = "TELMARO 2.02" ] || fail "--version printed '$out'"

for bad in --bogus "--config" "stray-argument" "--demo --config bus.ini"; do
  run $bad
  [ "$status" = 2 ] || fail "$bad: status $status, not 2"
  [ -z "$out" ] || fail "$bad wrote to stdout: $out"
  grep -q "^telmaro: " <<<"$err" || fail "$bad: no message on stderr: $err"
done
run --bogus
grep -q "Unknown option 'bogus'" <<<"$err" || fail "--bogus: $err"

# One copy per bus: a configuration of its own, given relative to the start folder.
mkdir -p "$scratch/hall/bus1" "$scratch/home"
cat >"$scratch/hall/bus1/config.ini" <<'INI'
[Options]
AutoConnect=0
NodeNumbers=1
[Chart]
Title=Magistrala hali 2
[Node0]
Name=Pompa obiegowa     [Slave:7, Adr:100]
Slave=Slave nr: 7
Address=Adres: 100
ValType=Val type: WORD
Timeout=Timeout: 5
RegType=Reg type: HOLDING(0x03)
ByteOrder=Byte order: HI-LO
RegsOrder=Regs order: LO-HI
Unit=Unit: bar
Decp=Decimal point: 1
Coef=Coef: 1.0
OffsetA=Offset A: 0.0
OffsetB=Offset B: 0.0
ScalingEnable=Scaling: OFF
INI
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
unset QT_QPA_PLATFORM
# The usual config.ini must stay as it is (beside a writable executable, or the user's).
usual=()
for f in "$(dirname "$program")/config.ini" "$XDG_CONFIG_HOME/telmaro/config.ini"; do
  usual+=("$f=$(md5sum "$f" 2>/dev/null || echo none)")
done
# xvfb-run -a takes the first free display from its start number, and two
# runs started together can take the same one: each starts at a random number.
( cd "$scratch/hall" && xvfb-run -a -n "$((200 + RANDOM % 600))" -s "-screen 0 1280x900x24" "$here/run_and_close.sh" "$program" --config bus1/config.ini )
status=$?
[ "$status" = 0 ] || fail "--config run ended with status $status"
written=$scratch/hall/bus1/config.ini
grep -q '^Name=Pompa obiegowa' "$written" || fail "the register of $written was not read back"
grep -q '^Title=Magistrala hali 2' "$written" || fail "the chart title of $written was not read back"
grep -q '^\[Display_HEX\]' "$written" || fail "$written was not written at exit"
for entry in "${usual[@]}"; do
  f=${entry%%=*}
  [ "$f=$(md5sum "$f" 2>/dev/null || echo none)" = "$entry" ] || fail "$f changed though --config was given"
done
exit $failed
