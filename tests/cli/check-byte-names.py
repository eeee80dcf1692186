#!/usr/bin/env python3
"""Photos whose names are not UTF-8 (a Latin-1 "caf\\xE9.jpg") are watermarked
like any other: from a folder, from the command line and from a list file.
Their outputs keep the source's bytes in their names, carry the copyright
(read back by ExifTool), and the JSON report gives the bytes back through
Python's surrogateescape. A repeated run with --skip-existing keeps them, and
an output that would replace its own source fails instead. --detect reads
such photos, from a folder or named, and prints their names' own bytes.

    check-byte-names.py ORLISK_BATCH SOURCE_DIR
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

PROGRAM = os.fsencode(os.path.abspath(sys.argv[1]))
ROOT = os.path.abspath(sys.argv[2])
PHOTO = os.path.join(ROOT, "tests", "fixtures", "photos", "Nikon_D70.jpg")
# Large enough to carry the invisible mark.
MARKABLE = os.path.join(ROOT, "tests", "fixtures", "photos", "nokia_1280.jpg")
COPYRIGHT = os.path.join(ROOT, "resources", "samples", "Copyright.xml")
LATIN1 = b"caf\xe9.jpg"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, file=sys.stderr)


def run(work, *arguments):
    command = [PROGRAM, b"--copyright", os.fsencode(COPYRIGHT)] + list(arguments)
    return subprocess.run(command, cwd=work, capture_output=True, timeout=300)


def report_lines(path):
    with open(path, "rb") as report:
        lines = [json.loads(line) for line in report if line.strip()]
    return [line for line in lines if line.get("record") != "run"]


def surrogate_bytes(text):
    return text.encode("utf-8", "surrogateescape")


def check_written(work, name, result, out, report):
    text = result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace")
    check(result.returncode == 0, f"{name}: exit status {result.returncode}: {text}")
    check("2 written, 0 failed" in text, f"{name}: summary: {text}")
    # Nothing else is left in the output folder: no private file, no
    # look-alike name with U+FFFD or a written-out "\xE9".
    check(sorted(os.listdir(out)) == [LATIN1, b"ok.jpg"],
          f"{name}: outputs {sorted(os.listdir(out))}")
    output = os.path.join(out, LATIN1)
    if os.path.isfile(output):
        tags = subprocess.run([b"exiftool", b"-s3", b"-Copyright", b"-Make", output],
                              capture_output=True, timeout=60).stdout.decode()
        check("Jane Doe" in tags, f"{name}: copyright of {output!r}: {tags!r}")
        # The camera's own tags come from the source through its stand-in.
        check("NIKON" in tags, f"{name}: the source's metadata of {output!r}: {tags!r}")
        size = subprocess.run([b"/usr/bin/identify", b"-format", b"%w", output],
                              capture_output=True, timeout=60).stdout
        check(size.strip().isdigit(), f"{name}: {output!r} does not decode")
    entries = {os.path.basename(surrogate_bytes(line["source"])): line
               for line in report_lines(report)}
    check(sorted(entries) == [LATIN1, b"ok.jpg"], f"{name}: report sources {sorted(entries)}")
    line = entries.get(LATIN1)
    if line:
        check(surrogate_bytes(line["source"]) == os.path.join(work, b"in", LATIN1),
              f"{name}: report source {line['source']!r}")
        check(surrogate_bytes(line["output"]) == output, f"{name}: report output {line['output']!r}")
        check(line["status"] == "written", f"{name}: report status {line['status']!r}")


def detect(work, *arguments):
    return subprocess.run([PROGRAM, b"--detect"] + list(arguments), cwd=work,
                          capture_output=True, timeout=300)


def check_detection(work):
    result = subprocess.run([PROGRAM, b"--mark", b"A1", b"-f", b"png", b"-o", b"marked",
                             os.fsencode(MARKABLE)], cwd=work, capture_output=True, timeout=300)
    marked = os.path.join(work, b"marked", b"nokia_1280.png")
    check(result.returncode == 0 and os.path.isfile(marked), f"mark: {result.stderr!r}")
    marks = os.path.join(work, b"marks")
    os.makedirs(os.path.join(marks, b"\xe9t\xe9"))
    for name in (b"caf\xe9.png", b"ok.png", b"\xe9t\xe9/plage.png"):
        shutil.copyfile(marked, os.path.join(marks, name))
    shutil.copyfile(PHOTO, os.path.join(marks, b"z\xe9ro.jpg"))

    cases = [
        ("folder", [b"-r", b"marks"], 1,
         b"marks/caf\xe9.png\tA1\nmarks/ok.png\tA1\nmarks/z\xe9ro.jpg\t-\n"
         b"marks/\xe9t\xe9/plage.png\tA1\n"),
        ("photo", [b"marks/caf\xe9.png"], 0, b"marks/caf\xe9.png\tA1\n"),
        ("folder not UTF-8", [b"marks/\xe9t\xe9"], 0, b"marks/\xe9t\xe9/plage.png\tA1\n"),
        ("missing", [b"marks/gon\xe9.png"], 2, b"marks/gon\xe9.png\t-\n"),
    ]
    for name, arguments, status, printed in cases:
        result = detect(work, *arguments)
        check(result.returncode == status, f"detect {name}: exit status {result.returncode}: "
              f"{result.stderr!r}")
        check(result.stdout == printed, f"detect {name}: printed {result.stdout!r}")
        if status == 2:
            # Named as given, not by the link it was read through.
            check(b"marks/gon\\xE9.png" in result.stderr and b"byte-names" not in result.stderr,
                  f"detect {name}: {result.stderr!r}")


def main():
    work = os.fsencode(os.path.realpath(tempfile.mkdtemp()))
    try:
        photos = os.path.join(work, b"in")
        os.mkdir(photos)
        shutil.copyfile(PHOTO, os.path.join(photos, b"ok.jpg"))
        shutil.copyfile(PHOTO, os.path.join(photos, LATIN1))
        with open(PHOTO, "rb") as source:
            original = source.read()

        out = os.path.join(work, b"folder")
        report = os.path.join(work, b"folder.jsonl")
        result = run(work, b"-o", out, b"--report", report, photos)
        check_written(work, "folder import", result, out, report)

        out = os.path.join(work, b"arguments")
        report = os.path.join(work, b"arguments.jsonl")
        result = run(work, b"-o", out, b"--report", report, b"in/" + LATIN1, b"in/ok.jpg")
        check_written(work, "command line", result, out, report)

        out = os.path.join(work, b"listed")
        report = os.path.join(work, b"listed.jsonl")
        listing = os.path.join(work, b"photos.txt")
        with open(listing, "wb") as lines:
            lines.write(b"in/" + LATIN1 + b"\nin/ok.jpg\n")
        result = run(work, b"-o", out, b"--report", report, b"--files-from", listing)
        check_written(work, "list file", result, out, report)

        # Resuming: the outputs that are there are kept as they are.
        out = os.path.join(work, b"folder")
        before = os.stat(os.path.join(out, LATIN1))
        report = os.path.join(work, b"resumed.jsonl")
        result = run(work, b"-o", out, b"--report", report, b"--skip-existing", photos)
        text = result.stdout.decode("utf-8", "replace")
        check(result.returncode == 0 and "2 skipped" in text, f"skip-existing: {text}")
        after = os.stat(os.path.join(out, LATIN1))
        check(before.st_ino == after.st_ino and before.st_mtime_ns == after.st_mtime_ns,
              "skip-existing: the output was written again")
        statuses = {os.path.basename(surrogate_bytes(line["source"])): line["status"]
                    for line in report_lines(report)}
        check(statuses.get(LATIN1) == "skipped", f"skip-existing: report {statuses}")

        # Only photos and folders to watermark may have such names: an output
        # folder would be made under a name with its bytes replaced.
        result = run(work, b"-o", os.path.join(work, b"\xe9t\xe9"), photos)
        text = result.stderr.decode("utf-8", "replace")
        check(result.returncode == 2 and "\\xE9t\\xE9 is not UTF-8" in text,
              f"output folder: {result.returncode} {text}")
        check(sorted(os.listdir(work)).count(b"\xe9t\xe9") == 0 and
              not any(b"\xef\xbf\xbd" in name for name in os.listdir(work)),
              f"output folder: made {sorted(os.listdir(work))}")

        # Kept folders: a folder named by its bytes cannot be made under the
        # output folder, so its photo fails and is named; the others are
        # written.
        tree = os.path.join(work, b"tree")
        os.makedirs(os.path.join(tree, b"\xe9t\xe9"))
        shutil.copyfile(PHOTO, os.path.join(tree, b"ok.jpg"))
        shutil.copyfile(PHOTO, os.path.join(tree, b"\xe9t\xe9", LATIN1))
        out = os.path.join(work, b"kept")
        result = run(work, b"-o", out, b"-r", b"--keep-folders", tree)
        text = result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace")
        check(result.returncode == 1 and "1 written, 1 failed" in text, f"kept folders: {text}")
        check("\\xE9t\\xE9/caf\\xE9.jpg" in text, f"kept folders: the photo is not named: {text}")
        written = sorted(os.path.relpath(os.path.join(folder, name), out)
                         for folder, _, names in os.walk(out) for name in names)
        check(written == [b"tree/ok.jpg"], f"kept folders: outputs {written}")

        # The output folder is the photos' own: the output would replace its
        # source, and fails instead, naming it with its bytes shown.
        result = run(work, b"-o", photos, photos)
        text = result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace")
        check(result.returncode != 0 and "0 written, 2 failed" in text, f"own folder: {text}")
        check("caf\\xE9.jpg" in text, f"own folder: the name is not shown: {text}")
        with open(os.path.join(photos, LATIN1), "rb") as source:
            check(source.read() == original, "own folder: the source was changed")
        check(sorted(os.listdir(photos)) == [LATIN1, b"ok.jpg"],
              f"own folder: files {sorted(os.listdir(photos))}")
        check_detection(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit(1)


main()
