#!/usr/bin/env python3
"""Resolves the includes of every source under the given src folder to the
files they name and fails on any that points against the layers: a folder may
include itself and the folders it builds on, never any other. The job model
and the batch engine both build on rendering and never on each other; the
command line drives the batch alone, the desktop uses the whole core, and the
two front ends never include each other.

"x/y.h", "../x/y.h", "y.h" and <x/y.h> are all resolved; an include that names
no file under src (a library's header) is left alone."""

import re
import sys
from pathlib import Path

# Each folder with the folders it builds on.
BUILDS_ON = {
    "document": set(),
    "macros": {"document"},
    "rendering": {"document", "macros"},
    "job": {"document", "macros", "rendering"},
    "batch": {"document", "macros", "rendering"},
    "cli": {"document", "macros", "rendering", "batch"},
    "shell": {"document", "macros", "rendering", "job", "batch"},
}
ALLOWED = {name: below | {name} for name, below in BUILDS_ON.items()}

INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')


def included_folder(src, source, name, quoted):
    candidates = ([source.parent / name] if quoted else []) + [src / name]
    for candidate in candidates:
        if candidate.is_file():
            resolved = candidate.resolve()
            try:
                return resolved.relative_to(src).parts[0]
            except ValueError:
                return None
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: layers.py SRC_DIR")
    src = Path(sys.argv[1]).resolve()
    problems = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        allowed = ALLOWED.get(folder.name)
        if allowed is None:
            problems.append(f"src/{folder.name} has no place in the layer order; add it to {sys.argv[0]}")
            continue
        # Every file below the folder, its own tests included.
        for source in sorted(folder.rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(src, source, match.group(2), match.group(1) == '"')
                if target is not None and target not in allowed:
                    problems.append(
                        f"{source.relative_to(src)}:{number}: src/{folder.name} may not include "
                        f"{target}/ ({match.group(2)})")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
