# Sourced by the robustness scripts. kestrova_wrapper PROGRAM prints a launcher for a sanitizer build of
# the program; the launcher stands in the folder the program is to run in (it reads Kestrova.zip from
# there) and execs the program, so the process id stays the one the scripts watch.
# Mesa unloads its driver when the GL context goes, and leaks found after that have no module to name or
# to tell apart from ours; kept loaded, the driver's allocations stay reachable and ours stay visible.

KESTROVA_MESA_DRIVER=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so

kestrova_wrapper()
{
	cat <<WRAPPER
#!/bin/sh
[ -e "$KESTROVA_MESA_DRIVER" ] && export LD_PRELOAD="\${LD_PRELOAD:+\$LD_PRELOAD:}$KESTROVA_MESA_DRIVER"
exec "$1"
WRAPPER
}
