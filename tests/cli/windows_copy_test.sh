#!/usr/bin/env bash
# A program directory copied from Windows: data folders and file names in upper case.
# wexcli must list and load the same securities as from the original directory.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
rm -f "$work/copy/wexcli" "$work/copy/name"[1-4]
# Upper-case every data path component below the program directory.
(cd "$work/copy" && find data -depth | while read -r p; do
    dir=$(dirname "$p"); base=$(basename "$p")
    up=$(echo "$base" | tr '[:lower:]' '[:upper:]')
    [ "$base" != "$up" ] && mv "$p" "$dir/$up"
done)
ls "$work/copy/DATA/SHASE/DAY" | head -n 1 | grep -q '\.DAY$'

"$wexcli" --home "$home" list > "$work/orig.txt"
"$wexcli" --home "$work/copy" list > "$work/copy.txt"
cmp "$work/orig.txt" "$work/copy.txt"
[ "$(wc -l < "$work/orig.txt")" -gt 300 ]

for args in "000001 --market 1" "000001 --market 2"; do
    # shellcheck disable=SC2086
    "$wexcli" --home "$home" bars $args > "$work/a.csv"
    # shellcheck disable=SC2086
    "$wexcli" --home "$work/copy" bars $args > "$work/b.csv"
    cmp "$work/a.csv" "$work/b.csv"
    [ "$(wc -l < "$work/a.csv")" -ge 2000 ]
done
# The two markets' 000001 are different securities.
! cmp -s <("$wexcli" --home "$home" bars 000001 --market 1) <("$wexcli" --home "$home" bars 000001 --market 2) || false
echo "windows copy: ok"
