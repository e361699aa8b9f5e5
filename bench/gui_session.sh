# Sourced by the benchmarks that start vonk_gui: a work folder and an Xvfb
# of their own (1280 x 1024), both gone when the script exits, and a home,
# preference folder and temporary folder inside the work folder, so that
# no user setting changes what is measured.
#   gui_session_start [keep]: with "keep", an X server already given in
#   $DISPLAY is used instead of a new one.
gui_session_cleanup() {
  [ -n "${gui_session_xvfb:-}" ] && kill "$gui_session_xvfb" 2>/dev/null || true
  rm -rf "$work"
}
gui_session_start() {
  work=$(mktemp -d)
  gui_session_xvfb=
  trap gui_session_cleanup EXIT
  if [ "${1:-}" != keep ] || [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" \
      >/dev/null 2>&1 &
    gui_session_xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"
  fi
  mkdir -p "$work/home" "$work/prefs" "$work/tmp"
  export HOME=$work/home VONK_PREFERENCES_PATH=$work/prefs VONK_TMPDIR=$work/tmp
}
