#!/usr/bin/env python3
"""Writes core/assets/asset_names.h from tools/asset_names.txt: one class per
asset in namespace QAssetBundle with its bundle name and asset-name constant,
and one table of them all. Run from anywhere; the output is committed.
--check writes nothing and lists the header when it differs (exit 1)."""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402

LIST = os.path.join(gen_output.ROOT, "tools", "asset_names.txt")
OUT = "core/assets/asset_names.h"

KINDS = {
    "tpl": "Template",
    "png": "Sprite",
    "mp3": "Sound",
    "mat": "Material",
    "asset": "DataAsset",
    "shader": "Shader",
    "atlas.txt": "SkeletonAtlas",
    "skel.bytes": "SkeletonData",
    "spriteatlasv2": "SpriteAtlas",
    "ttf": "Font",
}
NAME = re.compile(r"^[A-Za-z0-9_]+$")


class ListError(Exception):
    pass


def read_list(path):
    """Returns [(asset name, extension)] in list order; checks group counts."""
    entries = []
    ext = None
    group = None  # [label, expected, seen]
    groups = []
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{lineno}"
            if line.startswith("@ext "):
                ext = line[5:].strip()
                if ext not in KINDS:
                    raise ListError(f"{where}: unknown extension '{ext}'")
                continue
            if line.startswith("@group "):
                m = re.match(r"^@group (.+) (\d+)$", line)
                if not m:
                    raise ListError(f"{where}: a group needs a name and a count")
                group = [m.group(1), int(m.group(2)), 0, where]
                groups.append(group)
                continue
            if line.startswith("@"):
                raise ListError(f"{where}: unknown directive '{line}'")
            if ext is None or group is None:
                raise ListError(f"{where}: name before any @ext and @group")
            if not NAME.match(line):
                raise ListError(f"{where}: '{line}' is not made of letters, digits and underscores")
            entries.append((line, ext))
            group[2] += 1
    for label, expected, seen, where in groups:
        if expected != seen:
            raise ListError(f"{where}: group '{label}' says {expected} names but holds {seen}")
    return entries


def build(entries):
    rows = []
    seen_class = {}
    for name, ext in entries:
        bundle = name.lower() + "_" + ext.replace(".", "_")
        cls = bundle[0].upper() + bundle[1:]
        const = name.upper()
        if cls in seen_class:
            raise ListError(f"class {cls} is made twice (from {seen_class[cls]} and {name}.{ext})")
        seen_class[cls] = f"{name}.{ext}"
        rows.append((cls, bundle, const, name, KINDS[ext]))
    return rows


def render(rows):
    out = []
    w = out.append
    w("#pragma once")
    w(gen_output.generated_mark("gen_asset_names.py", "tools/asset_names.txt"))
    w("//")
    w("// One class per shipped asset: BundleName, and the asset name under a constant")
    w("// spelt as the name in upper case. kAssetNames lists them all in list order.")
    w("#include <array>")
    w("#include <cstddef>")
    w("#include <cstdint>")
    w("#include <string_view>")
    w("")
    w("namespace QAssetBundle {")
    w("")
    for cls, bundle, const, name, _ in rows:
        w(f"struct {cls} {{")
        w(f'  static constexpr std::string_view BundleName = "{bundle}";')
        w(f'  static constexpr std::string_view {const} = "{name}";')
        w("};")
    w("")
    w("}  // namespace QAssetBundle")
    w("")
    w("namespace Ostrel {")
    w("")
    kinds = list(dict.fromkeys(KINDS.values()))
    w("enum class AssetKind : std::uint8_t { " + ", ".join(kinds) + " };")
    w("")
    w("struct AssetNameEntry {")
    w("  std::string_view className;")
    w("  std::string_view bundleName;")
    w("  std::string_view constantName;")
    w("  std::string_view assetName;")
    w("  AssetKind kind;")
    w("};")
    w("")
    w(f"inline constexpr std::size_t kAssetNameCount = {len(rows)};")
    w("")
    w("inline constexpr std::array<AssetNameEntry, kAssetNameCount> kAssetNames{{")
    for cls, _, const, _, kind in rows:
        q = f"QAssetBundle::{cls}"
        w(f'    {{"{cls}", {q}::BundleName, "{const}", {q}::{const}, AssetKind::{kind}}},')
    w("}};")
    w("")
    w("}  // namespace Ostrel")
    return "\n".join(out) + "\n"


def main(argv):
    args = gen_output.parse_args("gen_asset_names", __doc__, argv)
    out = gen_output.Output("gen_asset_names", args.check)
    try:
        rows = build(read_list(LIST))
    except (ListError, OSError) as e:
        print(f"gen_asset_names: {e}", file=sys.stderr)
        return 2
    out.write(OUT, render(rows))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
