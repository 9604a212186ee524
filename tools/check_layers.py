#!/usr/bin/env python3
"""Checks every #include of the game's sources, tests and benchmarks against
the one-way layer order

    engine < ids < core < data < battle < run < {screens, shop, hub} < flow < devtools < app

A file includes headers of its own folder and of lower ones; app includes
anything. screens, shop and hub are siblings of one rank: each stands on run
and below, and none includes another (what two of them share moves down).
Besides the order:
  - only engine/render and engine/audio_sdl include SDL headers (<SDL...>);
    the tests of those two live in tests/engine, which may too;
  - ids/ includes only ids/ and the standard library;
  - battle/sim/ includes nothing of a UI: engine/ui, engine/render, core/ui,
    core/widgets, battle/hud, nor any header that declares a panel;
  - tests/<layer>/ and bench/ (at the app layer) include their layer and
    below, the tests of those layers and tests/support; tests/support/
    includes anything.

Prints one line per violation, `file:line: includes X (why)`, and exits 1
when there is any. tools/layer_exceptions.txt lists the known ones still to
be fixed; an entry that no longer matches is reported, so the list only
shrinks. Exit 2 on bad arguments."""
import argparse
import os
import posixpath
import re
import sys

# Lowest first; the layers of one rank are siblings.
RANKS = [("engine",), ("ids",), ("core",), ("data",), ("battle",), ("run",), ("screens", "shop", "hub"), ("flow",),
         ("devtools",), ("app",)]
LAYERS = [name for rank in RANKS for name in rank]
RANK = {name: i for i, rank in enumerate(RANKS) for name in rank}
SCANNED = LAYERS + ["tests", "bench"]
SOURCE_EXTS = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"}
HEADER_EXTS = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp"}
SDL_HOMES = ("engine/render/", "engine/audio_sdl/", "tests/engine/", "tests/support/")
UI_FOLDERS = ("engine/ui/", "engine/render/", "core/ui/", "core/widgets/", "battle/hud/")
PANEL_ROOT = "UIPanel"
DEFAULT_EXCEPTIONS = os.path.join("tools", "layer_exceptions.txt")

