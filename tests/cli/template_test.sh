#!/usr/bin/env bash
# wexcli template on a copy of the demo market: a stored template is found again by the search
# (the security it was cut from matches its own window), the list is the same for one worker and
# for several, and bad arguments are refused without touching the templates.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 60 "$wexcli" --home "$copy" "$@"; }

cli list > "$work/list"
code=$(awk -F'\t' '$2 == 1 && substr($3, 1, 1) == "6" { print substr($3, 1, 6); exit }' "$work/list")
[ -n "$code" ]
last=$(cli bars "$code" --market 1 | wc -l)
[ "$last" -gt 100 ]
# The last 40 bars as trend, the last 8 as the short part: the security matches itself.
entry=$(cli template save "$code" --market 1 --slot 3 --marks $((last - 39)),$((last - 7)),"$last")
[[ "$entry" == *"$code"* ]]
ls "$copy"/templet/Temp3.inf "$copy"/templet/Temp3.dat > /dev/null
[ "$(stat -c %s "$copy"/templet/Temp3.inf)" -eq 48 ]
[ "$(stat -c %s "$copy"/templet/Temp3.dat)" -eq $((40 * 40)) ]

cli template search --templates 3 --volume --jobs 1 > "$work/one"
cli template search --templates 3 --volume --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
# Its own row: similarity 1 (to a float's rounding), the whole template matched.
awk -F, -v c="$code" '$3 == c && $4 > 0.9999 && $4 < 1.0001 && $5 == 40 && $6 == 3 { f = 1 }
    END { exit !f }' "$work/one"
[ "$(wc -l < "$work/one")" -le 100 ]

# Refused: marks off the loaded bars, a missing slot, an unknown template.
! cli template save "$code" --market 1 --slot 4 --marks 1,2,$((last + 5)) 2> /dev/null || false
! cli template save "$code" --market 1 --marks 1,2,3 2> /dev/null || false
[ ! -e "$copy/templet/Temp4.inf" ]
cli template search --templates 9 > "$work/none"
[ ! -s "$work/none" ]
echo "template test passed"
