#!/bin/bash
# Re-takes the battle-screen shots of this folder from the program itself, headless, each from a
# fresh data directory: ./shoot.sh before|after [NAME...] (run from anywhere; the build is
# build/default). Every NN-name.txt is a script; NN-name.setup, when present, lists extra flags.
set -e
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
bin="${PANDA_BIN:-$root/build/default/panda-hero}"
suffix="${1:?before or after}"
shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for s in "$here"/[0-9]*.txt; do names+=("$(basename "$s" .txt)"); done
fi
for n in "${names[@]}"; do
    data="$(mktemp -d)"
    flags=(--slot 1 --enter-stage 90000 --seed 7)
    [ -f "$here/$n.flags" ] && read -r -a flags < "$here/$n.flags"
    [ -x "$here/$n.prepare" ] && "$here/$n.prepare" "$data" "$bin"
    "$bin" --headless --data-dir "$data" "${flags[@]}" --script "$here/$n.txt" \
        --screenshot "$here/$n-$suffix.png" 2> "$data/stderr.txt" || { cat "$data/stderr.txt"; echo "$n failed"; }
    rm -rf "$data"
    echo "$n-$suffix.png"
done
