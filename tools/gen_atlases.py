#!/usr/bin/env python3
"""Writes assets/Atlases/<atlas>.json, the sprite list of each of the four
sprite atlases: the names in tools/atlas_sprites.txt plus every icon and frame
name found in the tables of assets/JsonData (any field whose name holds "Icon"
or "Frame", nested rows included). Run from the repository root after a table
or the list changes; the output is committed. --check compares instead of
writing (exit 1 when stale)."""
import glob
import json
import os
import re
import sys

LIST = os.path.join("tools", "atlas_sprites.txt")
TABLES = os.path.join("assets", "JsonData")
OUT = os.path.join("assets", "Atlases")
ATLASES = ["IconAtlas", "BattleAtlas", "UIPanelAtlas", "UIPanelAtlas2"]
# Tables whose icons live in another atlas than the icon atlas.
TABLE_ATLAS = {"GameSystem": "UIPanelAtlas"}
SKIP_TABLES = {"Localization"}
RANGE = re.compile(r"^(.*)\{(\d+)\.\.(\d+)\}$")
NAME = re.compile(r"^[A-Za-z0-9_]+$")


def read_list(path):
    sprites = {a: set() for a in ATLASES}
    atlas = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                atlas = line[1:-1]
                if atlas not in sprites:
                    raise ValueError(f"{path}:{lineno}: unknown atlas '{atlas}'")
                continue
            if atlas is None:
                raise ValueError(f"{path}:{lineno}: sprite before any [atlas]")
            m = RANGE.match(line)
            names = [f"{m.group(1)}{i}" for i in range(int(m.group(2)), int(m.group(3)) + 1)] if m else [line]
            for n in names:
                if not NAME.match(n):
                    raise ValueError(f"{path}:{lineno}: bad sprite name '{n}'")
                sprites[atlas].add(n)
    return sprites


def icon_names(value, out, under_icon_field=False):
    if isinstance(value, dict):
        for k, v in value.items():
            icon_names(v, out, "Icon" in k or "Frame" in k)
    elif isinstance(value, list):
        for v in value:
            icon_names(v, out, under_icon_field)
    elif under_icon_field and isinstance(value, str) and value:
        out.add(value)


def main(argv):
    check = "--check" in argv
    sprites = read_list(LIST)
    for path in sorted(glob.glob(os.path.join(TABLES, "*.json"))):
        table = os.path.splitext(os.path.basename(path))[0]
        if table in SKIP_TABLES:
            continue
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        found = set()
        icon_names(data, found)
        sprites[TABLE_ATLAS.get(table, "IconAtlas")].update(found)
    stale = []
    os.makedirs(OUT, exist_ok=True)
    for atlas in ATLASES:
        doc = {"name": atlas, "sprites": sorted(sprites[atlas], key=lambda s: (s.lower(), s))}
        text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
        target = os.path.join(OUT, atlas + ".json")
        if check:
            try:
                with open(target, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(target)
            except OSError:
                stale.append(target)
            continue
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"wrote {target}: {len(doc['sprites'])} sprites")
    if stale:
        print("gen_atlases: stale: " + ", ".join(stale) + "; run tools/gen_atlases.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
