#!/usr/bin/env bash
# A screenshot to a file that cannot be written: the run must fail, name the file and the reason, and not
# claim the picture was written.   run-unwritable-shot.sh GLOBERUSH
set -uo pipefail
app="$1"
export LIBGL_ALWAYS_SOFTWARE=1
err=$(xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --screenshot /dev/full --frames 2 2>&1)
status=$?
echo "$err"
if [ "$status" -eq 0 ]; then echo "FAIL: exit status 0"; exit 1; fi
if ! grep -qF "[error] Screenshot: cannot write /dev/full: No space left on device" <<<"$err"; then
  echo "FAIL: no error naming /dev/full"; exit 1
fi
if grep -qF "Screenshot: /dev/full (" <<<"$err"; then echo "FAIL: the log says it was written"; exit 1; fi
echo "unwritable screenshot refused with status $status"
