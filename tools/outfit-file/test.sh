#!/usr/bin/env bash
# End-to-end check of outfit-file: usage TOOL DATA_FOLDER (files written by the .NET formatter).
set -euo pipefail
tool=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A failure: non-zero exit with one line on stderr that holds `pattern`.
expect_error() {
  local what=$1 pattern=$2
  shift 2
  if "$@" >"$work/out" 2>"$work/err"; then fail "$what: exit status 0"; fi
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: stderr is not one line: $(cat "$work/err")"
  grep -q -- "$pattern" "$work/err" || fail "$what: stderr lacks '$pattern': $(cat "$work/err")"
}

# Every file written by .NET shows as its golden lines, byte for byte (each a compact JSON
# dump, keys in declared order).
golden=$(dirname "$0")/golden
for save in "$data"/*.save; do
  name=$(basename "$save" .save)
  [ -f "$golden/$name.json" ] || fail "no golden lines for $name.save"
  "$tool" to-json "$save" | cmp - "$golden/$name.json" || fail "to-json $name.save differs from its golden lines"
  # And the golden lines read back as the same outfits.
  "$tool" from-json --allow-empty "$work/$name.save" <"$golden/$name.json"
  "$tool" to-json "$work/$name.save" | cmp - "$golden/$name.json" || fail "from-json of $name.json lost something"
done

# Standard input is read in place when it is a file and in blocks when it is a pipe: the same
# file either way, and a file read from where the shell left it.
"$tool" from-json "$work/from-file.save" <"$golden/three.json"
cat "$golden/three.json" | "$tool" from-json "$work/from-pipe.save"
cmp "$work/from-file.save" "$data/three.save" || fail "from-json of a file differs"
cmp "$work/from-pipe.save" "$data/three.save" || fail "from-json of a pipe differs"
{
  read -r _
  "$tool" from-json "$work/rest.save"
} <"$golden/three.json"
"$tool" to-json "$work/rest.save" | cmp - <(tail -n +2 "$golden/three.json") ||
  fail "from-json did not start where the shell left standard input"

# A larger input (about 12 MB) is read in parts and written while it is read: the same file,
# and a wrong line far in (after the first 2 MB of the save file, which is flushed while the
# rest is written) still names its line, leaves the old file and no temporary file, and is
# reported before a folder that cannot be written.
yes "$(cat "$golden/three.json")" | head -n 40000 >"$work/many.json" || true
"$tool" from-json "$work/many.save" <"$work/many.json"
"$tool" to-json "$work/many.save" | cmp - "$work/many.json" || fail "from-json of many lines lost something"
{
  head -n 39000 "$work/many.json"
  echo '{"hairIndex":1}'
  tail -n 1000 "$work/many.json"
} >"$work/late.json"
cp "$data/three.save" "$work/keep.save"
expect_error "a wrong line far in" "standard input, line 39001: missing field" \
  "$tool" from-json "$work/keep.save" <"$work/late.json"
cmp "$work/keep.save" "$data/three.save" || fail "a wrong line far in changed the save file"
[ -z "$(find "$work" -name '*.tmp-*')" ] || fail "a temporary file was left: $(find "$work" -name '*.tmp-*')"
expect_error "a wrong line and no folder" "standard input, line 39001" \
  "$tool" from-json "$work/none/x.save" <"$work/late.json"
expect_error "no folder" "cannot create" "$tool" from-json "$work/none/x.save" <"$work/many.json"

# A file written by .NET: three outfits, fields in declaration order.
"$tool" to-json "$data/three.save" >"$work/three.json"
[ "$(wc -l <"$work/three.json")" -eq 3 ] || fail "three.save gave $(wc -l <"$work/three.json") lines"
head -c 40 "$work/three.json" | grep -q '^{"hairIndex":-1000,"clipsIndex":-39496' ||
  fail "unexpected first line: $(head -1 "$work/three.json")"

# JSON lines back to a file, byte-identical to what the formatter wrote for the same list.
"$tool" from-json "$work/copy.save" <"$work/three.json"
cmp "$work/copy.save" "$data/three.save" || fail "from-json did not reproduce three.save"
"$tool" to-json "$data/empty.save" | cmp - /dev/null || fail "empty.save is not empty"

# Unreadable input: non-zero exit with one line on stderr, and no file written.
expect_error "missing file" "no such file" "$tool" to-json "$work/none.save"
printf 'not a save file' >"$work/bad.save"
expect_error "garbage file" "not a saved outfit list" "$tool" to-json "$work/bad.save"
head -c 400 "$data/three.save" >"$work/cut.save"
expect_error "truncated file" "truncated input" "$tool" to-json "$work/cut.save"
for line in 'not json' '[1,2]' '{"hairIndex":1}' \
  "$(sed 's/"vestIndex":[-0-9]*/"vestIndex":"x"/;q' "$work/three.json")" \
  "$(sed 's/"vestIndex":[-0-9]*/"vestIndex":4294967296/;q' "$work/three.json")" \
  "$(sed 's/}$/,"extra":1}/;q' "$work/three.json")" '{"line\nbreak":1}'; do
  expect_error "input '$line'" "line 1" "$tool" from-json "$work/new.save" <<<"$line"
  [ ! -e "$work/new.save" ] || fail "a file was written for bad input '$line'"
done
expect_error "no arguments" "usage" "$tool"

# Empty input (a failed step before in a pipe, or /dev/null) never wipes a save file, unless
# an empty list is asked for.
for input in /dev/null "$work/blank.json"; do
  printf '\n \n' >"$work/blank.json"
  cp "$data/three.save" "$work/keep.save"
  expect_error "empty input $input" "no outfit" "$tool" from-json "$work/keep.save" <"$input"
  cmp "$work/keep.save" "$data/three.save" || fail "empty input $input changed the save file"
done
set +e
"$tool" to-json "$work/none.save" 2>/dev/null | "$tool" from-json "$work/keep.save" 2>/dev/null
from_json_status=${PIPESTATUS[1]}
set -e
[ "$from_json_status" -ne 0 ] || fail "from-json after a failed to-json exited 0"
cmp "$work/keep.save" "$data/three.save" || fail "a failed to-json in a pipe changed the file"
"$tool" from-json --allow-empty "$work/keep.save" </dev/null
cmp "$work/keep.save" "$data/empty.save" || fail "--allow-empty did not write an empty list"
expect_error "unknown option" "usage" "$tool" from-json --allow-emtpy "$work/keep.save"
echo "outfit-file: all checks passed"
