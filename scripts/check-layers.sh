#!/usr/bin/env bash
# The layers' include rules, read off the #include lines of the sources:
#   platform/     includes nothing of engine/, gui/ or game/;
#   engine/core/  includes only engine/core/ and the platform;
#   engine/       includes nothing of gui/ or game/ (the Engine makes the GUI
#                 manager through the toolkit the program hands it);
#   gui/          includes nothing of game/.
# Usage: scripts/check-layers.sh [SOURCE_DIR]. Prints every include that
# breaks a rule and fails when there is one; CTest runs it as LayerIncludes.
set -euo pipefail

root=${1:-$(dirname "$0")/..}
cd "$root"
broken=0

# FILE:LINE:NAME for every quoted include below the folder.
includes() {
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
        sed -E 's/^([^:]*:[0-9]+):[^"]*"([^"]*)".*/\1:\2/' || true
}

# A header of the platform, named as the layers above name it ("KGraphic.h")
# or by its folder ("platform/Platform.h").
isPlatform() {
    local name=${1#platform/}
    [[ $name != */* && -f platform/$name ]]
}

# check FOLDER RULE PATTERN...: an include of FOLDER matching a PATTERN
# breaks RULE.
check() {
    local folder=$1 rule=$2
    shift 2
    local place name pattern
    while IFS= read -r entry; do
        [[ -n $entry ]] || continue
        place=${entry%:*}
        name=${entry##*:}
        for pattern in "$@"; do
            # shellcheck disable=SC2053
            if [[ $name == $pattern ]]; then
                echo "$place: $rule, but includes \"$name\""
                broken=1
            fi
        done
    done < <(includes "$folder")
}

check platform "platform/ sees nothing above it" 'engine/*' 'gui/*' 'game/*'
check engine "engine/ sees neither the GUI toolkit nor the game" 'gui/*' 'game/*'
check gui "gui/ does not see the game" 'game/*'

while IFS= read -r entry; do
    [[ -n $entry ]] || continue
    name=${entry##*:}
    if [[ $name != engine/core/* ]] && ! isPlatform "$name"; then
        echo "${entry%:*}: engine/core/ includes only itself and the platform, but includes \"$name\""
        broken=1
    fi
done < <(includes engine/core)

if ((broken)); then
    echo "The layers' include rules are broken (scripts/check-layers.sh)." >&2
    exit 1
fi
echo "The layers' include rules hold."
