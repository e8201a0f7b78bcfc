#!/usr/bin/env bash
# The installed programs: `cmake --install` into a prefix, then wexcli started as an ordinary user
# through its link on the PATH. The installed directory is read-only to that user, so the first
# start makes the per-user program directory; later starts use it as the user left it.
# $WEXCHART_HOME still wins. With cpack and dpkg-deb at hand, the Debian package holds the same.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: line $LINENO" >&2' ERR
chmod 755 "$work"
prefix="$work/usr"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

# An ordinary user: root can write anywhere, so drop to nobody when running as root.
user_home="$work/home"
mkdir -p "$user_home"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$user_home"
    as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$user_home" "$@"; }
else
    chmod -R a-w "$prefix/lib/wexchart"
    as_user() { env HOME="$user_home" "$@"; }
fi
unset WEXCHART_HOME XDG_DATA_HOME

[ -L "$prefix/bin/wexcli" ]
as_user "$prefix/bin/wexcli" --version > "$work/version"
grep -q "^program directory: $user_home/.local/share/wexchart (per-user directory)$" "$work/version"
mine="$user_home/.local/share/wexchart"
[ -f "$mine/Echines.txt" ] && [ -d "$mine/data/shase/day" ] && [ -f "$mine/builder/Build01.dat" ]
[ ! -e "$mine/wexcli" ]
# The installed demo market lists the same in the user's copy.
as_user "$prefix/bin/wexcli" list > "$work/list"
"$prefix/lib/wexchart/wexcli" --home "$prefix/lib/wexchart" list | cmp - "$work/list"
[ "$(wc -l < "$work/list")" -gt 100 ]
# A later start keeps what the user changed.
echo "changed" >> "$mine/mass.ini"
as_user "$prefix/bin/wexcli" --version > /dev/null
tail -1 "$mine/mass.ini" | grep -qx changed
# XDG_DATA_HOME moves it; $WEXCHART_HOME wins over everything.
as_user env XDG_DATA_HOME="$user_home/xdg" "$prefix/bin/wexcli" --version | grep -q "$user_home/xdg/wexchart (per-user"
as_user env WEXCHART_HOME="$mine" "$prefix/bin/wexcli" --version | grep -qF '($WEXCHART_HOME)'

if [ -f "$prefix/share/applications/wexchart.desktop" ]; then
    for d in wexchart wexnet; do
        [ -f "$prefix/share/icons/hicolor/scalable/apps/$d.svg" ]
        [ -L "$prefix/bin/$d" ]
        grep -qx "Exec=$d" "$prefix/share/applications/$d.desktop"
        grep -qx "Categories=Office;Finance;" "$prefix/share/applications/$d.desktop"
        if command -v desktop-file-validate > /dev/null; then
            desktop-file-validate "$prefix/share/applications/$d.desktop"
        fi
    done
fi

if command -v cpack > /dev/null && command -v dpkg-deb > /dev/null && [ -f "$build/CPackConfig.cmake" ]; then
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log")
    deb=$(ls "$work"/pkg/wexchart_*.deb)
    dpkg-deb -f "$deb" Depends > "$work/depends"
    grep -q "fonts-wqy-microhei" "$work/depends"
    if [ -f "$prefix/bin/wexchart" ]; then grep -q "libqt6widgets6" "$work/depends"; fi
    grep -q "libc6" "$work/depends"
    dpkg-deb -c "$deb" | awk '{ print $6 }' > "$work/contents"
    for f in ./usr/bin/wexcli ./usr/lib/wexchart/wexcli ./usr/lib/wexchart/Echines.txt \
             ./usr/lib/wexchart/data/shase/day/ ./usr/lib/wexchart/builder/Build08.dat; do
        grep -qx "$f" "$work/contents"
    done
fi
echo "OK"
