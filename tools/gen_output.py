"""Where the generators put their files. Normally each file is written to the
tree (only when its text changed, so the build does not redo what did not
change). With --check nothing is written: each text is compared with the
committed file and the files that differ are printed."""
import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def parse_args(tool, doc, argv):
    parser = argparse.ArgumentParser(prog=tool, description=doc.split("\n\n")[0] if doc else None)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; list the committed files that differ from the generated text (exit 1)")
    return parser.parse_args(argv)


class Output:
    def __init__(self, tool, check, root=ROOT):
        self.tool = tool
        self.check = check
        self.root = root
        self.texts = {}  # path relative to the root -> text generated in this run
        self.differ = []
        self.written = []

    def _path(self, rel):
        return os.path.join(self.root, rel)

    def read(self, rel):
        """The text of a file: as generated earlier in this run, else as in the tree."""
        if rel in self.texts:
            return self.texts[rel]
        with open(self._path(rel), encoding="utf-8", newline="") as f:
            return f.read()

    def write(self, rel, text):
        rel = rel.replace(os.sep, "/")
        self.texts[rel] = text
        try:
            with open(self._path(rel), encoding="utf-8", newline="") as f:
                same = f.read() == text
        except OSError:
            same = False
        if same:
            return
        if self.check:
            self.differ.append(rel)
            return
        os.makedirs(os.path.dirname(self._path(rel)), exist_ok=True)
        tmp = self._path(rel) + ".tmp"
        with open(tmp, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        os.replace(tmp, self._path(rel))
        self.written.append(rel)

    def finish(self):
        """Prints what happened; the exit code of the generator."""
        if self.check:
            for rel in self.differ:
                print(f"{self.tool}: {rel} differs from the generated text")
            if self.differ:
                print(f"{self.tool}: {len(self.differ)} file(s) out of date; run tools/regen_all.sh", file=sys.stderr)
                return 1
            return 0
        for rel in self.written:
            print(f"{self.tool}: wrote {rel}")
        unchanged = len(self.texts) - len(self.written)
        if unchanged:
            print(f"{self.tool}: {unchanged} file(s) unchanged")
        return 0
