#!/usr/bin/env python3
"""Fails when a committed translation catalogue is behind the sources.

Runs lupdate with the build's own project (same sources, same include paths
as the update_translations target) over copies of the catalogues in a
temporary folder, then compares the texts of each copy with the committed
file. A text the sources use but the catalogue lacks would show in English;
a text the catalogue keeps but no source uses is dead weight that the next
update drops; a tr() call lupdate cannot read never reaches a catalogue at
all. The committed files are only read.

usage: check-catalogues.py CMAKE GENERATOR PROJECT LUPDATE TS...
  CMAKE      the cmake program (runs GENERATOR in script mode)
  GENERATOR  Qt's script that turns PROJECT into lupdate's JSON project
  PROJECT    the .cmake file qt_add_lupdate wrote for the target
  LUPDATE    the lupdate program
  TS         the committed catalogues
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def texts_of(path):
    """The catalogue's messages, each keyed as lupdate tells them apart."""
    texts = set()
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            texts.add(
                (
                    name,
                    message.findtext("source", default=""),
                    message.findtext("comment", default=""),
                    message.get("numerus") == "yes",
                )
            )
    return texts


def describe(text):
    context, source, comment, numerus = text
    line = f"  {context}: {source!r}"
    if comment:
        line += f" ({comment})"
    if numerus:
        line += " [plural]"
    return line


def main(argv):
    if len(argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, generator, project, lupdate = argv[1:5]
    committed = argv[5:]
    if not os.path.isfile(project):
        print(f"no lupdate project at {project}; reconfigure the build", file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix="orlisk-catalogues-") as scratch:
        copies = []
        for path in committed:
            copy = os.path.join(scratch, os.path.basename(path))
            shutil.copyfile(path, copy)
            copies.append(copy)

        project_json = os.path.join(scratch, "project.json")
        subprocess.run(
            [cmake, f"-DIN_FILE={project}", f"-DOUT_FILE={project_json}", "-P", generator],
            check=True,
        )
        with open(project_json, encoding="utf-8") as stream:
            settings = json.load(stream)
        # lupdate writes the catalogues the project names: point it at the copies.
        settings["translations"] = copies
        with open(project_json, "w", encoding="utf-8") as stream:
            json.dump(settings, stream)

        run = subprocess.run(
            [lupdate, "-project", project_json, "-no-obsolete", "-locations", "none", "-silent"],
            capture_output=True,
            text=True,
        )
        if run.returncode != 0:
            print(run.stdout + run.stderr, file=sys.stderr)
            print(f"lupdate failed with status {run.returncode}", file=sys.stderr)
            return 1
        # Silenced, lupdate speaks only of calls it could not read, such as a
        # tr() without a class: their texts would stay English unnoticed.
        unread = run.stderr.strip()

        behind = False
        for path, copy in zip(committed, copies):
            have = texts_of(path)
            want = texts_of(copy)
            missing = sorted(want - have)
            obsolete = sorted(have - want)
            if not missing and not obsolete:
                continue
            behind = True
            print(f"{path} is behind the sources:")
            if missing:
                print(f" {len(missing)} text(s) missing:")
                print("\n".join(describe(text) for text in missing))
            if obsolete:
                print(f" {len(obsolete)} text(s) no source uses any more:")
                print("\n".join(describe(text) for text in obsolete))
        if unread:
            behind = True
            print("lupdate could not take every text from the sources:")
            print(unread)
        if behind:
            print("Run `cmake --build <build> --target update_translations` and translate the new texts.")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
