#!/bin/sh
# Runs a link command whose linker lists its input files (--trace) on standard output, and
# keeps that list in the file named first; the link's messages on standard error pass through.
#   link-trace.sh TRACE_FILE LINK_COMMAND...
set -e
trace=$1
shift
"$@" >"$trace.part"
mv "$trace.part" "$trace"
