#!/usr/bin/env bash
# wexcli on a copy of the program directory that users and crashes have damaged:
# - a file the program reads that is a directory, a FIFO or a device counts as missing: no
#   command waits, aborts or dies of a signal;
# - names holding control bytes stay on one line of `list`;
# - read-only commands leave the directory as it was; temporary files of cut-short saves go.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
what="the shipped files"
trap 'echo "FAIL: line $LINENO ($what)" >&2' ERR

# Runs wexcli; fails on a hang, an abort or any other death by a signal.
run() {
    local rc=0
    timeout 20 "$wexcli" --home "$copy" "$@" > "$work/out" 2> "$work/err" < /dev/null || rc=$?
    if [ "$rc" -eq 124 ] || [ "$rc" -ge 128 ] || grep -q "terminate called" "$work/err"; then
        echo "FAIL: wexcli $* with $what: exit $rc" >&2
        cat "$work/err" >&2
        exit 1
    fi
}

run list
count=$(wc -l < "$work/out")
[ "$count" -gt 300 ]
code=$(awk -F'\t' '$2 == 1 { print substr($3, 1, 6); exit }' "$work/out")
day=$(cd "$copy/data/shase/day" && ls | grep -i "^$code\." | head -n 1)
[ -n "$day" ]

# Read-only commands change nothing, not even the name files' times.
snapshot() { (cd "$copy" && find . -printf '%p %i %s %T@\n' | sort); }
snapshot > "$work/before"
run list
run bars "$code" --market 1
run indicator "$code" --market 1 --id 1
snapshot | diff "$work/before" -

for file in Echines.txt mark.ini ZwjWEX.INI twex.ini WEXxx.INI wextj.ini color.ini color1.ini \
    beijing.ini index.dat py.dat name1 data/shase/names.dat "data/shase/day/$day"; do
    mv "$copy/$file" "$work/kept"
    for kind in directory fifo device; do
        what="$file as a $kind"
        case $kind in
            directory) mkdir "$copy/$file" ;;
            fifo) mkfifo "$copy/$file" ;;
            device) ln -s /dev/null "$copy/$file" ;;
        esac
        run list
        run bars "$code" --market 1
        if [ "$file" = "data/shase/day/$day" ]; then
            run install "$copy/stk/demo1.STK"
        fi
        rm -rf "${copy:?}/$file"
    done
    mv "$work/kept" "$copy/$file"
done

# Control bytes in a name: the first security of the Shanghai name source gets "A\nB\tC<ESC>D ".
what="control bytes in a name"
names="$copy/data/shase/names.dat"
printf 'A\nB\tC\033D ' | dd of="$names" bs=1 seek=6 conv=notrunc status=none
run list
[ "$(wc -l < "$work/out")" -eq "$count" ]
awk -F'\t' 'NF != 4 { bad = 1 } END { exit bad }' "$work/out"
grep -qF 'A\nB\tC\x1bD' "$work/out"

# What a save killed half-way left is removed by the next start.
what="left temporary files"
printf 'half' > "$copy/mark.ini.tmp123456"
printf 'half' > "$copy/general/Genl01.dat.tmp42"
run list
[ ! -e "$copy/mark.ini.tmp123456" ] && [ ! -e "$copy/general/Genl01.dat.tmp42" ]
echo "bad files: ok"
