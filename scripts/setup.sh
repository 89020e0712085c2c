# Sourced by scripts/run and scripts/test: installs what the build and the tests
# need on a bare Debian 12 machine, then configures and builds into build/.

KESTROVA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KESTROVA_BUILD="$KESTROVA_ROOT/build"

KESTROVA_PACKAGES=(
  build-essential cmake pkg-config
  libirrlicht-dev libgl-dev libgl1-mesa-dri
  libcairo2-dev libzip-dev libfreetype-dev libpng-dev fonts-texgyre
  libopenal-dev libopenal1 libsndfile1-dev
  libgtest-dev libgmock-dev
  xvfb xdotool imagemagick x11-utils python3 python3-xlib python3-numpy bc desktop-file-utils
  xserver-xorg-core xserver-xorg-video-dummy openbox libxxf86vm-dev libx11-dev libxrandr-dev
  xwayland kwin-wayland sway weston dbus-bin x11-xserver-utils procps
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-plugins-base python3-gi gir1.2-gstreamer-1.0
)

# What scripts/package needs beyond the package's own build dependencies (debian/control), and what the
# package test checks the result with and runs its autopkgtest with.
KESTROVA_PACKAGE_TOOLS=(dpkg-dev debhelper fakeroot git lintian appstream desktop-file-utils autopkgtest)

# What scripts/reprotest needs beyond those: reprotest, diffoscope to show what differs, and the tools
# that apply the variations (disorderfs, faketime, sudo for the other user, the locales).
KESTROVA_REPROTEST_TOOLS=(reprotest diffoscope-minimal disorderfs faketime sudo locales)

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

# Installs the package's build dependencies (debian/control) that are missing; PROFILES as
# dpkg-buildpackage takes them (-Pnocheck).
kestrova_install_build_deps() {
  (cd "$KESTROVA_ROOT" && dpkg-checkbuilddeps "$@" 2>/dev/null) && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 build-dep -y -qq \
    --no-install-recommends "$@" "$KESTROVA_ROOT/" >/dev/null
}

