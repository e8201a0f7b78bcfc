#!/usr/bin/env bash
# wexcli flow on a copy of the demo market: the flow chart file is the same for one worker and
# for several, laid out as its readers expect; bad arguments are refused and write nothing.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 120 "$wexcli" --home "$copy" "$@"; }

cli flow --jobs 1 > "$work/one"
cp "$copy/wexLS.dat" "$work/one.dat"
cli flow --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
cmp "$work/one.dat" "$copy/wexLS.dat"
grep -Eq '^countedBars=[1-9][0-9]* securities=[1-9][0-9]*$' "$work/one"
# n, D, 160000 counts, 640000 zero bytes; the counts add up to the counted bars.
[ "$(stat -c %s "$copy/wexLS.dat")" -eq 1280008 ]
[ "$(od -An -t d4 -N 8 "$copy/wexLS.dat" | tr -s ' ')" = " 10 60" ]
total=$(od -An -v -t d4 -j 8 -N 640000 "$copy/wexLS.dat" | tr -s ' ' '\n' | awk '{ s += $1 } END { print s }')
[ "countedBars=$total" = "$(cut -d' ' -f1 "$work/one")" ]

# Other periods make another chart.
cli flow --ma 5 --length 20 > "$work/short"
[ "$(od -An -t d4 -N 8 "$copy/wexLS.dat" | tr -s ' ')" = " 5 20" ]
! cmp -s "$work/one" "$work/short" || false

# Refused, the chart as it was.
cp "$copy/wexLS.dat" "$work/kept.dat"
! cli flow --ma 0 2> /dev/null || false
! cli flow --length 300 2> /dev/null || false
cmp "$work/kept.dat" "$copy/wexLS.dat"
echo "flow test passed"
