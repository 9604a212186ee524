"""The generators' --check on a copy of the generated part of the tree: it
lists what differs, exits 1 and writes nothing; a plain run then restores
the committed text."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# What the generators read and write.
COPIED = ["tools", "ids", "data", "assets/JsonData", "assets/Atlases", "assets/Skeletons", "assets/Templates",
          "core/assets/asset_names.h"]
# The panel lists gen_panel_ids reads.
COPIED += [f"{sub}/{sub}_panels.cpp" for sub in ("core", "battle", "run", "screens", "shop", "hub", "flow", "devtools")]

# (generator, one of its outputs)
CASES = [
    ("gen_ids", "ids/reward_ids.h"),
    ("gen_panel_ids", "ids/panel_ids.h"),
    ("gen_table_sources", "data/tables/load_live.cpp"),
    ("gen_table_sources", "data/tables/table_families.h"),
    ("gen_tables", "assets/JsonData/ChallengeTower.json"),
    ("gen_skill_data", "ids/skill_id.h"),
    ("gen_skill_data", "assets/JsonData/Localization.json"),
    ("gen_texts", "assets/JsonData/Localization.json"),
    ("gen_run_cards", "assets/Templates/UILevelEventInfo.json"),
    ("gen_skeletons", "assets/Skeletons/UISkeletonVFX.json"),
    ("gen_atlases", "assets/Atlases/IconAtlas.json"),
    ("gen_asset_names", "core/assets/asset_names.h"),
]


def snapshot(root):
    files = {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d != "__pycache__"]
        for f in filenames:
            path = os.path.join(dirpath, f)
            with open(path, "rb") as fh:
                files[os.path.relpath(path, root)] = fh.read()
    return files


class GeneratorCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="generators_")
        for rel in COPIED:
            src, dst = os.path.join(REPO, rel), os.path.join(cls.root, rel)
            if os.path.isdir(src):
                shutil.copytree(src, dst, ignore=shutil.ignore_patterns("__pycache__"))
            else:
                os.makedirs(os.path.dirname(dst), exist_ok=True)
                shutil.copy2(src, dst)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def run_tool(self, *args):
        # From another folder: the generators find the tree by their own path.
        return subprocess.run([sys.executable, *args], cwd=tempfile.gettempdir(), capture_output=True, text=True,
                              env={**os.environ, "PYTHONDONTWRITEBYTECODE": "1"})

    def generator(self, name, *args):
        return self.run_tool(os.path.join(self.root, "tools", name + ".py"), *args)

    def path(self, rel):
        return os.path.join(self.root, rel)

    def test_committed_output_passes(self):
        for name in dict.fromkeys(g for g, _ in CASES):
            with self.subTest(name):
                result = self.generator(name, "--check")
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(result.stdout, "")

    def test_changed_output_is_listed_and_left_alone(self):
        for name, rel in CASES:
            with self.subTest(f"{name} {rel}"):
                with open(self.path(rel), "rb") as f:
                    committed = f.read()
                # Trailing blanks: a change that leaves a table readable when
                # the generator also reads it (the localization table).
                with open(self.path(rel), "ab") as f:
                    f.write(b" \n")
                before = snapshot(self.root)
                result = self.generator(name, "--check")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout.splitlines(), [f"{name}: {rel} differs from the generated text"])
                self.assertEqual(snapshot(self.root), before, "--check wrote a file")
                self.assertEqual(self.generator(name).returncode, 0)
                with open(self.path(rel), "rb") as f:
                    self.assertEqual(f.read(), committed)

    def test_missing_output_is_listed_and_not_made(self):
        rel = "ids/pet_ids.h"
        os.rename(self.path(rel), self.path(rel) + ".away")
        self.addCleanup(os.rename, self.path(rel) + ".away", self.path(rel))
        result = self.generator("gen_ids", "--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"gen_ids: {rel} differs from the generated text", result.stdout)
        self.assertFalse(os.path.exists(self.path(rel)))

    def test_regen_all_check_reports_every_generator(self):
        edited = ["ids/reward_ids.h", "core/assets/asset_names.h"]
        saved = {}
        for rel in edited:
            with open(self.path(rel), "rb") as f:
                saved[rel] = f.read()
            with open(self.path(rel), "ab") as f:
                f.write(b"\n")
        result = subprocess.run(["bash", self.path("tools/regen_all.sh"), "--check"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), ["gen_ids: ids/reward_ids.h differs from the generated text",
                                                      "gen_asset_names: core/assets/asset_names.h differs from the "
                                                      "generated text"])
        result = subprocess.run(["bash", self.path("tools/regen_all.sh")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        for rel in edited:
            with open(self.path(rel), "rb") as f:
                self.assertEqual(f.read(), saved[rel])

    def test_unknown_option_is_refused(self):
        self.assertEqual(self.generator("gen_tables", "--chek").returncode, 2)
        result = subprocess.run(["bash", self.path("tools/regen_all.sh"), "-x"], capture_output=True)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
