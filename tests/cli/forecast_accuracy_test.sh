#!/usr/bin/env bash
# wexcli forecast accuracy on a copy of the demo market: both methods, the same figures for one
# worker and two, one row per horizon, the quick test without a database, bad arguments refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: line $LINENO" >&2' ERR
cp -r "$home" "$work/home"
cli() { timeout 300 "$wexcli" --home "$work/home" "$@"; }

# The cycle prediction: 12 horizons, every stock with enough bars tested 12 times.
cli forecast accuracy --method cycle --bars 12 --jobs 1 > "$work/cycle1"
cli forecast accuracy --method cycle --bars 12 --jobs 2 > "$work/cycle2"
cmp "$work/cycle1" "$work/cycle2"
grep -q "^horizon 12$" "$work/cycle1"
securities=$(sed -n 's/^securities //p' "$work/cycle1")
[ "$securities" -gt 0 ]
[ "$(sed -n 's/^pairs //p' "$work/cycle1")" -eq $((securities * 12)) ]
grep -Eq "^direction [0-9]+%$" "$work/cycle1"
grep -Eq "^mean error [0-9]+(\.[0-9])?%$" "$work/cycle1"
[ "$(grep -Ec '^[0-9]+,[0-9]+,[0-9]+$' "$work/cycle1")" -eq 12 ]
# The right counts of the horizons add up to the direction hit rate.
right=$(awk -F, 'NF == 3 && /^[0-9]+,/ { s += $2 } END { print s }' "$work/cycle1")
[ "$(sed -n 's/^direction \([0-9]*\)%$/\1/p' "$work/cycle1")" -eq $((100 * right / (securities * 12))) ]
grep -Eq "^best ([1-9]|1[0-2])$" "$work/cycle1"
# A longer cycle window gives other figures.
cli forecast accuracy --method cycle --bars 12 --length 40 > "$work/cycle40"
! cmp -s "$work/cycle1" "$work/cycle40"

# The quick forecast needs its database: none tested, and a hint.
cli forecast accuracy --method quick --bars 5 > "$work/none" 2> "$work/none.err"
grep -q "^securities 0$" "$work/none"
grep -q "^direction -$" "$work/none"
grep -q "forecast-db build" "$work/none.err"
cli forecast-db build > /dev/null
cli forecast accuracy --method quick --bars 20 --jobs 1 > "$work/quick1"
cli forecast accuracy --method quick --bars 20 --jobs 2 > "$work/quick2"
cmp "$work/quick1" "$work/quick2"
horizon=$(sed -n 's/^horizon //p' "$work/quick1")
[ "$horizon" -ge 16 ] && [ "$horizon" -le 20 ]
[ "$(grep -Ec '^[0-9]+,[0-9]+,[0-9]+$' "$work/quick1")" -eq "$horizon" ]
[ "$(sed -n 's/^securities //p' "$work/quick1")" -gt 0 ]

# Bad arguments.
for bad in "--method other --bars 5" "--method quick --bars 21" "--method cycle --bars 0" \
           "--method cycle" "--method cycle --bars 5 --jobs 0" "--method cycle --bars 5 --length 9"; do
    # shellcheck disable=SC2086
    if cli forecast accuracy $bad > /dev/null 2>&1; then
        echo "accepted: $bad" >&2
        exit 1
    fi
done
echo ok
