#!/bin/sh
# Plants one include against the layers in each form the layer check must
# resolve, in a scratch tree, and fails unless the check reports each of them
# and passes the same tree without them.
set -u
check=${1:?usage: layers_selftest.sh LAYERS_PY}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/document" "$tree/job" "$tree/batch" "$tree/shell" "$tree/cli"
echo '#pragma once' > "$tree/shell/window.h"
echo '#pragma once' > "$tree/document/record.h"
echo '#pragma once' > "$tree/job/model.h"
echo '#pragma once' > "$tree/batch/run.h"
echo '#pragma once' > "$tree/cli/command.h"
printf '#include "record.h"\n#include <QString>\n' > "$tree/document/record.cpp"
printf '#include "document/record.h"\n#include "../document/record.h"\n' > "$tree/batch/run.cpp"
printf '#include "../document/record.h"\n' > "$tree/job/model.cpp"
printf '#include "batch/run.h"\n' > "$tree/cli/command.cpp"
printf '#include "job/model.h"\n#include "batch/run.h"\n' > "$tree/shell/window.cpp"
if ! python3 "$check" "$tree" > "$tree.out" 2>&1; then
    echo "the clean tree was refused:"; cat "$tree.out"; exit 1
fi
status=0
for form in '"../shell/window.h"' '<shell/window.h>' '"shell/window.h"' '"../cli/command.h"' \
    '"job/model.h"' '"../job/model.h"'; do
    printf '#include %s\n' "$form" > "$tree/batch/planted.cpp"
    if python3 "$check" "$tree" > "$tree.out" 2>&1; then
        echo "not caught: batch including $form"
        status=1
    fi
done
rm -f "$tree/batch/planted.cpp"
# The job model and the batch sit side by side; the command line uses the
# batch alone.
for planted in 'job/planted.cpp:"../batch/run.h"' 'cli/planted.cpp:<job/model.h>' \
    'shell/planted.cpp:"../cli/command.h"'; do
    file=${planted%%:*}
    form=${planted#*:}
    printf '#include "window.h"\n#include %s\n' "$form" > "$tree/$file"
    if ! python3 "$check" "$tree" 2>&1 | grep -q "$file:2: src/"; then
        echo "not caught: $file including $form"
        status=1
    fi
    rm -f "$tree/$file"
done
rm -f "$tree.out"
exit $status
