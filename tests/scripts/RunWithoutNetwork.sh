#!/bin/sh
# Runs a GUI test executable on an X server of its own inside a network namespace of its own
# with only loopback up, so that nothing it does can reach another machine. Exits 77 (skipped)
# where no network namespace can be made.
if ! unshare -n true 2>/dev/null; then
    echo "No network namespace can be made here; the test is skipped." >&2
    exit 77
fi
exec unshare -n sh -c 'ip link set lo up && exec xvfb-run -a env QT_QPA_PLATFORM=xcb "$@"' sh "$@"
