#!/usr/bin/env bash
# Sets up, builds and starts Wexchart on the bundled demo market.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
home="$PWD/build/wexchart"
if [ -x "$home/wexchart" ]; then
    exec "$home/wexchart"
fi
# Until the main window lands, show the demo market through the headless tool.
echo "The main window is not built yet; showing the demo market with wexcli instead."
"$home/wexcli" list | head -n 20
first=$("$home/wexcli" list | sed -n 2p | cut -f3 | cut -c1-6)
echo "--- last bars of $first (Shenzhen):"
"$home/wexcli" bars "$first" --market 2 | tail -n 10
