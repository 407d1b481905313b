#!/usr/bin/env bash
# Builds the Windows program (installing what it needs) and starts it under Wine: on the
# user's display when DISPLAY is set; otherwise on a virtual display (Xvfb), where it takes a
# screenshot once the window is up, says where it saved it, and closes the program again.
# Works on a fresh Debian 12 machine as root.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh native windows
scripts/build-mimalloc-mingw.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target xyzwsv

# shellcheck source=wine-env.sh
. scripts/wine-env.sh
program=$root/build/windows/app/xyzwsv.exe
title="XYZ -> W, S, V nach Rera Rodir"
wine_env_prefix "$root/build/windows/wine-desktop"

if [ -n "${DISPLAY:-}" ]; then
  wine_env_window_frames desktop
  echo "Starting xyzwsv.exe under Wine on display $DISPLAY"
  status=0
  wine_env_run "$program" || status=$?
  wine_env_cleanup
  echo "xyzwsv.exe ended with exit code $status"
  exit "$status"
fi

trap wine_env_cleanup EXIT
wine_env_start_xvfb 1280x1024x24
# Without a window manager on the virtual display, Wine draws the window frames itself.
wine_env_window_frames wine
echo "No DISPLAY: starting xyzwsv.exe under Wine on the virtual display $DISPLAY"
wine_env_run "$program" &
program_pid=$!
if ! window=$(wine_env_wait_window "$title" 90); then
  echo "The window did not appear." >&2
  exit 1
fi
sleep 2  # let the controls paint
shot=$root/build/windows/xyzwsv-screenshot.png
import -window root "$shot"
echo "The window is up; screenshot saved to $shot"

# Nobody can use a virtual display: close the window as the user would (Alt+F4).
xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4 2>/dev/null || true
status=0
for _ in $(seq 1 40); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "xyzwsv.exe did not end on Alt+F4; stopping it." >&2
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  exit 1
fi
wait "$program_pid" || status=$?
echo "xyzwsv.exe closed with exit code $status"
