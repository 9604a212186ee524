"""Puts generated rows into the localization table assets/JsonData/Localization.json,
one row a line. A key already there is replaced where it stands, a new key is
appended, and the other rows stay as they are, so generators and hand-kept rows
share the one file."""
import json

PATH = "assets/JsonData/Localization.json"
HAN = ("\u3400", "\u9fff")


def has_han(text):
    return any(HAN[0] <= ch <= HAN[1] for ch in text)


def check_rows(tool, rows):
    """Every row has a key, a Chinese and an English text; no English text holds
    Chinese; no key twice."""
    seen = set()
    for r in rows:
        key = r["Key"]
        assert key and r.get("Chinese") and r.get("English"), f"{tool}: incomplete row {r}"
        assert not has_han(r["English"]), f"{tool}: Chinese in the English text of {key}: {r['English']}"
        assert key not in seen, f"{tool}: key {key} generated twice"
        seen.add(key)


def put_rows(out, rows, skip=()):
    lines = out.read(PATH).rstrip().split("\n")
    assert lines[0] == "[" and lines[-1] == "]", f"{PATH}: not one row a line"
    body = [ln.rstrip(",") for ln in lines[1:-1]]
    at = {json.loads(ln)["Key"]: i for i, ln in enumerate(body)}
    for r in rows:
        if r["Key"] in skip:
            continue
        text = "  " + json.dumps(r, ensure_ascii=False, separators=(", ", ": "))
        if r["Key"] in at:
            body[at[r["Key"]]] = text
        else:
            at[r["Key"]] = len(body)
            body.append(text)
    out.write(PATH, "[\n" + ",\n".join(body) + "\n]\n")


def english_table(out):
    """Key -> English text of the table as it stands now."""
    table = {}
    for ln in out.read(PATH).rstrip().split("\n")[1:-1]:
        row = json.loads(ln.rstrip(","))
        table[row["Key"]] = row.get("English", "")
    return table
