#!/usr/bin/env python3
"""Shows that check-catalogues.py catches a stale catalogue.

Takes the same arguments as check-catalogues.py and one committed catalogue.
From a copy of it, one text the sources use is dropped and one no source uses
is added: the check must fail, name both, and leave the copy as it was.
"""

import hashlib
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-catalogues.py")
INVENTED = "A text that no source of the program uses"


def digest(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    tools, committed = argv[1:5], argv[5]
    with tempfile.TemporaryDirectory(prefix="orlisk-stale-catalogue-") as scratch:
        tree = ET.parse(committed)
        context = tree.getroot().find("context")
        message = context.find("message")
        dropped = message.findtext("source")
        context.remove(message)
        invented = ET.SubElement(context, "message")
        ET.SubElement(invented, "source").text = INVENTED
        ET.SubElement(invented, "translation").text = INVENTED
        stale = os.path.join(scratch, os.path.basename(committed))
        tree.write(stale, encoding="utf-8", xml_declaration=True)
        before = digest(stale)

        run = subprocess.run(
            [sys.executable, CHECK, *tools, stale], capture_output=True, text=True
        )
        failures = []
        if run.returncode != 1:
            failures.append(f"the check ended with status {run.returncode}, not 1")
        for text in (dropped, INVENTED):
            if repr(text) not in run.stdout:
                failures.append(f"the check does not name {text!r}")
        if digest(stale) != before:
            failures.append("the check changed the catalogue it was given")
        if failures:
            print(run.stdout + run.stderr)
            print("\n".join(failures))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
