#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's command line: --help, -h and --version answered without a
# display (the xcb platform with no DISPLAY aborts if the window is begun),
# a failed write said in one line, and every other argument ignored.
set -uo pipefail
app=$1
cli=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" "$@"; }

help=$(headless --help) || fail "--help exited with $?"
[ "$(printf '%s\n' "$help" | wc -l)" -eq 2 ] || fail "--help is not two lines: $help"
[ "$(printf '%s\n' "$help" | head -1)" = "Usage: quillmere [--help | --version]" ] || fail "--help usage line: $help"
for name in quillmere-cli quillmere-lab; do
  printf '%s\n' "$help" | tail -1 | grep -q -- "$name" || fail "--help does not point to $name"
done
[ "$(headless -h)" = "$help" ] || fail "-h differs from --help"

version=$(headless --version) || fail "--version exited with $?"
[ "$version" = "$("$cli" --version)" ] || fail "--version '$version' is not the runner's '$("$cli" --version)'"
[ "$(headless --unknown --version)" = "$version" ] || fail "an argument before --version hides it"

error=$(headless --help 2>&1 >/dev/full)
status=$?
[ "$status" -eq 1 ] || fail "--help into a full device exited with $status"
[ "$error" = "quillmere: error: cannot write to standard output: No space left on device" ] || fail "full device: '$error'"

# Any other argument opens the window as before: still running when stopped.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$app" --unknown -x 2>/dev/null
status=$?
[ "$status" -eq 124 ] || fail "the window given other arguments exited with $status instead of staying open"

[ "$failures" -eq 0 ] && echo "window command line: all cases passed"
exit $((failures > 0))
