#!/bin/sh
# Reads the project includes of every source under the given src folder and
# fails on any that points against the layer order: a folder may include
# itself and the folders before it, never one after it. The two front ends
# both sit on the core and never on each other.
set -u
src=${1:?usage: layers.sh SRC_DIR}

# folder: the folders it may include
allowed() {
    case $1 in
    document) echo "document" ;;
    macros) echo "document macros" ;;
    rendering) echo "document macros rendering" ;;
    job) echo "document macros rendering job" ;;
    batch) echo "document macros rendering job batch" ;;
    cli) echo "document macros rendering job batch cli" ;;
    shell) echo "document macros rendering job batch shell" ;;
    *) return 1 ;;
    esac
}

status=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    if ! ok=$(allowed "$folder"); then
        echo "src/$folder has no place in the layer order; add it to $0"
        status=1
        continue
    fi
    # Every file below the folder, its own tests included.
    bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$dir" \
        --include='*.h' --include='*.cpp' |
        while IFS= read -r hit; do
            target=$(printf '%s\n' "$hit" | sed -E 's/^[^"]*"([a-z_]+)\/.*$/\1/')
            case " $ok " in
            *" $target "*) ;;
            *)
                file=${hit%%:*}
                rest=${hit#*:}
                echo "$file:${rest%%:*}: src/$folder may not include $target/"
                ;;
            esac
        done)
    if [ -n "$bad" ]; then
        printf '%s\n' "$bad"
        status=1
    fi
done
exit $status
