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
output=$(mktemp "${TMPDIR:-/tmp}/gatewright-test.XXXXXX") || exit 1
# Opened for writing and for reading, the file needs no name any more: nothing is
# left behind, however the test ends.
exec 3>"$output" 4<"$output"
rm -f "$output"
# This shell becomes the test program (exec keeps its process), so CTest still sees
# the program's exit code and ends the program itself at a time-out; the reader
# stops once that process has ended and it has passed on all of the output.
tail -q -c +1 -s 0.05 --pid=$$ -f /dev/fd/4 3>&- &
exec wine "$@" >&3 2>&3 3>&- 4<&-
