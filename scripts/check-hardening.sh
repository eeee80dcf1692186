#!/bin/sh
# Checks that programs were built with Debian's hardening flags
# (dpkg-buildflags with hardening=+all): full RELRO (BIND_NOW), a stack
# protector and fortified libc calls. Fails naming the first one missing.
#   scripts/check-hardening.sh PROGRAM...
set -eu

[ $# -gt 0 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
for program in "$@"; do
    name=$(basename "$program")
    [ -f "$program" ] || { echo "$name: no such program" >&2; exit 1; }
    readelf -lW "$program" | grep -q GNU_RELRO || { echo "$name: no RELRO" >&2; exit 1; }
    readelf -dW "$program" | grep -qE 'FLAGS.*(BIND_NOW|NOW)' ||
        { echo "$name: partial RELRO (no BIND_NOW)" >&2; exit 1; }
    symbols=$(readelf --dyn-syms -W "$program")
    echo "$symbols" | grep -q '__stack_chk_fail' ||
        { echo "$name: no stack protector" >&2; exit 1; }
    echo "$symbols" | grep -q '_chk@' || { echo "$name: no _FORTIFY_SOURCE" >&2; exit 1; }
    echo "$name: full RELRO, stack protector, fortified"
done
