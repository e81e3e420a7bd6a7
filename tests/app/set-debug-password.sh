#!/usr/bin/env bash
# --set-debug-password reads the password from stdin and stores a salted hash, never the password; an
# empty stdin or a password on the command line is refused.
#   set-debug-password.sh GLOBERUSH
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'correct horse\n' | "$app" --set-debug-password --save-dir "$work/save" > /dev/null
file="$work/save/debug-settings.json"
[ -f "$file" ] || fail "no $file"
grep -q 'correct horse' "$file" && fail "the password is in the clear"
grep -q '"kdf": "pbkdf2-hmac-sha256"' "$file" || fail "no kdf named: $(cat "$file")"
first="$(cat "$file")"
printf 'correct horse\n' | "$app" --set-debug-password --save-dir "$work/save" > /dev/null
[ "$first" != "$(cat "$file")" ] || fail "the same password stored twice gave the same record (no salt?)"

# The default folder follows XDG_DATA_HOME.
printf 'x' | XDG_DATA_HOME="$work/home" "$app" --set-debug-password > /dev/null
[ -f "$work/home/globerush/debug-settings.json" ] || fail "not stored in the default folder"

set +e
"$app" --set-debug-password --save-dir "$work/empty" < /dev/null 2> /dev/null; empty=$?
"$app" --set-debug-password hunter2 --save-dir "$work/argv" < /dev/null 2> /dev/null; argv=$?
set -e
[ "$empty" -ne 0 ] || fail "an empty stdin was accepted"
[ "$argv" -ne 0 ] || fail "a password on the command line was accepted"
[ ! -e "$work/empty/debug-settings.json" ] || fail "an empty password was stored"
echo ok
