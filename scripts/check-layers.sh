#!/usr/bin/env bash
# Fails when a file under src/ includes a project header from a later layer.
# Each layer may include only the layers before it (and itself). The editor side
# is layered too: themes, then controls, then the live views and the preset
# browser (side by side: neither includes the other), then the panels, then the
# editor window. With an argument, checks the src/ of that tree instead.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

layer_rank()
{
    case "$1" in
        common) echo 0 ;;
        dsp) echo 1 ;;
        services) echo 2 ;;
        modulation) echo 3 ;;
        modulation/editing) echo 4 ;;
        engine) echo 5 ;;
        presets) echo 6 ;;
        processor) echo 7 ;;
        themes) echo 8 ;;
        controls) echo 9 ;;
        visuals | browser) echo 10 ;;
        panels) echo 11 ;;
        editor) echo 12 ;;
        app) echo 13 ;;
        *) echo -1 ;;
    esac
}

# The layer of a path relative to src/: its first folder, or modulation/editing.
layer_of()
{
    case "$1" in
        modulation/editing/*) echo modulation/editing ;;
        */*) echo "${1%%/*}" ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r -d '' file; do
    relative="${file#src/}"
    from=$(layer_of "$relative")
    from_rank=$(layer_rank "$from")
    if [ "$from_rank" -lt 0 ]; then
        echo "check-layers: $file lies in no known layer" >&2
        status=1
        continue
    fi
    folder=$(dirname "$relative")
    while IFS= read -r written; do
        included="${written:1}"
        # A path climbing out of a folder hides the layer it reaches.
        case "/$included/" in
            */../*)
                echo "check-layers: $file includes $included (a path with ..)" >&2
                status=1
                continue ;;
        esac
        # A quoted include is looked for first beside the including file, where it may name a
        # folder of another layer (modulation/ including "editing/..."); <layer/...> only from src/.
        if [ "${written:0:1}" = '"' ] && [ -f "src/$folder/$included" ]; then
            to=$(layer_of "$folder/$included")
        else
            to=$(layer_of "$included")
        fi
        [ -n "$to" ] || continue
        to_rank=$(layer_rank "$to")
        [ "$to_rank" -ge 0 ] || continue  # a generated, system or framework header
        # Above, or beside in another folder of the same rank.
        if [ "$to_rank" -gt "$from_rank" ] || { [ "$to_rank" -eq "$from_rank" ] && [ "$to" != "$from" ]; }; then
            echo "check-layers: $file ($from) includes $included ($to)" >&2
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<][^">]*\)[">].*/\1/p' "$file")
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

[ "$status" -eq 0 ] && echo "check-layers: every include points down"
exit "$status"
