#!/usr/bin/env python3
"""Writes assets/Atlases/<atlas>.json, the sprite list of each of the four
sprite atlases: the names in tools/atlas_sprites.txt plus every icon and frame
name found in the tables of assets/JsonData (any field whose name holds "Icon"
or "Frame", nested rows included, and the level themes' layers). Run from anywhere after a table or the list
changes (tools/regen_all.sh runs it after the table generators); the output is
committed. It also writes data/check/code_sprites.h, the names the code asks
for, which the data check looks for in the atlas files. --check writes
nothing and lists the files that differ (exit 1)."""
import glob
import json
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402

ROOT = gen_output.ROOT
LIST = os.path.join(ROOT, "tools", "atlas_sprites.txt")
TABLES = os.path.join(ROOT, "assets", "JsonData")
OUT = "assets/Atlases"
CODE_SPRITES = "data/check/code_sprites.h"
ATLASES = ["IconAtlas", "BattleAtlas", "UIPanelAtlas", "UIPanelAtlas2"]
# Tables whose icons live in another atlas than the icon atlas.
TABLE_ATLAS = {"GameSystem": "UIPanelAtlas"}
# Sprite columns whose names hold neither "Icon" nor "Frame".
SPRITE_FIELDS = {"LevelTheme": ("BackName", "MiddleName", "ForwordName")}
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


def icon_names(value, out, under_icon_field=False, fields=()):
    if isinstance(value, dict):
        for k, v in value.items():
            icon_names(v, out, "Icon" in k or "Frame" in k or k in fields, fields)
    elif isinstance(value, list):
        for v in value:
            icon_names(v, out, under_icon_field, fields)
    elif under_icon_field and isinstance(value, str) and value:
        out.add(value)


def code_sprites_header(sprites):
    lines = ["#pragma once",
             gen_output.generated_mark("gen_atlases.py", "tools/atlas_sprites.txt"),
             "// The sprites the code asks for by a fixed name, by atlas.",
             "#include <string_view>",
             "",
             "namespace Ostrel::DataCheck {",
             "",
             "struct CodeSprite {",
             "  std::string_view atlas;",
             "  std::string_view sprite;",
             "};",
             "",
             "inline constexpr CodeSprite kCodeSprites[] = {"]
    for atlas in ATLASES:
        for name in sorted(sprites[atlas], key=lambda s: (s.lower(), s)):
            lines.append(f'    {{"{atlas}", "{name}"}},')
    lines += ["};", "", "}  // namespace Ostrel::DataCheck", ""]
    return "\n".join(lines)


def main(argv):
    args = gen_output.parse_args("gen_atlases", __doc__, argv)
    out = gen_output.Output("gen_atlases", args.check)
    try:
        sprites = read_list(LIST)
    except (OSError, ValueError) as e:
        print(f"gen_atlases: {e}", file=sys.stderr)
        return 2
    out.write(CODE_SPRITES, code_sprites_header(sprites))
    for path in sorted(glob.glob(os.path.join(TABLES, "*.json"))):
        table = os.path.splitext(os.path.basename(path))[0]
        if table in SKIP_TABLES:
            continue
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        found = set()
        icon_names(data, found, fields=SPRITE_FIELDS.get(table, ()))
        sprites[TABLE_ATLAS.get(table, "IconAtlas")].update(found)
    for atlas in ATLASES:
        doc = {"name": atlas, "sprites": sorted(sprites[atlas], key=lambda s: (s.lower(), s))}
        out.write(f"{OUT}/{atlas}.json", json.dumps(doc, ensure_ascii=False, indent=1) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
