#!/usr/bin/env bash
# wexcli forecast self-similar on a copy of the demo market: the same file for one worker and
# two, its layout, the parameters reaching the analysis, bad arguments refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: line $LINENO" >&2' ERR
cp -r "$home" "$work/home"
cli() { timeout 300 "$wexcli" --home "$work/home" "$@"; }

path=$(cli forecast self-similar --jobs 1 --to 20240628)
[ -f "$path" ]
cp "$path" "$work/one"
[ "$(cli forecast self-similar --jobs 2 --to 20240628)" = "$path" ]
cmp "$work/one" "$path"
# Eleven header lines, one line per security, "NNNN" last; GBK with CRLF endings.
lines=$(wc -l < "$work/one")
[ "$lines" -gt 12 ]
[ "$(tail -n 1 "$work/one" | tr -d '\r')" = "NNNN" ]
[ "$(grep -c $'\r$' "$work/one")" -eq "$lines" ]
iconv -f GBK -t UTF-8 "$work/one" > "$work/one.utf8"
head -n 1 "$work/one.utf8" | grep -Eq ".+06-28-2024"
# The parameter lines: the label's text, ":" and the value.
sed -n 4,6p "$work/one.utf8" | tr -d '\r' | tr '\n' ' ' | grep -Eq "^.+:5 .+:0 .+:4 $"
# Some securities have a forecast ("%)" follows each of its three prices), some may not.
with=$(grep -c '%)' "$work/one.utf8" || true)
[ "$with" -gt 0 ]

# A length below 8 is used as 8; both checks off finds a forecast wherever the history allows.
cli forecast self-similar --length 3 --to 20240628 > /dev/null
sed 5d "$path" > "$work/three"
cli forecast self-similar --length 8 --to 20240628 > /dev/null
sed 5d "$path" > "$work/eight"
cmp "$work/three" "$work/eight"
cli forecast self-similar --price off --to 20240628 > /dev/null
iconv -f GBK -t UTF-8 "$path" > "$work/off.utf8"
[ "$(grep -c '%)' "$work/off.utf8")" -ge "$with" ]
! cmp -s "$work/one.utf8" "$work/off.utf8"

for bad in "--price 101" "--price x" "--length -1" "--horizon 0" "--min-count 1001" "--jobs 0" \
           "--volume-min 200" "--period year"; do
    # shellcheck disable=SC2086
    if cli forecast self-similar $bad > /dev/null 2>&1; then
        echo "accepted: $bad" >&2
        exit 1
    fi
done
echo ok
