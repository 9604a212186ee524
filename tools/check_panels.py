#!/usr/bin/env python3
"""Fails when a panel class is missing from its subsystem's panel list.

A panel is a class that declares `static constexpr std::string_view Name` and
derives, directly or through other classes, from UIBase. It belongs to the
subsystem folder it is declared in (core, data, battle, ...), and that
subsystem's list, <subsystem>/<subsystem>_panels.cpp, must name it: by its
class (as in `ListedPanel<UIHome, ...>` or `UIHome::Name`) or by the text of
its Name. Comments do not count, in the sources or in the list. Each
subsystem's list function (HubPanels for hub/hub_panels.cpp) must be among
the game's lists that flow/flow_panels.cpp gathers.

    tools/check_panels.py [--root DIR]

Prints each missing panel with the file that declares it, and exits 1 when
there is one; exits 0 with a one-line summary otherwise.
"""

from __future__ import annotations

import argparse
import re
import sys
from dataclasses import dataclass
from pathlib import Path

# The game's libraries that may hold panels, lowest first.
SUBSYSTEMS = ("core", "data", "battle", "run", "screens", "shop", "hub", "flow", "devtools")
# Layers above flow, which add their lists to the game's lists themselves.
ABOVE_FLOW = ("devtools",)
PANEL_ROOT = "UIBase"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

NAME_RE = re.compile(r"\bstatic\s+(?:inline\s+)?constexpr\s+(?:std\s*::\s*)?string_view\s+Name\s*=\s*\"([^\"]*)\"")
CLASS_RE = re.compile(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(:(?!:)[^;{]*)?\{")


@dataclass
class ClassInfo:
    name: str
    bases: list[str]
    panel_name: str | None  # the text of its Name, when it declares one
    path: Path
    line: int


def blank_comments_and_strings(text: str, strings: bool = True) -> str:
    """The text with comments and (with strings) the insides of string and
    character literals replaced by spaces, newlines kept, so that offsets and
    line numbers stay those of the original."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a: int, b: int) -> None:
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            if strings:
                blank(i + 2, end - 1)
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if strings:
                blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def split_bases(clause: str) -> list[str]:
    """Base class names of a base clause (": public A, B<C, D>"), without
    access, virtual, template arguments or namespaces."""
    parts, depth, cur = [], 0, []
    for ch in clause.lstrip(":"):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    parts.append("".join(cur))
    names = []
    for part in parts:
        part = re.sub(r"<.*", "", part, flags=re.S)
        words = [w for w in re.split(r"\s+", part.strip()) if w not in ("public", "protected", "private", "virtual")]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


def body_end(code: str, open_brace: int) -> int:
    depth = 0
    for k in range(open_brace, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return k
    return len(code)


def own_name(original: str, code: str, start: int, end: int) -> str | None:
    """The Name the class body declares at its own level (not in a nested class)."""
    depth = 0
    k = start
    while k < end:
        ch = code[k]
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
        elif depth == 1 and ch == "s":
            m = NAME_RE.match(code, k)
            if m:
                # The literal's text from the original: the blanked copy has spaces there.
                lit = re.match(r"[^\"]*\"([^\"]*)\"", original[k:])
                return lit.group(1) if lit else ""
        k += 1
    return None


def classes_in(path: Path) -> list[ClassInfo]:
    original = path.read_text(encoding="utf-8", errors="replace")
    code = blank_comments_and_strings(original)
    found = []
    for m in CLASS_RE.finditer(code):
        open_brace = m.end() - 1
        end = body_end(code, open_brace)
        found.append(
            ClassInfo(
                name=m.group(1),
                bases=split_bases(m.group(2) or ""),
                panel_name=own_name(original, code, open_brace, end),
                path=path,
                line=code.count("\n", 0, m.start()) + 1,
            )
        )
    return found


def source_files(folder: Path):
    for p in sorted(folder.rglob("*")):
        if p.is_file() and p.suffix in SOURCE_SUFFIXES:
            yield p


def find_missing(root: Path) -> tuple[list[str], int]:
    """The problems found and the number of panels checked."""
    by_subsystem: dict[str, list[ClassInfo]] = {}
    bases: dict[str, set[str]] = {}
    for sub in SUBSYSTEMS:
        folder = root / sub
        if not folder.is_dir():
            continue
        for path in source_files(folder):
            for info in classes_in(path):
                by_subsystem.setdefault(sub, []).append(info)
                bases.setdefault(info.name, set()).update(info.bases)

    def is_panel(name: str) -> bool:
        seen, todo = set(), [name]
        while todo:
            cur = todo.pop()
            if cur == PANEL_ROOT:
                return True
            if cur in seen:
                continue
            seen.add(cur)
            todo.extend(bases.get(cur, ()))
        return False

    problems, checked = [], 0
    for sub, infos in by_subsystem.items():
        panels = [i for i in infos if i.panel_name is not None and i.name != PANEL_ROOT and is_panel(i.name)]
        if not panels:
            continue
        list_file = root / sub / f"{sub}_panels.cpp"
        if not list_file.is_file():
            problems.append(f"{sub}/ has panels but no list {list_file.relative_to(root)}: "
                            + ", ".join(p.name for p in panels))
            continue
        list_text = list_file.read_text(encoding="utf-8", errors="replace")
        list_code = blank_comments_and_strings(list_text)
        literals = set(re.findall(r"\"([^\"\n]*)\"", blank_comments_and_strings(list_text, strings=False)))
        for p in panels:
            checked += 1
            if re.search(rf"\b{re.escape(p.name)}\b", list_code) or p.panel_name in literals:
                continue
            problems.append(f"{p.path.relative_to(root)}:{p.line}: panel {p.name} is missing from "
                            f"{list_file.relative_to(root)}")

    # Every list is one of the game's lists, which flow gathers.
    game_lists = root / "flow" / "flow_panels.cpp"
    game_code = blank_comments_and_strings(game_lists.read_text(encoding="utf-8", errors="replace")) \
        if game_lists.is_file() else ""
    for sub in SUBSYSTEMS:
        list_file = root / sub / f"{sub}_panels.cpp"
        if list_file.is_file():
            function = sub.capitalize() + "Panels"
            if sub in ABOVE_FLOW:
                # flow cannot name it: the layer adds its list itself.
                own = blank_comments_and_strings(list_file.read_text(encoding="utf-8", errors="replace"))
                if not re.search(rf"\bAddGamePanelList\s*\(\s*{function}\s*\(", own):
                    problems.append(f"{sub}/{sub}_panels.cpp: {function}() is not added to the game's lists "
                                    f"(AddGamePanelList({function}()))")
                continue
            if not re.search(rf"\b{function}\s*\(", game_code):
                problems.append(f"{sub}/{sub}_panels.cpp: {function}() is not among the game's lists "
                                f"in {game_lists.relative_to(root)}")
    return problems, checked


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the source tree (default: the one this script is in)")
    args = parser.parse_args(argv)
    problems, checked = find_missing(args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_panels: {len(problems)} problem(s)")
        return 1
    print(f"check_panels: {checked} panels, each in its subsystem's list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
