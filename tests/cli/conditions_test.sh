#!/usr/bin/env bash
# wexcli conditions on a copy of the program directory: the 40 slots with the eight shipped
# sets, each set's listing, and damaged or missing set files shown as the cleared set.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 60 "$wexcli" --home "$copy" "$@"; }

cli conditions list > "$work/list"
[ "$(wc -l < "$work/list")" -eq 40 ]
# The shipped sets have their own names; an empty slot shows the default name and its number.
[ "$(head -8 "$work/list" | grep -c '用户自定义选股条件')" -eq 0 ]
grep -qx $'09\t用户自定义选股条件09' "$work/list"
for n in 1 2 3 4 5 6 7 8; do
    cli conditions show "$n" > "$work/show"
    [ "$(head -1 "$work/show")" = "$(sed -n "${n}p" "$work/list" | cut -f2)" ]
    grep -qx '基本设置' "$work/show"
    # At least one tab with an enabled condition under it.
    [ "$(grep -c '^    ' "$work/show")" -gt 2 ]
done

# A damaged file (cut short, or a count of 2^31) is the cleared set under the default name.
head -c 1000 "$copy/builder/Build01.dat" > "$copy/builder/Build12.dat"
# ... while the same bytes with a proper count load.
{ head -c 3306 "$copy/builder/Build01.dat"; printf '\x00\x00\x00\x00\x00\x00\x00\x00'; } \
    > "$copy/builder/Build14.dat"
cli conditions show 14 | head -1 | grep -qx '均线多头排列' 
cli conditions show 12 | head -1 | grep -qx '用户自定义选股条件12'
# Set 1's name has six double-byte characters: its row count sits at 3300 + 6.
{ head -c 3306 "$copy/builder/Build01.dat"; printf '\x00\x00\x00\x80\x00\x00\x00\x00'; } \
    > "$copy/builder/Build13.dat"
cli conditions show 13 | head -1 | grep -qx '用户自定义选股条件13'

! cli conditions show 41 2> /dev/null || false
! cli conditions show 0 2> /dev/null || false
! cli conditions 2> /dev/null || false
echo ok
