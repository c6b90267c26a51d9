#!/usr/bin/env python3
"""Cuts the game's font down to the characters the game can write, for the browser build.

The full WenQuanYi Micro Hei collection is 5 MB; the browser downloads it before the first
screen. Every text the game shows is written in its sources or its content files, so the
characters found there, with printable ASCII and the common CJK punctuation, are all it needs.

usage: subset_font.py FONT OUTPUT.ttf DIR_OR_FILE...
"""

import os
import subprocess
import sys
import tempfile

TEXT_SUFFIXES = (".cpp", ".h", ".room", ".table", ".txt")
# Printable ASCII, the full-width forms and CJK punctuation: numbers and symbols put together
# at run time come from these.
ALWAYS = [chr(c) for c in range(0x20, 0x7F)]
ALWAYS += [chr(c) for c in range(0x3000, 0x3040)]
ALWAYS += [chr(c) for c in range(0xFF01, 0xFF5F)]
ALWAYS += list("·—‘’“”…")


def files_under(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith(TEXT_SUFFIXES):
                    yield os.path.join(folder, name)


def characters(paths):
    found = set(ALWAYS)
    for path in files_under(paths):
        with open(path, encoding="utf-8", errors="replace") as f:
            found.update(ch for ch in f.read() if ord(ch) > 0x7F and ch != "\ufffd")
    return "".join(sorted(found))


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    font, output, paths = argv[1], argv[2], argv[3:]
    text = characters(paths)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as t:
        t.write(text)
        text_file = t.name
    try:
        # Face 0 of the collection is the proportional Micro Hei the desktop uses.
        subprocess.run(["hb-subset", "--face-index=0", "--text-file=" + text_file,
                        "--output-file=" + output, font], check=True)
    finally:
        os.unlink(text_file)
    print(f"subset_font: {len(text)} characters, {os.path.getsize(output)} bytes", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
