# Shell functions that run the Windows build's programs under Wine on Linux; source this file.
#
#   wine_env_prefix DIR        use (and on first use create) the Wine prefix DIR; exports
#                              WINEPREFIX, WINEDEBUG=-all, WINEDLLOVERRIDES (no Mono, no Gecko)
#   wine_env_start_xvfb [WxHxD] start a virtual X display on a free number and export DISPLAY
#   wine_env_run EXE [ARG...]  run a Windows program in the foreground, passing its exit code
#   wine_env_window_frames wine|desktop  who draws window frames: Wine itself (for a display
#                              without a window manager, e.g. Xvfb) or the desktop's manager
#   wine_env_wait_window TITLE [SECONDS]  wait until a window with that title is mapped;
#                              prints its X window id
#   wine_env_cleanup           stop this prefix's wineserver and the Xvfb started here
#
# Console programs need no display. A prefix is created once (wineboot) and then reused;
# creating it is serialised with a lock so that parallel test runs can share it. A new prefix
# maps the program's font faces to free look-alikes (Consolas -> DejaVu Sans Mono,
# Segoe UI -> DejaVu Sans), so the output list stays monospaced under Wine.

wine_env_binary() {
  # The 64-bit loader directly: Debian's `wine` wrapper asks for the 32-bit one first.
  if [ -x /usr/lib/wine/wine64 ]; then
    echo /usr/lib/wine/wine64
  elif command -v wine64 >/dev/null 2>&1; then
    command -v wine64
  else
    command -v wine
  fi
}

wine_env_server() {
  if [ -x /usr/lib/wine/wineserver64 ]; then
    echo /usr/lib/wine/wineserver64
  elif command -v wineserver >/dev/null 2>&1; then
    command -v wineserver
  else
    echo /usr/lib/wine/wineserver
  fi
}

wine_env_prefix() {
  local dir=$1
  mkdir -p "$dir"
  export WINEPREFIX
  WINEPREFIX=$(cd "$dir" && pwd)
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  if [ ! -f "$WINEPREFIX/.xyzwsv-ready" ]; then
    (
      flock 9
      if [ ! -f "$WINEPREFIX/.xyzwsv-ready" ]; then
        # wineboot must not open a window of its own, display or not.
        DISPLAY= "$(wine_env_binary)" wineboot --init >/dev/null 2>&1 || true
        local key='HKCU\Software\Wine\Fonts\Replacements'
        DISPLAY= "$(wine_env_binary)" reg add "$key" /v Consolas /d "DejaVu Sans Mono" /f \
          >/dev/null 2>&1 || true
        DISPLAY= "$(wine_env_binary)" reg add "$key" /v "Segoe UI" /d "DejaVu Sans" /f \
          >/dev/null 2>&1 || true
        "$(wine_env_server)" -w || true
        # The symbol font of the caption buttons, for frames that Wine draws itself.
        if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
          mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
          cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        fi
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
          echo "wine-env: could not create the Wine prefix $WINEPREFIX" >&2
          exit 1
        fi
        touch "$WINEPREFIX/.xyzwsv-ready"
      fi
    ) 9>"$WINEPREFIX.lock" || return 1
  fi
}

wine_env_start_xvfb() {
  local screen=${1:-1280x1024x24}
  local fdfile
  fdfile=$(mktemp)
  # -displayfd: Xvfb picks a free display number itself and writes it once it is ready.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  WINE_ENV_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$fdfile" ]; then break; fi
    if ! kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    rm -f "$fdfile"
    echo "wine-env: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
  rm -f "$fdfile"
}

wine_env_run() {
  "$(wine_env_binary)" "$@"
}

wine_env_window_frames() {
  local managed=Y
  [ "$1" = wine ] && managed=N
  "$(wine_env_binary)" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f \
    >/dev/null 2>&1
}

wine_env_wait_window() {
  local title=$1 seconds=${2:-60} id i
  for i in $(seq 1 $((seconds * 4))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.25
  done
  return 1
}

wine_env_cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then
    "$(wine_env_server)" -k 2>/dev/null || true
  fi
  if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=
  fi
}
