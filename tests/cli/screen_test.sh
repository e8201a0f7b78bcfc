#!/usr/bin/env bash
# wexcli screen on a copy of the demo market: the verification prints its histograms, summary and
# every occurrence, stock selection its listed securities, both the same for one worker and for
# several; bad arguments are refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 120 "$wexcli" --home "$copy" "$@"; }

# Close above its 5-bar average, 5 bars held, with the 5-bar average above the 10-bar one.
args=(--mode verify --enable 21,27 --param 107=5 --param 110=5)
cli screen "${args[@]}" --jobs 1 > "$work/one"
cli screen "${args[@]}" --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
head -1 "$work/one" | grep -Eq '^# securitiesTested=[1-9][0-9]* occurrences=[1-9][0-9]* yearly=[0-9]+$'
occurrences=$(head -1 "$work/one" | sed 's/.*occurrences=\([0-9]*\).*/\1/')
# Four histograms of 102 counts; the occurrence count is element -51 of the cumulative one.
for name in avgCloseHist maxHighHist minLowHist rangeHist; do
    [ "$(grep -c "^$name," "$work/one")" -eq 1 ]
    [ "$(grep "^$name," "$work/one" | tr ',' '\n' | wc -l)" -eq 103 ]
done
[ "$(grep '^rangeHist,' "$work/one" | cut -d, -f2)" -eq "$occurrences" ]
# Seven summary lines, then one line per occurrence.
[ "$(sed -n 6p "$work/one")" = "共 出 现:${occurrences}次" ]
[ "$(grep -c '^[1-4],[0-9A-Za-z]*,[0-9]\{8\}$' "$work/one")" -eq "$occurrences" ]
[ "$(wc -l < "$work/one")" -eq $((12 + occurrences)) ]

# A short verified span: fewer occurrences than over all bars.
cli screen "${args[@]}" --param 46=100 > "$work/span"
[ "$(head -1 "$work/span" | sed 's/.*occurrences=\([0-9]*\).*/\1/')" -lt "$occurrences" ]

# Stock selection with a ready-made set, the same for any number of workers.
cli screen --mode select --set 1 --jobs 1 > "$work/sel1"
cli screen --mode select --set 1 --jobs 2 > "$work/sel2"
cmp "$work/sel1" "$work/sel2"
listed=$(head -1 "$work/sel1" | sed 's/.*listed=\([0-9]*\)$/\1/')
[ "$(wc -l < "$work/sel1")" -eq $((1 + listed)) ]
# Nothing enabled lists every tested security, up to 100.
cli screen --mode select > "$work/all"
tested=$(head -1 "$work/all" | sed 's/.*securitiesTested=\([0-9]*\) .*/\1/')
all=$(head -1 "$work/all" | sed 's/.*listed=\([0-9]*\)$/\1/')
[ "$all" -eq $((tested < 100 ? tested : 100)) ]

# Refused: no mode, an unknown condition or parameter, a bad set number.
! cli screen 2> /dev/null || false
! cli screen --mode verify --enable 500 2> /dev/null || false
! cli screen --mode verify --param 999=1 2> /dev/null || false
! cli screen --mode verify --param 5 2> /dev/null || false
! cli screen --mode select --set 41 2> /dev/null || false
echo "screen test passed"