# Copies the files git knows into FOLDER, without builds, baked archives or anything else left in the
# working tree: what a package is built from.
kestrova_copy_tree() {
  (cd "$KESTROVA_ROOT" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$1"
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
  # GNOME runs without one.
  [ -n "${KESTROVA_XVFB_PID:-}" ] || return 0
  kill "$KESTROVA_XVFB_PID" 2>/dev/null || true
  wait "$KESTROVA_XVFB_PID" 2>/dev/null || true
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

# Wayland desktops: a compositor that shows X programs through its Xwayland, nested in an Xvfb of its own
# and in a session of its own (a compositor that goes down may signal its whole process group),
# whose pointer and keyboard are the compositor's real seat and whose screen shows the compositor's output.
# Each start function exports DISPLAY as the Xwayland's display, KESTROVA_SEAT_DISPLAY as the Xvfb's and
# KESTROVA_COMPOSITOR as the compositor's name, and writes the compositor's output to LOG;
# kestrova_stop_wayland stops whichever was started.

# A runtime folder that only OWNER (a user name, default root) may enter, as Wayland clients demand.
kestrova_wayland_runtime() {
  KESTROVA_WAYLAND_RUNTIME=$(mktemp -d /tmp/kestrova-wayland.XXXXXX)
  chown "${1:-root}:" "$KESTROVA_WAYLAND_RUNTIME"
  chmod 0700 "$KESTROVA_WAYLAND_RUNTIME"
  export XDG_RUNTIME_DIR=$KESTROVA_WAYLAND_RUNTIME
}

# Prints the display of the Xwayland that process PID started, directly or through its children.
kestrova_xwayland_of() {
  local pid
  for pid in $(ps -o pid= --ppid "$1"); do
    ps -o args= -p "$pid" | awk '$1 ~ /(^|\/)Xwayland$/ { for (i = 2; i <= NF; i++) if ($i ~ /^:[0-9]+$/) { print $i; exit } }'
    kestrova_xwayland_of "$pid"
  done
}

# Waits up to thirty seconds for the compositor's Xwayland, and exports DISPLAY as its display. The
# compositors start it on the first free display, which the sockets alone do not tell: other X servers may
# come and go meanwhile. One that starts Xwayland only for the first X client (weston), or beside another
# one for its own services (mutter), names the display in its LOG, given then.
kestrova_wait_xwayland() {
  local log=${1:-} i display
  for i in $(seq 1 300); do
    if [ -n "$log" ]; then
      display=$(sed -n -e 's/.*xserver listening on display \(:[0-9]*\)$/\1/p' \
        -e 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$log" | head -n 1)
    else
      display=$(kestrova_xwayland_of "$KESTROVA_COMPOSITOR_PID" | head -n 1)
    fi
    if [ -n "$display" ] && [ -S "/tmp/.X11-unix/X${display#:}" ]; then
      export DISPLAY=$display
      return 0
    fi
    kill -0 "$KESTROVA_COMPOSITOR_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "$KESTROVA_COMPOSITOR started no Xwayland" >&2
  return 1
}

# KWin nested in an Xvfb. The package grants /usr/bin/kwin_wayland a file capability, which a container
# may not honour (exec then fails): a copy of the binary has none.
kestrova_start_kwin() {
  local log=$1
  kestrova_start_xvfb || return 1
  export KESTROVA_SEAT_DISPLAY=$DISPLAY KESTROVA_COMPOSITOR=kwin
  kestrova_wayland_runtime
  cp /usr/bin/kwin_wayland "$XDG_RUNTIME_DIR/kwin_wayland"
  setsid dbus-run-session -- "$XDG_RUNTIME_DIR/kwin_wayland" --x11-display "$DISPLAY" --xwayland \
    --width 1024 --height 768 --no-lockscreen >"$log" 2>&1 &
  KESTROVA_COMPOSITOR_PID=$!
  kestrova_wait_xwayland && kestrova_wait_display
}

# weston nested in an Xvfb; its headless back-end has no seat, without which Xwayland crashes on a pointer
# warp to the root window.
kestrova_start_weston() {
  local log=$1
  kestrova_start_xvfb || return 1
  export KESTROVA_SEAT_DISPLAY=$DISPLAY KESTROVA_COMPOSITOR=weston
  kestrova_wayland_runtime
  # Without its zoom and fade, a new window takes clicks where it is drawn from the first frame on.
  printf '[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\n' >"$XDG_RUNTIME_DIR/weston.ini"
  setsid weston --config="$XDG_RUNTIME_DIR/weston.ini" --backend=x11-backend.so --use-pixman --xwayland \
    --width=1024 --height=768 --idle-time=0 >"$log" 2>&1 &
  KESTROVA_COMPOSITOR_PID=$!
  kestrova_wait_xwayland "$log" && kestrova_wait_display || return 1
  # Clicks get lost while its shell still starts: it is ready once it has drawn the desktop's background,
  # where the output was black before.
  local i
  for i in $(seq 1 100); do
    [ "$(import -display "$KESTROVA_SEAT_DISPLAY" -window root -crop 1x1+512+400 -depth 8 txt:- | tail -n 1 |
      grep -o '#[0-9A-F]\{6\}')" != "#000000" ] && return 0
    sleep 0.1
  done
  echo "weston drew no desktop" >&2
  return 1
}

# sway nested in an Xvfb, with Xwayland started at once rather than on the first X client. sway refuses to run as root, so it runs as the user nobody, and its Xwayland lets
# root's programs in.
kestrova_start_sway() {
  local log=$1 i
  kestrova_start_xvfb || return 1
  export KESTROVA_SEAT_DISPLAY=$DISPLAY KESTROVA_COMPOSITOR=sway
  kestrova_wayland_runtime nobody
  printf 'xwayland force\n' >"$XDG_RUNTIME_DIR/config"
  WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
    setsid setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$XDG_RUNTIME_DIR" \
    sway --config "$XDG_RUNTIME_DIR/config" >"$log" 2>&1 &
  KESTROVA_COMPOSITOR_PID=$!
  kestrova_wait_xwayland || return 1
  for i in $(seq 1 50); do
    setpriv --reuid=nobody --regid=nogroup --clear-groups xhost +si:localuser:root >/dev/null 2>&1 && break
    sleep 0.1
  done
  kestrova_wait_display
}

# GNOME's mutter, headless with a virtual monitor, in a D-Bus session of its own with PipeWire and
# WirePlumber, which its screen casts need. No X server is its seat: tests/wayland/gnome_seat.py, on the
# socket that KESTROVA_GNOME_SEAT names, gives input and pictures through mutter's remote desktop and
# screen cast. mutter starts its Xwayland itself and writes its authority file into the runtime folder;
# it refuses to unless /tmp/.X11-unix is open to all, as X servers keep it.
kestrova_start_gnome() {
  local log=$1 i
  export KESTROVA_SEAT_DISPLAY="" KESTROVA_COMPOSITOR=gnome
  kestrova_wayland_runtime
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
  setsid dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus"
    pipewire & wireplumber &
    exec mutter --headless --virtual-monitor 1024x768 --wayland --wayland-display kestrova-gnome' >"$log" 2>&1 &
  KESTROVA_COMPOSITOR_PID=$!
  kestrova_wait_xwayland "$log" || return 1
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  export XAUTHORITY
  kestrova_wait_display || return 1
  export KESTROVA_GNOME_SEAT=$XDG_RUNTIME_DIR/seat
  DBUS_SESSION_BUS_ADDRESS=$(cat "$XDG_RUNTIME_DIR/bus") /usr/bin/python3 \
    "$KESTROVA_ROOT/tests/wayland/gnome_seat.py" serve "$KESTROVA_GNOME_SEAT" >>"$log" 2>&1 &
  KESTROVA_GNOME_SEAT_PID=$!
  for i in $(seq 1 300); do
    [ -S "$KESTROVA_GNOME_SEAT" ] && return 0
    kill -0 "$KESTROVA_GNOME_SEAT_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "mutter's remote desktop and screen cast did not start" >&2
  return 1
}

kestrova_stop_wayland() {
  local pid
  if [ -n "${KESTROVA_GNOME_SEAT_PID:-}" ]; then
    kill "$KESTROVA_GNOME_SEAT_PID" 2>/dev/null || true
    wait "$KESTROVA_GNOME_SEAT_PID" 2>/dev/null || true
  fi
  # mutter's session also holds PipeWire and WirePlumber: its whole process group goes.
  [ "${KESTROVA_COMPOSITOR:-}" != gnome ] || kill -- -"$KESTROVA_COMPOSITOR_PID" 2>/dev/null || true
  if [ -n "${KESTROVA_COMPOSITOR_PID:-}" ]; then
    # dbus-run-session does not pass the signal on to the compositor it runs.
    for pid in $(ps -o pid= --ppid "$KESTROVA_COMPOSITOR_PID") "$KESTROVA_COMPOSITOR_PID"; do
      kill "$pid" 2>/dev/null || true
    done
    wait "$KESTROVA_COMPOSITOR_PID" 2>/dev/null || true
  fi
  kestrova_stop_xvfb
  [ -z "${KESTROVA_WAYLAND_RUNTIME:-}" ] || rm -rf "$KESTROVA_WAYLAND_RUNTIME"
  return 0
}
