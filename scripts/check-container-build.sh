#!/bin/sh
# Builds the first stage of examples/container/Containerfile without a
# container engine and runs what it installed, so a Containerfile that cannot
# build fails here and not on a user's cluster.
#
# The stage is reproduced in a scratch folder from exactly what it says: its
# COPY lines copy those files and nothing else, its RUN lines run as written
# with the stage's own folders (/src, /build, /opt) moved under the scratch
# folder. apt-get lines are not run; instead every library the build asks
# pkg-config for must come from a package the stage installs, and every
# library the installed program links must come from a package the final
# stage installs (or from the base image).
#   scripts/check-container-build.sh [CONTAINERFILE]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
FILE=${1:-$ROOT/examples/container/Containerfile}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
STAGE=$WORK/stage
# The stage's own top-level folders; any other absolute path it writes to is
# refused below rather than written on this machine.
OWN="src build opt"
# In every Debian image: what apt itself links.
BASE_PACKAGES="libc6 libstdc++6 libgcc-s1"

fail() {
    echo "container check: $*" >&2
    exit 1
}

# One instruction a line: continuation lines joined, comments dropped.
sed -e 's/[[:space:]]*#.*$//' -e '/^[[:space:]]*$/d' "$FILE" |
    awk '{ if (sub(/\\$/, "")) { buf = buf $0 " " } else { print buf $0; buf = "" } }' \
        >"$WORK/instructions"
awk 'BEGIN { s = 0 } /^FROM / { s++ } { print > (dir "/stage" s) }' dir="$WORK" \
    "$WORK/instructions"
[ -s "$WORK/stage1" ] && [ -s "$WORK/stage2" ] || fail "expected a build stage and a final stage"

# The packages an apt-get install of a stage names.
packages_of() {
    grep -o 'apt-get install[^&]*' "$1" | tr ' ' '\n' |
        grep -v -e '^-' -e '^apt-get$' -e '^install$' -e '^$' | sort -u
}
packages_of "$WORK/stage1" >"$WORK/build-packages"
packages_of "$WORK/stage2" >"$WORK/run-packages"

# The stage's paths, moved under the scratch folder.
relocate() {
    out=$1
    for dir in $OWN; do
        out=$(printf '%s' "$out" | sed -e "s#\\([[:space:]=]\\)/$dir\\([/[:space:]]\\|\$\\)#\\1$STAGE/$dir\\2#g" \
            -e "s#^/$dir\\([/[:space:]]\\|\$\\)#$STAGE/$dir\\1#")
    done
    printf '%s' "$out"
}

echo "== the build stage, in $STAGE"
mkdir -p "$STAGE"
while IFS= read -r line; do
    set -f
    # shellcheck disable=SC2086
    set -- $line
    set +f
    keyword=$1
    shift
    case $keyword in
    FROM | ENV | ARG | LABEL) ;;
    WORKDIR) fail "WORKDIR is not reproduced by this check" ;;
    COPY)
        case $1 in --*) fail "COPY $1 in the build stage is not reproduced by this check" ;; esac
        dest=$(eval "printf '%s' \"\${$#}\"")
        case $dest in /*) ;; *) fail "COPY to a relative path: $dest" ;; esac
        target=$(relocate " $dest")
        target=${target# }
        [ "$target" != "$dest" ] || fail "COPY outside the stage's folders: $dest"
        n=$#
        i=1
        for source in "$@"; do
            [ "$i" -lt "$n" ] || break
            i=$((i + 1))
            [ -e "$ROOT/$source" ] || fail "COPY names $source, which the repository does not have"
            case $dest in
            */)
                mkdir -p "$target"
                cp -a "$ROOT/$source" "$target"
                ;;
            *)
                mkdir -p "$(dirname "$target")"
                cp -a "$ROOT/$source" "$target"
                ;;
            esac
            echo "copied $source -> $dest"
        done
        ;;
    RUN)
        command=$*
        case $command in
        *apt-get*)
            echo "skipped (packages checked below): $(echo "$command" | cut -c1-60)..."
            continue
            ;;
        esac
        moved=$(relocate "$command")
        echo "+ $command"
        # The stage sees only what it copied: no stray file of this checkout.
        (cd "$STAGE" && sh -ec "$moved") || fail "the build stage's RUN failed"
        ;;
    *) fail "instruction $keyword is not reproduced by this check" ;;
    esac
done <"$WORK/stage1"

echo "== build packages"
# What the configure step asked pkg-config for, from its own cache.
cache=$(find "$STAGE" -name CMakeCache.txt | head -n1)
[ -n "$cache" ] || fail "the build stage configured nothing"
for module in $(sed -n 's/^__pkg_config_arguments_[^=]*=//p' "$cache" | tr ';' '\n' |
    sed 's/[<>=].*//' | grep -v -x -e REQUIRED -e QUIET -e IMPORTED_TARGET -e GLOBAL \
        -e NO_CMAKE_PATH -e NO_CMAKE_ENVIRONMENT_PATH -e '' | sort -u); do
    pc=$(pkg-config --path "$module") || fail "pkg-config does not know $module"
    package=$(dpkg -S "$pc" | head -n1 | cut -d: -f1)
    grep -qx "$package" "$WORK/build-packages" ||
        fail "the build stage does not install $package (for $module)"
    echo "$module: $package"
done
grep -qx qt6-base-dev "$WORK/build-packages" || fail "the build stage does not install qt6-base-dev"

echo "== the installed program"
prefix=$(sed -n 's#^COPY --from=build \([^ ]*\) .*#\1#p' "$WORK/stage2")
[ -n "$prefix" ] || fail "the final stage copies nothing from the build stage"
installed=$(relocate " $prefix")
installed=${installed# }
program=$installed/bin/orlisk-batch
[ -x "$program" ] || fail "$prefix/bin/orlisk-batch was not installed"
for page in share/man/man1/orlisk-batch.1.gz share/bash-completion/completions/orlisk-batch \
    share/doc/orlisk/copyright; do
    [ -f "$installed/$page" ] || fail "$prefix/$page was not installed"
done
for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # The dynamic loader is listed by its path, the others by their name.
    path=$(ldd "$program" | awk -v lib="$library" \
        '$1 == lib { print $3 } $1 ~ ("/" lib "$") { print $1 }' | head -n1)
    [ -n "$path" ] || fail "$library is not found"
    package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n1 | cut -d: -f1)
    [ -n "$package" ] || package=$(dpkg -S "$path" | head -n1 | cut -d: -f1)
    if ! grep -qx "$package" "$WORK/run-packages" &&
        ! printf '%s\n' $BASE_PACKAGES | grep -qx "$package"; then
        fail "the final stage does not install $package (for $library)"
    fi
    echo "$library: $package"
done

echo "== hardening"
# Built as the Debian package is (see the Makefile's HARDENING_FLAGS).
"$ROOT/scripts/check-hardening.sh" "$program" ||
    fail "the build stage does not harden $prefix/bin/orlisk-batch"

echo "== running it"
"$program" --version
# As the final stage runs it: offscreen, a home of its own.
home=$WORK/home
out=$WORK/out
mkdir -p "$home" "$out"
(cd "$ROOT/resources/samples" &&
    env HOME="$home" QT_QPA_PLATFORM=offscreen "$program" --quiet --setting sample.ors \
        --output "$out" --resize longest:400 photos/DSCN0010.jpg)
[ -s "$out/DSCN0010.jpg" ] || fail "the installed program wrote no photo"
exiftool -s -s -s -Model "$out/DSCN0010.jpg" | grep -q . || fail "the output lost its metadata"
echo "container build stage: ok"
