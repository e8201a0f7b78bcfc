#!/usr/bin/env bash
# wexcli import: the CSV that bars writes goes back in as the same bars, into a new day file or
# merged into one that holds part of them; a bad CSV is refused with its file and line and
# changes nothing.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
cli() { "$wexcli" --home "$copy" "$@"; }
day="$copy/data/shase/day"

cli bars 000016 --market 1 --header > "$work/bars.csv"
tail -n +2 "$work/bars.csv" > "$work/want"
[ "$(wc -l < "$work/want")" -gt 100 ]

# Imports $1 into a fresh 000016 (or onto the file as it is with "keep"), then compares the bars.
check() {
    [ "${3:-}" = keep ] || rm -f "$day/000016.day"
    # shellcheck disable=SC2086
    cli import --market 1 --code 000016 "$1" ${2:-} > /dev/null
    cli bars 000016 --market 1 | cmp - "$work/want"
}

check "$work/bars.csv"

# Merged: the file holds every other day, one of them with a wrong close.
awk -F, 'NR == 1 || NR % 2 == 0 { if (NR == 4) $5 = 99; print }' OFS=, "$work/bars.csv" > "$work/part.csv"
rm "$day/000016.day"
cli import --market 1 --code 000016 "$work/part.csv" > /dev/null
! cli bars 000016 --market 1 | cmp -s - "$work/want" || false
check "$work/bars.csv" "" keep

# A byte-order mark, CR LF line ends, blanks, another column order, a column more, blank lines.
awk -F, 'BEGIN { printf "\357\273\277" }
         { printf " %s , %s,%s,%s,%s,%s ,%s,  %s\r\n", $7, $1, $3, NR == 1 ? "note" : "x", $2, $4, $5, $6 }
         NR == 1 { print "\r" }' "$work/bars.csv" > "$work/windows.csv"
check "$work/windows.csv"

# In yuan and shares.
awk -F, 'NR == 1 { print; next } { printf "%s,%s,%s,%s,%s,%.0f,%.0f\n", $1, $2, $3, $4, $5, $6 * 1000, $7 * 100 }' \
    "$work/bars.csv" > "$work/plain.csv"
check "$work/plain.csv" "--units yuan,shares"

# Refused, naming the file and the line; the day file stays as it was, a new one is not made.
cp "$day/000016.day" "$work/before.day"
printf 'date,open,high,low,close,amount\n20200102,1,1,1,1,1\n' > "$work/missing.csv"
printf 'date,open,high,low,close,amount,volume\n\n20200102,1,1,1,1,1,1\n20200103,1,1,1,x1,1,1\n' > "$work/text.csv"
printf 'date,open,high,low,close,amount,volume\r\n20200230,1,1,1,1,1,1\r\n' > "$work/date.csv"
for bad in "missing.csv:1:" "text.csv:4:" "date.csv:2:"; do
    file="$work/${bad%%:*}"
    ! cli import --market 1 --code 000016 "$file" 2> "$work/err" || false
    grep -qF "$file:${bad#*:}" "$work/err"
    ! cli import --market 1 --code 600999 "$file" 2> /dev/null || false
done
cmp "$day/000016.day" "$work/before.day"
[ ! -e "$day/600999.day" ]
! cli import --market 1 --code 000016 "$work/bars.csv" --units lots 2> /dev/null || false
! cli import --market 9 --code 000016 "$work/bars.csv" 2> /dev/null || false
! cli import --market 1 --code ../x "$work/bars.csv" 2> /dev/null || false
[ -z "$(find "$copy/data" -name '.*')" ]  # no temporary files left
echo "import: ok"
