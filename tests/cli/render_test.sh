#!/usr/bin/env bash
# wexcli render: one picture per chart option into the test output directory (looked at, not
# compared pixel by pixel), bad options refused, the program directory left as it was.
set -euo pipefail
wexcli="$1"
home="$2"
out="$3"
mkdir -p "$out"
rm -f "$out"/*.png
state() { for f in color.ini index.dat; do [ -e "$home/$f" ] && md5sum "$home/$f"; done; true; }
before=$(state)

render() {
    local name="$1"
    shift
    "$wexcli" --home "$home" render 600004 --out "$out/$name.png" --width 1280 --height 800 "$@"
    # A PNG of the asked size: signature, then width and height in the IHDR chunk.
    [ "$(head -c 8 "$out/$name.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
    [ "$(od -An -tu1 -j16 -N8 "$out/$name.png" | tr -s ' ' | sed 's/^ //')" = "0 0 5 0 0 0 3 32" ]
}

render default
render style-b --style B
render style-p --style P
render gaps --gaps
render levels --levels
render cumulative --cumulative
render levels-cumulative --levels --cumulative --panels 18
render novolume --novolume --panels 0
render ma0 --ma 0
render ma2 --ma 2
render zoom1 --zoom 1
render zoom20 --zoom 20
render panels --panels 4,1,3
render panels-price --panels 12,9,16
for s in 0 1 2 3; do render "scheme$s" --scheme "$s" --panels 4,1,3; done
# Each scheme over the picture made for it; picture 0 is none.
for s in 0 1 2 3; do render "picture$((s + 1))" --scheme "$s" --picture "$((s + 1))" --levels; done
render picture0 --picture 0
render cursor --cursor 1500 --cumulative
# The alternative chart types.
render ccw --type 1
render xo --type 2
for n in 3 4 5; do render "break$n" --type 11 --break "$n"; done
render tower --type 12
render relative --type 13
render cycle --type 14 --zoom 20
render tower-cursor --type 12 --cursor 1500
# The newest bars: the whole file holds more days than a series keeps.
render newest --from 20250101
render forecast --forecast --panels 4,1,3 --from 20240101
# Day, week and month, actual and adjusted, on a security with bonus-share drops.
for period in day week month; do
    for adjust in actual adjusted; do
        flag=()
        [ "$adjust" = adjusted ] && flag=(--adjusted)
        "$wexcli" --home "$home" render 000965 --out "$out/000965-$period-$adjust.png" \
            --width 1280 --height 800 --period "$period" "${flag[@]}"
        [ -s "$out/000965-$period-$adjust.png" ]
    done
done
"$wexcli" --home "$home" render 000001 --market 2 --out "$out/market2.png" --width 800 --height 500
[ -s "$out/market2.png" ]

# Refused: unknown options, values out of range, a bar that is not loaded.
for bad in "--zoom 21" "--ma 3" "--style X" "--scheme 4" "--picture 5" "--panels 1,2,3,4" "--panels 19" \
           "--width 10" "--bogus" "--period year" "--from 2025" "--cursor 99999" "--type 4" "--type 9" "--break 6" \
           "--forecast --type 12" "--forecast --cursor 1500"; do
    # shellcheck disable=SC2086
    if "$wexcli" --home "$home" render 600004 --out "$out/bad.png" $bad 2>/dev/null; then
        echo "accepted: $bad" >&2
        exit 1
    fi
done
if "$wexcli" --home "$home" render 600004 2>/dev/null; then echo "no --out accepted" >&2; exit 1; fi
if "$wexcli" --home "$home" render 999999 --out "$out/bad.png" 2>/dev/null; then
    echo "unknown code accepted" >&2
    exit 1
fi
[ ! -e "$out/bad.png" ]

[ "$before" = "$(state)" ]
echo "pictures in $out"
