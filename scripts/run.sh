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
"$home/wexcli" list > /tmp/wexchart-list.txt; head -n 12 /tmp/wexchart-list.txt
echo "..."
echo "--- Shanghai composite index 000001, last ten days:"
"$home/wexcli" bars 000001 --market 1 --from "$(date -d '30 days ago' +%Y%m%d)" > /tmp/wexchart-bars.csv; tail -n 10 /tmp/wexchart-bars.csv
echo "--- Shenzhen stock 000001, last ten days:"
"$home/wexcli" bars 000001 --market 2 --from "$(date -d '30 days ago' +%Y%m%d)" > /tmp/wexchart-bars.csv; tail -n 10 /tmp/wexchart-bars.csv
