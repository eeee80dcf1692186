#!/bin/sh
# Plants one include against the layer order in each form the layer check
# must resolve, in a scratch tree, and fails unless the check reports each of
# them and passes the same tree without them.
set -u
check=${1:?usage: layers_selftest.sh LAYERS_PY}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/document" "$tree/batch" "$tree/shell" "$tree/cli"
echo '#pragma once' > "$tree/shell/window.h"
echo '#pragma once' > "$tree/document/record.h"
echo '#pragma once' > "$tree/cli/command.h"
printf '#include "record.h"\n#include <QString>\n' > "$tree/document/record.cpp"
printf '#include "document/record.h"\n#include "../document/record.h"\n' > "$tree/batch/run.cpp"
if ! python3 "$check" "$tree" > "$tree.out" 2>&1; then
    echo "the clean tree was refused:"; cat "$tree.out"; exit 1
fi
status=0
for form in '"../shell/window.h"' '<shell/window.h>' '"shell/window.h"' '"../cli/command.h"'; do
    printf '#include %s\n' "$form" > "$tree/batch/planted.cpp"
    if python3 "$check" "$tree" > "$tree.out" 2>&1; then
        echo "not caught: #include $form"
        status=1
    fi
done
printf '#include "window.h"\n#include "../cli/command.h"\n' > "$tree/shell/planted.cpp"
rm -f "$tree/batch/planted.cpp"
if ! python3 "$check" "$tree" 2>&1 | grep -q 'shell/planted.cpp:2: src/shell may not include cli/'; then
    echo "not caught: shell including cli"
    status=1
fi
rm -f "$tree.out"
exit $status
