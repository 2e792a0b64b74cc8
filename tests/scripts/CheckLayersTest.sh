#!/usr/bin/env bash
# scripts/check-layers.sh on small trees: one file including one header, for each pair of layers
# that must pass and each that must fail.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

passed=0
failed=0

# expect (pass|fail) FROM TO [WRITTEN]: src/FROM/A.h includes src/TO/B.h, written as WRITTEN
# (by default "TO/B.h").
expect()
{
    local wanted="$1" from="$2" to="$3" written="${4:-\"$3/B.h\"}" got
    rm -rf "$tree/src"
    mkdir -p "$tree/src/$from" "$tree/src/$to"
    printf '#pragma once\n' > "$tree/src/$to/B.h"
    printf '#pragma once\n#include %s\n' "$written" > "$tree/src/$from/A.h"
    if "$script" "$tree" > /dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" = "$wanted" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $from including $to as $written should $wanted, did $got"
    fi
}

# Down the editor side, and from it to the layers below.
expect pass controls themes
expect pass visuals controls
expect pass browser controls
expect pass panels visuals
expect pass editor panels
expect pass editor browser
expect pass app editor
expect pass themes processor
expect pass modulation/editing modulation

# Up, or across to the other folder of the same rank.
expect fail themes controls
expect fail controls visuals
expect fail controls browser
expect fail visuals panels
expect fail browser panels
expect fail panels editor
expect fail visuals browser
expect fail browser visuals
expect fail editor app
expect fail processor themes
expect fail modulation modulation/editing

# Written relative to the including file (the compiler looks beside it first), or in angle brackets.
expect fail controls editor '"../editor/B.h"'
expect fail controls controls '"../controls/B.h"'
expect fail engine/filters engine '"../B.h"'
expect fail modulation modulation/editing '"editing/B.h"'
expect pass modulation/editing modulation/editing '"B.h"'
expect fail controls editor '<editor/B.h>'
expect fail themes controls '<controls/B.h>'
expect pass controls themes '<themes/B.h>'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
