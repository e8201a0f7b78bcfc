#!/usr/bin/env bash
# Two installs into one program directory at the same time: one waits for the other, so every
# day file ends up exactly as after installing the two files one after the other.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sums() { (cd "$1/data" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
# What an install uses of the program directory: its texts and its data.
fresh() { mkdir "$1" && cp "$home/Echines.txt" "$1/" && cp -r "$home/data" "$1/"; }
texts=$(iconv -f GBK -t UTF-8 "$home/Echines.txt")
waiting=$(sed -n '/^<801>/,/<NNNN>/p' <<< "$texts" | grep '^001#' | cut -d'#' -f3)
[ -n "$waiting" ]

fresh "$work/serial"
"$wexcli" --home "$work/serial" install "$home/stk/demo1.STK" > /dev/null
"$wexcli" --home "$work/serial" install "$home/stk/demo2.STK" > /dev/null
sums "$work/serial" > "$work/serial.md5"
sums "$home" > "$work/home.md5"
if cmp -s "$work/serial.md5" "$work/home.md5"; then exit 1; fi  # the files do change

for trial in $(seq 20); do
    copy="$work/copy$trial"
    fresh "$copy"
    # Both start the moment the shell lets go of the start lock.
    exec 9> "$work/start"
    flock 9
    flock -s "$work/start" "$wexcli" --home "$copy" install "$home/stk/demo1.STK" \
        > "$work/a.out" 2> "$work/a.err" 9>&- &
    a=$!
    flock -s "$work/start" "$wexcli" --home "$copy" install "$home/stk/demo2.STK" \
        > "$work/b.out" 2> "$work/b.err" 9>&- &
    b=$!
    sleep 0.05
    exec 9>&-
    wait "$a"
    wait "$b"
    for out in a b; do
        [ "$(cat "$work/$out.out")" = "运行结束，实际安装了: 1个数据文件。" ]
        # Nothing on stderr but the line of the one that waited.
        if [ -s "$work/$out.err" ]; then [ "$(cat "$work/$out.err")" = "$waiting" ]; fi
    done
    sums "$copy" | cmp - "$work/serial.md5"
    [ -z "$(find "$copy/data" -name '.*')" ]
    rm -rf "$copy"
done

# An install that finds the data locked says so on stderr, waits, then installs.
copy="$work/locked"
fresh "$copy"
flock "$copy/.wexnet.lock" sh -c "sleep 1; touch '$work/released'" &
holder=$!
until ! flock -n "$copy/.wexnet.lock" true; do sleep 0.05; done
"$wexcli" --home "$copy" install "$home/stk/demo1.STK" "$home/stk/demo2.STK" > "$work/out" 2> "$work/err"
[ -e "$work/released" ]  # it waited for the holder
wait "$holder"
[ "$(cat "$work/err")" = "$waiting" ]
[ "$(cat "$work/out")" = "运行结束，实际安装了: 2个数据文件。" ]
sums "$copy" | cmp - "$work/serial.md5"
echo "concurrent install: ok"
