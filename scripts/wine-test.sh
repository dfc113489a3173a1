#!/bin/bash
# Runs a test program under Wine for CTest (the toolchain names it as the emulator):
#   wine-test.sh PROGRAM.exe ARGUMENTS...
# The program writes its output to a file, and a reader passes the file on to CTest as
# it grows, until the program ends. Wine gives every process it starts the starter's
# error output, its own desktop process too (explorer.exe, started by the first
# window), and that process stays as long as any program uses the desktop. With
# CTest's pipe as the test's output, it kept the pipe open after the test had ended,
# and CTest, which waits for the end of a test's output, waited until the test's
# time-out while other tests kept the desktop in use. The file may stay open in such
# processes: nobody waits for it.
set -u
# Run side by side, CTest hands each test a place of its own (scripts/wine-env.sh,
# gw_wine_slots): its display, prefix and wineserver.
if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} =~ ^id:([a-z0-9_]+), && -n ${GW_WINE_SLOTS_DIR:-} ]]; then
  . "$GW_WINE_SLOTS_DIR/${BASH_REMATCH[1]}/env"
fi
output=$(mktemp "${TMPDIR:-/tmp}/gatewright-test.XXXXXX") || exit 1
# Opened for writing and for reading, the file needs no name any more: nothing is
# left behind, however the test ends.
exec 3>"$output" 4<"$output"
rm -f "$output"
# The reader stops once this shell has ended and it has passed on all of the output.
tail -q -c +1 -s 0.05 --pid=$$ -f /dev/fd/4 3>&- &
exec 4<&-

# Now and then Wine cannot start a process at all: the address where its loader maps
# the shared user data is already taken in the new (randomized) address space, and the
# process ends with status 1 before any of its code has run. Such a start is made
# again; a program that ran and failed is not. Wine reports the failure on its
# "virtual" channel, let through here as the end-to-end tests do.
export WINEDEBUG="${WINEDEBUG:--all},err+virtual"
failure="failed to map the shared user data"
status=1
for attempt in 1 2 3 4 5; do
  start=$(stat -L -c %s /proc/$$/fd/3)
  wine "$@" >&3 2>&3 3>&-
  status=$?
  if ((status == 1)) && tail -c +$((start + 1)) /proc/$$/fd/3 | grep -q "$failure"; then
    echo "wine-test.sh: Wine could not start the program (attempt $attempt); starting it again" >&3
    continue
  fi
  break
done
exit $status
