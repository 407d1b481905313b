#!/usr/bin/env bash
# One end-to-end session: starts the real xyzwsv.exe under Wine on a virtual display of its
# own, lets the test driver check and drive the window, keeps a screenshot, closes the
# window as a person does and checks that the process ends with exit code 0.
#
# Usage: run_session.sh SESSION PROGRAM.exe DRIVER.exe WORK-DIR
#   SESSION: start96 | start120 | start144 | commands | locale
#
# The Wine prefix WORK-DIR/wine-prefix is created on first use and shared by the sessions of
# one build directory, one session at a time (a lock); each session gets its own Xvfb
# display and its own wineserver, and stops them, and only them, when it ends, also when a
# check fails or the script is interrupted.
set -euo pipefail

session=$1
program=$2
driver=$3
work=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/wine-env.sh
. "$root/scripts/wine-env.sh"

dpi=96
screen=1280x1024x24
close=box
locale=C.UTF-8
driver_args=(start 96)
case "$session" in
  start96) ;;
  # The screens are large enough for the window at each DPI, so that it can be centred.
  start120) dpi=120 screen=1600x1200x24 close=menu driver_args=(start 120) ;;
  start144) dpi=144 screen=1920x1200x24 driver_args=(start 144) ;;
  commands) close=keys driver_args=(commands) ;;
  locale) close=keys locale=de_DE.UTF-8 driver_args=(locale) ;;
  *) echo "unknown session: $session" >&2; exit 2 ;;
esac

mkdir -p "$work"
exec 8>"$work/e2e-session.lock"
flock 8

# The C library's locale for Wine, which takes the Windows user locale from it. A German one
# is compiled into the work folder when the system has none.
if [ "$locale" != C.UTF-8 ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ ! -f "$work/locales/$locale/LC_NUMERIC" ]; then
    mkdir -p "$work/locales"
    localedef -i de_DE -f UTF-8 "$work/locales/$locale" 2>/dev/null || true
  fi
  export LOCPATH=$work/locales
fi
# (bash itself cannot switch to a locale that only LOCPATH holds; it need not.)
{ export LANG=$locale LC_ALL=$locale; } 2>/dev/null
unset LANGUAGE

program_pid=
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
  fi
  wine_env_cleanup
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wine_env_prefix "$work/wine-prefix" 8>&-
# A session cut off before its cleanup may have left this prefix's wineserver behind.
"$(wine_env_server)" -k 2>/dev/null || true
"$(wine_env_server)" -w 2>/dev/null || true
wine_env_start_xvfb "$screen" 8>&-
echo "session $session: display $DISPLAY ($screen), $dpi DPI, locale $locale"

# Wine's processes (the wineserver above all) must not inherit the session lock.
wine=$(wine_env_binary)
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 8>&-
"$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
  /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 8>&-
# No window manager runs on the virtual display: Wine draws the frames and the close box.
wine_env_window_frames wine 8>&-

failed=0
"$wine" "$program" 8>&- &
program_pid=$!

timeout 900 "$wine" "$driver" "${driver_args[@]}" 8>&- || failed=1

shot=$work/$session.png
if import -window root "$shot" 2>/dev/null; then
  echo "screenshot: $shot"
else
  echo "no screenshot could be taken"
fi

timeout 120 "$wine" "$driver" close "$close" 8>&- || failed=1
for _ in $(seq 1 80); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "FAIL the process is still running 20 s after its window was closed"
  failed=1
else
  status=0
  wait "$program_pid" || status=$?
  program_pid=
  if [ "$status" -eq 0 ]; then
    echo "ok   the process ended with exit code 0"
  else
    echo "FAIL the process ended with exit code $status"
    failed=1
  fi
fi
exit "$failed"
