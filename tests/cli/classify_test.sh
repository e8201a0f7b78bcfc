#!/usr/bin/env bash
# wexcli classify on a copy of the demo market: every measure ranks its slot the same for one
# worker and for several, parameters change the ranking, bad arguments are refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 120 "$wexcli" --home "$copy" "$@"; }

all=3,4,5,6,7,8,9,10,11,12,13,14,15,16
cli classify --measures "$all" --jobs 1 > "$work/one"
cli classify --measures "$all" --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
# slot,rank,market,code,key1,key2,key3,tag; ranks 1.. per slot, at most 100.
grep -Evq '^[0-9]+,[0-9]+,[1-4],[0-9A-Za-z]+,[^,]+,[^,]+,[^,]+,[0-9]{8}$' "$work/one" && exit 1
[ "$(awk -F, '$2 > 100' "$work/one" | wc -l)" -eq 0 ]
# Slot 5 never lists; the rising-run list holds every stock up to 100, longest run first.
[ "$(awk -F, '$1 == 5' "$work/one" | wc -l)" -eq 0 ]
[ "$(awk -F, '$1 == 6' "$work/one" | wc -l)" -eq 100 ]
awk -F, '$1 == 6 { if (NR > 1 && prev != "" && $5 > prev) exit 1; prev = $5 }' "$work/one"
# The list files of the searched slots are written.
ls "$copy"/general/Genl06.dat > /dev/null

# A longer window for the strong closes changes the counts.
cli classify --measures 3 --param 3:1=80 > "$work/long"
[ "$(head -1 "$work/long" | cut -d, -f5)" != "$(awk -F, '$1 == 3' "$work/one" | head -1 | cut -d, -f5)" ]

# Refused: no measures, an unknown one, a parameter it does not have.
! cli classify 2> /dev/null || false
! cli classify --measures 2 2> /dev/null || false
! cli classify --measures 3 --param 3:2=5 2> /dev/null || false
! cli classify --measures 3 --param 17:1=5 2> /dev/null || false
echo "classify test passed"
