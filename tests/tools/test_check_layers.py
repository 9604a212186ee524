"""The layer checker on small trees written to a temporary folder."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import textwrap
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

# A tree that keeps every rule, with one file of each kind of includer.
CLEAN = {
    "engine/core/log.h": "#pragma once\n#include <string>\n",
    "engine/render/sdl_renderer.cpp": '#include <SDL.h>\n#include "engine/core/log.h"\n',
    "engine/audio_sdl/sdl_audio.cpp": "#include <SDL_mixer.h>\n",
    "engine/ui/image.h": '#pragma once\n#include "engine/core/log.h"\n',
    "ids/id_enum.h": "#pragma once\n#include <string_view>\n#include <cstdint>\n",
    "ids/reward_ids.h": '#pragma once\n#include "ids/id_enum.h"\n#include "id_enum.h"\n',
    "core/ui/ui_panel.h": '#pragma once\n#include "engine/ui/image.h"\nclass UIPanel {};\n',
    "core/ui/ui_base.h": ('#pragma once\n#include "core/ui/ui_panel.h"\nclass UIBase : public UIPanel {};\n'
                          "template <class D>\nclass UIBaseOf : public UIBase {};\n"),
    "core/kernel/events.h": '#pragma once\n#include "ids/reward_ids.h"\n#include "engine/core/log.h"\n',
    "data/tables/row.h": '#pragma once\n#include "core/kernel/events.h"\n#include <nlohmann/json.hpp>\n',
    "battle/sim/buff.h": '#pragma once\n#include "data/tables/row.h"\n#include "battle/sim/unit.h"\n',
    "battle/sim/unit.h": "#pragma once\n#include <vector>\n",
    "battle/hud/hud.h": '#pragma once\n#include "core/ui/ui_base.h"\n#include "battle/sim/unit.h"\n',
    "run/screen/scene.h": '#pragma once\n#include "battle/hud/hud.h"\n',
    # The three siblings each stand on run; flow stands on all three.
    "screens/hero/ui_equip.h": '#pragma once\n#include "run/screen/scene.h"\n',
    "shop/chests/ui_shop.h": '#pragma once\n#include "run/screen/scene.h"\n#include "ui_shop_cell.h"\n',
    "shop/chests/ui_shop_cell.h": "#pragma once\n",
    "hub/popups/shop.h": '#pragma once\n#include "battle/hud/hud.h"\n',
    "flow/game.cpp": ('#include "hub/popups/shop.h"\n#include "../flow/game.h"\n#include "shop/chests/ui_shop.h"\n'
                      '#include "screens/hero/ui_equip.h"\n'),
    "flow/game.h": "#pragma once\n",
    "app/main.cpp": '#include "flow/game.h"\n#include "battle/hud/hud.h"\n#include "ids/reward_ids.h"\n',
    "tests/support/game_fixture.h": '#pragma once\n#include "app/program.h"\n#include <SDL.h>\n',
    "app/program.h": "#pragma once\n",
    "tests/engine/render_test.cpp": '#include <SDL_image.h>\n#include "support/game_fixture.h"\n',
    "tests/core/ui_fixture.h": '#pragma once\n#include "core/ui/ui_base.h"\n',
    "tests/data/rows_test.cpp": ('#include "tests/core/ui_fixture.h"\n#include "tables_fixture.h"\n'
                                 '#include "tests/support/game_fixture.h"\n'),
    "tests/data/tables_fixture.h": '#pragma once\n#include "data/tables/row.h"\n',
    "tests/run/run_fixture.h": '#pragma once\n#include "run/screen/scene.h"\n',
    "tests/hub/hub_fixture.h": '#pragma once\n#include "hub/popups/shop.h"\n#include "tests/run/run_fixture.h"\n',
    "tests/flow/flow_test.cpp": '#include "tests/hub/hub_fixture.h"\n#include "shop/chests/ui_shop.h"\n',
    "bench/bench_startup.cpp": '#include "flow/game.h"\n#include "support/game_fixture.h"\n',
    # A commented-out include is no include.
    "core/kernel/old.cpp": '// #include "flow/game.h"\n/* #include "app/program.h"\n */\n',
}


class TreeCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check_layers_")
        self.addCleanup(shutil.rmtree, self.root)

    def write_tree(self, files):
        for rel, text in files.items():
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def run_checker(self, *args):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = check_layers.main(["--root", self.root, *args])
        return code, out.getvalue().splitlines()


class CleanTreeTest(TreeCase):
    def test_clean_tree_passes(self):
        self.write_tree(CLEAN)
        code, lines = self.run_checker()
        self.assertEqual(lines, [])
        self.assertEqual(code, 0)


class ViolationTest(TreeCase):
    # (name, the file added to the clean tree, its text, the line printed)
    CASES = [
        ("upward include", "core/kernel/bad.h", '#pragma once\n#include "data/tables/row.h"\n',
         "core/kernel/bad.h:2: includes data/tables/row.h (layer data above layer core)"),
        ("engine includes ids", "engine/core/bad.h", '#include "ids/id_enum.h"\n',
         "engine/core/bad.h:1: includes ids/id_enum.h (layer ids above layer engine)"),
        ("upward include beside the file", "hub/popups/bad.cpp", '#include "../../flow/game.h"\n',
         "hub/popups/bad.cpp:1: includes ../../flow/game.h (layer flow above layer hub)"),
        ("shop includes hub", "shop/chests/bad.cpp", '#include "hub/popups/shop.h"\n',
         "shop/chests/bad.cpp:1: includes hub/popups/shop.h (layer hub is a sibling of layer shop)"),
        ("screens includes shop", "screens/hero/bad.h", '#include "shop/chests/ui_shop.h"\n',
         "screens/hero/bad.h:1: includes shop/chests/ui_shop.h (layer shop is a sibling of layer screens)"),
        ("hub includes screens beside the file", "hub/popups/bad.cpp", '#include "../../screens/hero/ui_equip.h"\n',
         "hub/popups/bad.cpp:1: includes ../../screens/hero/ui_equip.h (layer screens is a sibling of layer hub)"),
        ("a sibling includes flow", "screens/hero/bad.cpp", '#include "flow/game.h"\n',
         "screens/hero/bad.cpp:1: includes flow/game.h (layer flow above layer screens)"),
        ("test of a sibling includes another", "tests/hub/bad_test.cpp", '#include "screens/hero/ui_equip.h"\n',
         "tests/hub/bad_test.cpp:1: includes screens/hero/ui_equip.h (layer screens is a sibling of layer hub)"),
        ("test includes the tests of a sibling", "tests/shop/bad_test.cpp", '#include "tests/hub/hub_fixture.h"\n',
         "tests/shop/bad_test.cpp:1: includes tests/hub/hub_fixture.h (tests of layer hub, a sibling of layer shop)"),
        ("layer not yet in the tree", "battle/sim/bad.h", '#include "run/run_state.h"\n',
         "battle/sim/bad.h:1: includes run/run_state.h (layer run above layer battle)"),
        ("SDL in core", "core/kernel/sdl.cpp", "#include <SDL.h>\n",
         "core/kernel/sdl.cpp:1: includes <SDL.h> (SDL outside engine/render and engine/audio_sdl)"),
        ("SDL elsewhere in engine", "engine/ui/sdl.cpp", "#include <SDL_ttf.h>\n",
         "engine/ui/sdl.cpp:1: includes <SDL_ttf.h> (SDL outside engine/render and engine/audio_sdl)"),
        ("SDL in the tests of a higher layer", "tests/core/png_test.cpp", "#include <SDL_image.h>\n",
         "tests/core/png_test.cpp:1: includes <SDL_image.h> (SDL outside engine/render and engine/audio_sdl)"),
        ("ids includes a library", "ids/bad.h", "#include <fmt/format.h>\n",
         "ids/bad.h:1: includes <fmt/format.h> (ids includes only ids and the standard library)"),
        ("ids includes engine", "ids/bad.h", '#include "engine/core/log.h"\n',
         "ids/bad.h:1: includes engine/core/log.h (ids includes only ids and the standard library)"),
        ("battle/sim includes engine/ui", "battle/sim/bad.h", '#include "engine/ui/image.h"\n',
         "battle/sim/bad.h:1: includes engine/ui/image.h (battle/sim includes no UI)"),
        ("battle/sim includes the hud", "battle/sim/bad.cpp", '#include "../hud/hud.h"\n',
         "battle/sim/bad.cpp:1: includes ../hud/hud.h (battle/sim includes no UI)"),
        ("battle/sim includes a panel", "battle/sim/bad.cpp", '#include "battle/result_panel.h"\n',
         "battle/sim/bad.cpp:1: includes battle/result_panel.h (battle/sim includes no UI: it declares the "
         "panel UIBattleResult)"),
        ("game code includes the tests", "data/tables/bad.cpp", '#include "tests/support/game_fixture.h"\n',
         "data/tables/bad.cpp:1: includes tests/support/game_fixture.h (tests is not part of the game)"),
        ("test includes a higher layer", "tests/data/bad_test.cpp", '#include "hub/popups/shop.h"\n',
         "tests/data/bad_test.cpp:1: includes hub/popups/shop.h (layer hub above layer data)"),
        ("test includes the tests of a higher layer", "tests/core/bad_test.cpp",
         '#include "tests/data/tables_fixture.h"\n',
         "tests/core/bad_test.cpp:1: includes tests/data/tables_fixture.h (tests of layer data above layer core)"),
        ("upward include in angle brackets", "core/kernel/angle.h", "#include <flow/game.h>\n",
         "core/kernel/angle.h:1: includes <flow/game.h> (layer flow above layer core)"),
        ("include of a missing file", "core/kernel/typo.cpp", '#include "kernal/events.h"\n',
         "core/kernel/typo.cpp:1: includes kernal/events.h (no such file in the tree)"),
    ]
    # Panels are found by their base classes, through any depth.
    PANEL = {
        "battle/result_panel.h": ('#pragma once\n#include "battle/ui/popup.h"\n'
                                  "class UIBattleResult final : public Ostrel::UIPopup {\n};\n"),
        "battle/ui/popup.h": ('#pragma once\n#include "core/ui/ui_base.h"\nstruct PopupData {};\n'
                              "class UIPopup : public UIBaseOf<PopupData> {};\n"),
    }

    def test_each_broken_rule_is_reported(self):
        for name, rel, text, expected in self.CASES:
            with self.subTest(name):
                self.write_tree({**CLEAN, **self.PANEL, rel: text})
                try:
                    code, lines = self.run_checker()
                    self.assertEqual(lines, [expected])
                    self.assertEqual(code, 1)
                finally:
                    os.remove(os.path.join(self.root, rel))

    def test_every_violation_is_listed_in_file_order(self):
        self.write_tree({**CLEAN,
                         "core/a.h": '#include "flow/game.h"\n#include <vector>\n#include "data/tables/row.h"\n',
                         "core/b.h": '#include "app/program.h"\n'})
        code, lines = self.run_checker()
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["core/a.h:1: includes flow/game.h (layer flow above layer core)",
                                 "core/a.h:3: includes data/tables/row.h (layer data above layer core)",
                                 "core/b.h:1: includes app/program.h (layer app above layer core)"])


class ExceptionListTest(TreeCase):
    BAD = {"core/a.h": '#include "flow/game.h"\n'}

    def write_exceptions(self, text):
        self.write_tree({"tools/layer_exceptions.txt": textwrap.dedent(text)})

    def test_a_listed_violation_passes(self):
        self.write_tree({**CLEAN, **self.BAD})
        self.write_exceptions("""\
            # still to fix
            core/a.h: flow/game.h
            """)
        self.assertEqual(self.run_checker(), (0, []))
        code, lines = self.run_checker("--no-exceptions")
        self.assertEqual((code, lines), (1, ["core/a.h:1: includes flow/game.h (layer flow above layer core)"]))

    def test_an_entry_that_no_longer_happens_fails(self):
        self.write_tree(CLEAN)
        self.write_exceptions("core/a.h: flow/game.h\n")
        code, lines = self.run_checker()
        self.assertEqual(code, 1)
        self.assertEqual(lines, ["tools/layer_exceptions.txt:1: core/a.h no longer includes flow/game.h against the "
                                 "layers; remove the entry"])

    def test_a_malformed_list_is_a_usage_error(self):
        self.write_tree(CLEAN)
        self.write_exceptions("core/a.h flow/game.h\n")
        self.assertEqual(self.run_checker()[0], 2)

    def test_a_missing_tree_is_a_usage_error(self):
        code, _ = self.run_checker("--root", os.path.join(self.root, "absent"))
        self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
