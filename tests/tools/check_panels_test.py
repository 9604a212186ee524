#!/usr/bin/env python3
"""tools/check_panels.py on small source trees made in a temporary folder."""

import contextlib
import io
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import check_panels  # noqa: E402

BASE = """
    #pragma once
    // Base of every panel.
    //   class UIExample : public UIBaseOf<UIExampleData> {
    //     static constexpr std::string_view Name = "UIExample";
    //   };
    namespace Ostrel {
    class UIPanel {};
    class UIBase : public UIPanel {};
    template <class TData>
    class UIBaseOf : public UIBase {};
    }  // namespace Ostrel
"""

PANELS = """
    #pragma once
    #include "core/ui/ui_base.h"
    namespace Ostrel {
    class UIHomeData : public UIPanelData {};
    class UIHome : public UIBaseOf<UIHomeData> {
     public:
      static constexpr std::string_view Name = "UIHome";
      static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    };
    // A card base without a name of its own: not a panel to list.
    class UICard : public UIBase {
     protected:
      static engine::GameObject* BuildCard(engine::GameObject* parent);
    };
    class UIBuyEnergy final : public UICard {
     public:
      static constexpr std::string_view Name = "UIBuyEnergy";
    };
    }  // namespace Ostrel
"""

# A pooled widget has a name and a template but is no panel.
POOLED = """
    #pragma once
    namespace Ostrel {
    class PoolObj {};
    class UIDamageItem : public PoolObj {
     public:
      static constexpr std::string_view Name = "UIDamageItem";
    };
    }  // namespace Ostrel
"""

LIST = """
    #include "hub/hub_panels.h"
    namespace Ostrel {
    constexpr PanelEntry kHubPanels[] = {
        ListedPanel<UIHome, UILevel::Common>(kHub),
        {"UIBuyEnergy", &OpenBuyEnergy, kHub},
    };
    }  // namespace Ostrel
"""


GAME_LISTS = """
    #include "flow/flow_panels.h"
    namespace Ostrel {
    std::span<const PanelList> GamePanelLists() {
      static const PanelList lists[] = {CorePanels(), HubPanels(), FlowPanels()};
      return lists;
    }
    }  // namespace Ostrel
"""


class CheckPanelsTest(unittest.TestCase):
    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="check-panels-")
        self.root = Path(self._dir.name)
        self.addCleanup(self._dir.cleanup)
        self.write("core/ui/ui_base.h", BASE)
        self.write("core/pool/pool_obj.h", POOLED)
        self.write("hub/popups/panels.h", PANELS)
        self.write("hub/hub_panels.cpp", LIST)
        self.write("flow/flow_panels.cpp", GAME_LISTS)

    def write(self, rel, text):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text), encoding="utf-8")

    def edit(self, rel, old, new):
        path = self.root / rel
        text = path.read_text(encoding="utf-8")
        self.assertIn(old, text)
        path.write_text(text.replace(old, new), encoding="utf-8")

    def run_check(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_panels.main(["--root", str(self.root)])
        return code, out.getvalue()

    def test_every_panel_listed_by_class_or_by_name_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("2 panels", out)

    def test_missing_panels_are_reported_with_their_file_and_line(self):
        cases = {
            "direct": ("ListedPanel<UIHome, UILevel::Common>(kHub),", "", "hub/popups/panels.h:6: panel UIHome"),
            "through_a_card_base": ('{"UIBuyEnergy", &OpenBuyEnergy, kHub},', "", "panel UIBuyEnergy"),
            "only_in_a_comment": ("ListedPanel<UIHome, UILevel::Common>(kHub),",
                                  "// ListedPanel<UIHome, UILevel::Common>(kHub),", "panel UIHome"),
            "name_only_in_a_comment": ('{"UIBuyEnergy", &OpenBuyEnergy, kHub},',
                                       '/* {"UIBuyEnergy", &OpenBuyEnergy, kHub}, */', "panel UIBuyEnergy"),
        }
        for label, (old, new, expected) in cases.items():
            with self.subTest(label):
                self.write("hub/hub_panels.cpp", LIST)
                self.edit("hub/hub_panels.cpp", old, new)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)
                self.assertIn("hub/hub_panels.cpp", out)

    def test_panel_in_a_subsystem_without_a_list_fails(self):
        self.write("run/ui_battle_scene.h", """
            class UIBattleScene : public Ostrel::UIBase {
              static constexpr std::string_view Name = "UIBattleScene";
            };
        """)
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("run/ has panels but no list run/run_panels.cpp: UIBattleScene", out)

    def test_a_panel_counts_for_its_own_subsystem_only(self):
        # Listed in hub's list, but declared in shop: shop must list it.
        self.write("shop/ui_shop.h", """
            class UIShop : public UIBase {
              static constexpr std::string_view Name = "UIShop";
            };
        """)
        self.edit("hub/hub_panels.cpp", "};\n}", "    ListedPanel<UIShop, UILevel::PopUI>(kHub),\n};\n}")
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("shop/ has panels but no list", out)

    def test_a_list_the_game_does_not_gather_fails(self):
        self.edit("flow/flow_panels.cpp", "HubPanels(), ", "/* HubPanels(), */ ")
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("hub/hub_panels.cpp: HubPanels() is not among the game's lists", out)

    def test_a_layer_above_flow_adds_its_own_list(self):
        self.write("devtools/ui_console.h", """
            class UIConsole : public UIBase {
              static constexpr std::string_view Name = "UIConsole";
            };
        """)
        added = """
            namespace Ostrel {
            constexpr PanelEntry kDevtoolsPanels[] = {ListedPanel<UIConsole, UILevel::PopUI>(kDev)};
            PanelList DevtoolsPanels() { return kDevtoolsPanels; }
            void RegisterDevtoolsPanels() { AddGamePanelList(DevtoolsPanels()); }
            }  // namespace Ostrel
        """
        cases = {"added": (added, 0), "not_added": (added.replace("AddGamePanelList(DevtoolsPanels());", ""), 1),
                 "added_only_in_a_comment": (added.replace("AddGamePanelList(", "// AddGamePanelList(\n("), 1)}
        for label, (text, expected) in cases.items():
            with self.subTest(label):
                self.write("devtools/devtools_panels.cpp", text)
                code, out = self.run_check()
                self.assertEqual(code, expected, out)
                if expected:
                    self.assertIn("DevtoolsPanels() is not added to the game's lists", out)

    def test_commented_classes_nested_names_and_literals_are_not_panels(self):
        self.write("core/ui/odd.cpp", """
            // class UIGhost : public UIBase { static constexpr std::string_view Name = "UIGhost"; };
            const char* kText = "class UIFake : public UIBase { static constexpr std::string_view Name = \\"x\\"; }";
            const char* kRaw = R"(class UIRaw : public UIBase { )";
            class UIOuter : public UIBase {
              // The name belongs to the nested class, not to the panel.
              struct Part { static constexpr std::string_view Name = "Part"; };
            };
        """)
        code, out = self.run_check()
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
