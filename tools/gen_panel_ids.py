#!/usr/bin/env python3
"""Writes ids/panel_ids.h: the PanelID enumeration, one value per panel of
the subsystems' panel lists (<subsystem>/<subsystem>_panels.cpp), named after
the panel's class, in the order of the subsystems and of each list. Each
entry of a list names its class as `ListedPanel<UIClass ...>`; comments do not
count. --check writes nothing and lists the header when it differs (exit 1)."""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402
from check_panels import SUBSYSTEMS, blank_comments_and_strings  # noqa: E402

ENTRY = re.compile(r"\bListedPanel\s*<\s*([A-Za-z_]\w*)")
HEADER = "ids/panel_ids.h"


def list_path(root, sub):
    return os.path.join(root, sub, f"{sub}_panels.cpp")


def panels_of(root):
    """(subsystem, [class names]) for each subsystem that has a list, lowest first."""
    lists = []
    seen = {}
    for sub in SUBSYSTEMS:
        path = list_path(root, sub)
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            code = blank_comments_and_strings(f.read())
        names = []
        for m in ENTRY.finditer(code):
            name = m.group(1)
            if name in seen:
                sys.exit(f"gen_panel_ids: {name} is listed twice ({seen[name]}, {sub})")
            seen[name] = sub
            names.append(name)
        lists.append((sub, names))
    return lists


def macro(sub):
    return f"OSTREL_{sub.upper()}_PANEL_IDS"


def header_text(lists):
    lines = ["#pragma once",
             gen_output.generated_mark("gen_panel_ids.py", "the panel lists (<subsystem>/<subsystem>_panels.cpp)"),
             "// The panels any layer opens by id (core/ui/open_panel.h), by subsystem.",
             '#include "ids/id_enum.h"', "", "namespace Ostrel {", ""]
    for sub, names in lists:
        lines.append(f"#define {macro(sub)}(X) \\")
        for n in names:
            lines.append(f'  X({n}, "{n}") \\')
        lines.append("")
    lines.append("#define OSTREL_PANEL_IDS(X) \\")
    for sub, _ in lists:
        lines.append(f"  {macro(sub)}(X) \\")
    lines.append("")
    lines.append("OSTREL_DEFINE_ID(PanelID, OSTREL_PANEL_IDS)")
    lines.append("")
    lines.append("}  // namespace Ostrel")
    return "\n".join(lines) + "\n"


def main(argv):
    args = gen_output.parse_args("gen_panel_ids", __doc__, argv)
    out = gen_output.Output("gen_panel_ids", args.check)
    out.write(HEADER, header_text(panels_of(out.root)))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
