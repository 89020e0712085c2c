# Sourced by scripts/run and scripts/test: installs what the build and the tests
# need on a bare Debian 12 machine, then configures and builds into build/.

KESTROVA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KESTROVA_BUILD="$KESTROVA_ROOT/build"

KESTROVA_PACKAGES=(
  build-essential cmake pkg-config
  libirrlicht-dev libgl1-mesa-dri
  libcairo2-dev libzip-dev libfreetype-dev libpng-dev fonts-texgyre
  libgtest-dev libgmock-dev
  xvfb xdotool imagemagick x11-utils python3 python3-xlib desktop-file-utils
  xserver-xorg-core xserver-xorg-video-dummy openbox libxxf86vm-dev
)

# What scripts/package needs beyond the package's own build dependencies (debian/control), and what the
# package test checks the result with.
KESTROVA_PACKAGE_TOOLS=(dpkg-dev debhelper fakeroot git lintian appstream desktop-file-utils)

kestrova_install_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

kestrova_build() {
  cmake -S "$KESTROVA_ROOT" -B "$KESTROVA_BUILD" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$KESTROVA_BUILD" --parallel "$(nproc)"
}

# The same with AddressSanitizer and UndefinedBehaviorSanitizer, into build-asan/.
kestrova_build_sanitized() {
  cmake -S "$KESTROVA_ROOT" -B "$KESTROVA_ROOT/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_SANITIZE=ON >/dev/null
  cmake --build "$KESTROVA_ROOT/build-asan" --parallel "$(nproc)"
}

# Prints the first display number from KESTROVA_DISPLAY_BASE (91 unless set, so that runs side by side can
# keep apart) that no X server holds.
kestrova_free_display() {
  local n=${KESTROVA_DISPLAY_BASE:-91}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# Waits up to five seconds for the X server named by DISPLAY to take connections.
kestrova_wait_display() {
  local i
  for i in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "No X server came up on $DISPLAY" >&2
  return 1
}

# Starts an Xvfb of its own on the first free display and exports DISPLAY; the caller stops it with
# kestrova_stop_xvfb.
kestrova_start_xvfb() {
  local n
  n=$(kestrova_free_display)
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  KESTROVA_XVFB_PID=$!
  export DISPLAY=":$n"
  kestrova_wait_display
}

kestrova_stop_xvfb() {
  [ -n "${KESTROVA_XVFB_PID:-}" ] && kill "$KESTROVA_XVFB_PID" 2>/dev/null
  wait "${KESTROVA_XVFB_PID:-}" 2>/dev/null
  return 0
}

# A desktop as people have one: Xorg with the dummy video driver, whose video modes tests/desktop/xorg.conf
# sets, and openbox as its window manager. Starts both on the first free display, writes the server's log to
# LOGFILE and exports DISPLAY; the caller stops them with kestrova_stop_xorg. Xorg takes a config file of
# our own only from root.
kestrova_start_xorg() {
  local log=$1 n i
  n=$(kestrova_free_display)
  Xorg ":$n" -config "$KESTROVA_ROOT/tests/desktop/xorg.conf" -noreset -nolisten tcp -novtswitch -sharevts \
    -logfile "$log" >/dev/null 2>&1 &
  KESTROVA_XORG_PID=$!
  export DISPLAY=":$n"
  kestrova_wait_display || return 1
  openbox --sm-disable >/dev/null 2>&1 &
  KESTROVA_WM_PID=$!
  # The window manager is ready once it frames a window that asks to be shown. A window that asks while
  # openbox still starts up may stay unshown for ever, so each probe gets two seconds.
  local probe id attempt
  for attempt in $(seq 1 15); do
    xmessage -name kestrova-probe -geometry +0+0 probe >/dev/null 2>&1 &
    probe=$!
    for i in $(seq 1 20); do
      id=$(xdotool search --classname '^kestrova-probe$' 2>/dev/null | head -n 1)
      if [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; then
        kill "$probe"
        wait "$probe" 2>/dev/null || true
        return 0
      fi
      sleep 0.1
    done
    kill "$probe"
    wait "$probe" 2>/dev/null || true
  done
  echo "openbox did not take over $DISPLAY" >&2
  return 1
}

kestrova_stop_xorg() {
  local pid
  for pid in "${KESTROVA_WM_PID:-}" "${KESTROVA_XORG_PID:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  done
  return 0
}
