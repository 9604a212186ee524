#!/usr/bin/env python3
"""Writes the per-family sources of the table loader, so that the 62 table
templates compile in parallel instead of in one file:
- data/tables/table_families.h: the families (one per data/tables/<family>_tables.h)
  and the tables of each, in table order;
- data/tables/load_<family>.cpp: TableSet::Load<Table> of the family's tables.
A table belongs to the family whose header defines its row class or maps it
to JSON (OSTREL_ROW, for rows declared with the core code that reads them),
directly or through a header of data/ that it includes. The data check's rules of a
family are written by hand in data/check/rules_<family>.cpp, one function per
family of this list (the link fails for a family without one). Run from
anywhere after a table is added or moved; the output is committed. --check
writes nothing and lists the files that differ (exit 1)."""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402

ROOT = gen_output.ROOT
TABLES_H = "data/tables/tables.h"
FAMILY_HEADER = re.compile(r"^data/tables/([a-z]+)_tables\.h$")
TABLE_ENTRY = re.compile(r"^\s*X\((\w+)\)\s*\\?\s*$")
ROW_STRUCT = re.compile(r"^(?:struct (\w+)Data\s*[:{]|OSTREL_ROW\((\w+)Data\s*,)", re.M)
DATA_INCLUDE = re.compile(r'^#include "(data/[\w/]+\.h)"', re.M)
HEADER_NOTE = gen_output.generated_mark("gen_table_sources.py", "data/tables/tables.h and the family headers") + "\n"


def read(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        return f.read()


def table_order():
    text = read(TABLES_H)
    start = text.index("#define OSTREL_TABLES(X)")
    names = []
    for line in text[start:].splitlines()[1:]:
        m = TABLE_ENTRY.match(line)
        if not m:
            break
        names.append(m.group(1))
    if not names:
        raise SystemExit(f"gen_table_sources: no OSTREL_TABLES list in {TABLES_H}")
    return names


def row_classes(rel, seen):
    """Row class names (without "Data") defined in rel and the data/ headers it includes."""
    if rel in seen or rel == "data/tables/row.h":
        return set()
    seen.add(rel)
    text = read(rel)
    found = {struct or mapped for struct, mapped in ROW_STRUCT.findall(text)}
    for inc in DATA_INCLUDE.findall(text):
        found |= row_classes(inc, seen)
    return found


def families(tables):
    headers = sorted(f"data/tables/{f}" for f in os.listdir(os.path.join(ROOT, "data/tables"))
                     if FAMILY_HEADER.match(f"data/tables/{f}"))
    owner = {}
    result = []
    for h in headers:
        family = FAMILY_HEADER.match(h).group(1)
        defined = row_classes(h, set())
        members = [t for t in tables if t in defined]
        for t in members:
            if t in owner:
                raise SystemExit(f"gen_table_sources: table {t} is in both {owner[t]} and {h}")
            owner[t] = h
        if members:
            result.append((family, members))
    orphans = [t for t in tables if t not in owner]
    if orphans:
        raise SystemExit(f"gen_table_sources: no family header defines the rows of {', '.join(orphans)}")
    return result


def camel(family):
    return family[:1].upper() + family[1:]


def x_list(name, items):
    lines = [f"#define {name}(X)"] + [f"  X({i})" for i in items]
    width = max(len(line) for line in lines) + 1
    return "\n".join(line.ljust(width) + "\\" for line in lines[:-1]) + "\n" + lines[-1] + "\n"


def families_header(fams):
    out = ["#pragma once", HEADER_NOTE.rstrip("\n"),
           "// The table families: one per data/tables/<family>_tables.h, each with its",
           "// tables in table order. The loader and the data check have one source per",
           "// family (data/tables/load_<family>.cpp and the hand-written",
           "// data/check/rules_<family>.cpp).",
           '#include "data/tables/tables.h"', ""]
    text = "\n".join(out) + "\n"
    text += x_list("OSTREL_TABLE_FAMILIES", [camel(f) for f, _ in fams]) + "\n"
    for family, members in fams:
        text += x_list(f"OSTREL_{family.upper()}_TABLES", members) + "\n"
    return text.rstrip("\n") + "\n"


def load_source(family, members):
    return (HEADER_NOTE +
            f"// The loaders of the {family} tables.\n"
            '#include "data/tables/table_families.h"\n'
            '#include "data/tables/table_loader.h"\n\n'
            f"OSTREL_{family.upper()}_TABLES(OSTREL_DEFINE_TABLE_LOAD)\n")


def main(argv):
    args = gen_output.parse_args("gen_table_sources", __doc__, argv)
    out = gen_output.Output("gen_table_sources", args.check)
    fams = families(table_order())
    out.write("data/tables/table_families.h", families_header(fams))
    for family, members in fams:
        out.write(f"data/tables/load_{family}.cpp", load_source(family, members))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
