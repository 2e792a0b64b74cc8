#!/usr/bin/env bash
# scripts/check-layers.sh on small trees: one file including one header, for each pair of layers
# that must pass and each that must fail.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

passed=0
failed=0

# expect (pass|fail) FROM TO: src/FROM/A.h includes "TO/B.h".
expect()
{
    local wanted="$1" from="$2" to="$3" got
    rm -rf "$tree/src"
    mkdir -p "$tree/src/$from" "$tree/src/$to"
    printf '#pragma once\n' > "$tree/src/$to/B.h"
    printf '#pragma once\n#include "%s/B.h"\n' "$to" > "$tree/src/$from/A.h"
    if "$script" "$tree" > /dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" = "$wanted" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $from including $to should $wanted, did $got"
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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