STD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes climits
clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CLASS = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?:([^;{]*)\{", re.S)


def strip_comments(text):
    """Blanks out comments, keeping every newline so line numbers stay right."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def includes_of(text):
    """[(line number, '<' or '"', name)] of the live #include lines."""
    found = []
    for lineno, line in enumerate(strip_comments(text).split("\n"), 1):
        m = INCLUDE.match(line)
        if m:
            found.append((lineno, m.group(1), m.group(2).strip()))
    return found


def source_files(root):
    files = []
    for top in SCANNED:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for f in sorted(filenames):
                if os.path.splitext(f)[1] in SOURCE_EXTS:
                    files.append(posixpath.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/"))
    return files


def base_names(clause):
    names = []
    depth = 0
    part = []
    for ch in clause + ",":
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "," and depth == 0:
            words = "".join(part).split()
            words = [w for w in words if w not in ("public", "protected", "private", "virtual")]
            if words:
                names.append(words[-1].split("::")[-1])
            part = []
            continue
        if depth == 0 and ch not in "<>":
            part.append(ch)
    return names


def panel_headers(files, texts):
    """Headers that declare a class whose bases lead to UIPanel."""
    declared = {}  # class name -> (bases, header)
    for f in files:
        if os.path.splitext(f)[1] not in HEADER_EXTS or f.startswith("tests/"):
            continue
        for m in CLASS.finditer(strip_comments(texts[f])):
            declared.setdefault(m.group(1), (base_names(m.group(2)), f))
    panels = {PANEL_ROOT}
    grew = True
    while grew:
        grew = False
        for name, (bases, _) in declared.items():
            if name not in panels and any(b in panels for b in bases):
                panels.add(name)
                grew = True
    return {f: name for name, (_, f) in declared.items() if name in panels and name != PANEL_ROOT}


def resolve(root, includer, name):
    """Path of the included file relative to the root: beside the includer,
    then from the root, then from tests/ (the tests' include folder). A file
    that is nowhere keeps its name, so a layer-prefixed name is still judged."""
    for base in (posixpath.dirname(includer), "", "tests"):
        candidate = posixpath.normpath(posixpath.join(base, name))
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate, True
    return posixpath.normpath(name), False


def zone(path):
    """Where a path sits: ('layer', name), ('tests', layer or None), ('support', None),
    ('bench', None) or ('other', None)."""
    parts = path.split("/")
    if parts[0] in RANK and len(parts) > 1:
        return "layer", parts[0]
    if parts[0] == "tests" and len(parts) > 1:
        if parts[1] == "support":
            return "support", None
        return "tests", parts[1] if parts[1] in RANK and len(parts) > 2 else None
    if parts[0] == "bench":
        return "bench", None
    return "other", None


def layer_of_includer(kind, name):
    """The layer whose rules the file keeps, or None for 'anything'."""
    if kind == "support":
        return None
    if kind == "layer":
        return None if name == "app" else name
    return name if kind == "tests" and name else "app"


def refused(target, limit):
    """'above' or 'sibling' when an includer that keeps the rules of layer
    `limit` may not include layer `target`, else None."""
    if target == limit or RANK[target] < RANK[limit]:
        return None
    return "sibling" if RANK[target] == RANK[limit] else "above"


def check_one(root, f, bracket, name, panels):
    """The reason this include breaks a rule, or None."""
    kind, layer = zone(f)
    if bracket == "<" and name.split("/")[0] in SCANNED and os.path.isfile(os.path.join(root, name)):
        bracket = '"'  # a header of the tree in angle brackets obeys the same order
    if bracket == "<":
        if name.startswith("SDL") and not f.startswith(SDL_HOMES):
            return "SDL outside engine/render and engine/audio_sdl"
        if kind == "layer" and layer == "ids" and name not in STD_HEADERS:
            return "ids includes only ids and the standard library"
        return None
    target, found = resolve(root, f, name)
    tkind, tlayer = zone(target)
    if kind == "layer" and layer == "ids" and not (tkind == "layer" and tlayer == "ids"):
        return "ids includes only ids and the standard library"
    if f.startswith("battle/sim/"):
        if target.startswith(UI_FOLDERS):
            return "battle/sim includes no UI"
        if target in panels:
            return f"battle/sim includes no UI: it declares the panel {panels[target]}"
    if not found and tkind == "other":
        return "no such file in the tree"
    limit = layer_of_includer(kind, layer)
    if limit is None:
        return None
    own = f"layer {layer}" if kind in ("layer", "tests") and layer else "bench" if kind == "bench" else "tests"
    if tkind == "layer":
        how = refused(tlayer, limit)
        if how == "sibling":
            return f"layer {tlayer} is a sibling of {own}"
        return f"layer {tlayer} above {own}" if how else None
    if kind == "layer":
        return f"{target.split('/')[0]} is not part of the game"
    # Tests and benchmarks: the support folder and the tests of their layer and below.
    if tkind == "support":
        return None
    if tkind == "tests" and tlayer:
        how = refused(tlayer, limit)
        if how == "sibling":
            return f"tests of layer {tlayer}, a sibling of {own}"
        return f"tests of layer {tlayer} above {own}" if how else None
    if tkind == "bench" and kind == "bench":
        return None
    return f"{target} is outside the layers"


def read_exceptions(path):
    """{(file, included name): line number in the list}. Lines are
    'file: included name', '#' starts a comment."""
    entries = {}
    with open(path, encoding="utf-8") as fh:
        for lineno, raw in enumerate(fh, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            f, sep, name = line.partition(":")
            if not sep or not f.strip() or not name.strip():
                raise ValueError(f"{path}:{lineno}: expected 'file: included name'")
            entries[(f.strip(), name.strip())] = lineno
    return entries


def check_tree(root):
    """[(file, line, included name as written, reason)] sorted by file and line."""
    files = source_files(root)
    texts = {}
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
            texts[f] = fh.read()
    panels = panel_headers(files, texts)
    violations = []
    for f in files:
        for lineno, bracket, name in includes_of(texts[f]):
            why = check_one(root, f, bracket, name, panels)
            if why:
                shown = f"<{name}>" if bracket == "<" else name
                violations.append((f, lineno, shown, why))
    return violations


def main(argv):
    parser = argparse.ArgumentParser(description="Check the includes against the layer order.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the source tree (default: this script's repository)")
    parser.add_argument("--exceptions", help=f"list of known violations (default: ROOT/{DEFAULT_EXCEPTIONS})")
    parser.add_argument("--no-exceptions", action="store_true", help="report every violation")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        print(f"check_layers: no folder {root}", file=sys.stderr)
        return 2
    known = {}
    if not args.no_exceptions:
        path = args.exceptions or os.path.join(root, DEFAULT_EXCEPTIONS)
        if args.exceptions or os.path.isfile(path):
            try:
                known = read_exceptions(path)
            except (OSError, ValueError) as e:
                print(f"check_layers: {e}", file=sys.stderr)
                return 2
    violations = check_tree(root)
    used = set()
    bad = 0
    for f, lineno, shown, why in violations:
        key = (f, shown)
        if key in known:
            used.add(key)
            continue
        print(f"{f}:{lineno}: includes {shown} ({why})")
        bad += 1
    stale = sorted(set(known) - used, key=lambda k: known[k])
    for f, shown in stale:
        shown_path = os.path.relpath(path, root) if path.startswith(root + os.sep) else path
        print(f"{shown_path}:{known[(f, shown)]}: {f} no longer includes {shown} against the layers; remove the entry")
    if bad or stale:
        print(f"check_layers: {bad} violation(s), {len(stale)} stale exception(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
