#!/bin/bash
# SPDX-License-Identifier: MIT
# The window started where XDG_RUNTIME_DIR is unset (a container, a session
# without a login manager) says nothing of it, and makes the private folder
# the GUI library would have fallen back to.
# Usage: start_without_runtime_folder_test.sh QUILLMERE
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
errors=$(env -u XDG_RUNTIME_DIR TMPDIR="$work" QT_QPA_PLATFORM=offscreen timeout 3 "$1" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 124 ]; then
  echo "the window ended by itself (exit $status): $errors"
  exit 1
fi
if grep -q XDG_RUNTIME_DIR <<<"$errors"; then
  echo "the start said: $errors"
  exit 1
fi
folder="$work/runtime-$(id -un)"
[ "$(stat -c %a "$folder" 2>/dev/null)" = 700 ] || { echo "no private folder $folder"; ls -la "$work"; exit 1; }
echo "the window started without a note of XDG_RUNTIME_DIR"
