#!/bin/bash
# Rebuilds the art and sounds with the generator and checks that the committed
# copies are exactly what it makes, so nobody hand-edits a generated file and
# nobody forgets to commit a regenerated one.
#
#     check_assets.sh GEN_BINARY SOURCE_DIR

set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 GEN_BINARY SOURCE_DIR" >&2
  exit 2
fi

gen=$1
src=$2
asset_dirs="images sounds"

tmp=$(mktemp -d) || { echo "cannot make a temporary directory" >&2; exit 1; }
trap 'rm -rf "$tmp"' EXIT

if ! "$gen" "$tmp/out"; then
  echo "FAIL: the generator $gen failed" >&2
  exit 1
fi

# One sorted list of relative paths for each tree.
list_assets() {
  (cd "$1" && for d in $asset_dirs; do [ -d "$d" ] && find "$d" -type f; done) | LC_ALL=C sort
}

list_assets "$tmp/out" > "$tmp/generated.txt"
list_assets "$src" > "$tmp/committed.txt"

status=0
if ! diff -u "$tmp/committed.txt" "$tmp/generated.txt" > "$tmp/sets.diff"; then
  echo "FAIL: the committed asset files differ from the generated set (- committed, + generated):"
  grep '^[-+][^-+]' "$tmp/sets.diff"
  status=1
fi

while IFS= read -r file; do
  [ -f "$src/$file" ] || continue
  if ! cmp -s "$tmp/out/$file" "$src/$file"; then
    echo "FAIL: $file differs from what the generator makes"
    status=1
  fi
done < "$tmp/generated.txt"

if [ $status -eq 0 ]; then
  echo "all $(wc -l < "$tmp/generated.txt") asset files match"
fi
exit $status
