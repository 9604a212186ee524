#include "flow/standins/ui_navigation_bar.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "flow/standins/ui_battle_scene.h"
#include "flow/standins/ui_home.h"
#include "flow/start/ui_comic.h"
#include "flow/start/ui_loading.h"
#include "flow/start/ui_opening.h"
#include "screens/hero/ui_equip.h"
#include "screens/hero/ui_talent.h"

namespace Ostrel {

namespace {

// The tab screens that exist so far; the chosen one is shown, the others hidden.
template <class Screen>
void ShowTab(bool chosen) {
  UIManager* ui = GameEntry::UI();
  if (chosen) ui->OpenUI<Screen>(UILevel::Common);
  else if (ui->GetUI<Screen>()) ui->HideUI<Screen>();
}

void SelectTab(int tab) {
  constexpr int kEquip = 1, kHome = 2, kTalent = 3;
  if (tab != kEquip && tab != kHome && tab != kTalent) return;
  ShowTab<UIEquip>(tab == kEquip);
  ShowTab<UIHome>(tab == kHome);
  ShowTab<UITalent>(tab == kTalent);
}

}  // namespace

engine::GameObject* UINavigationBar::BuildTemplate(engine::GameObject* parent) {
  // Only the bar at the bottom takes the pointer; the rest shows the screen below.
  auto root = Build(parent, "UINavigationBar").Stretch();
  root.Add<UINavigationBar>();
  root.Child("Bar", [](UINode& bar) {
    bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
    bar.rect()->set_sizeDelta({0, 200});
    bar.Image().Color({0.12f, 0.1f, 0.16f, 0.95f}).Group(1);
    struct Tab {
      const char* object;
      std::string label;
    };
    const Tab tabs[] = {{"NavShop", UtilExtension::AsLocalization("商店")},
                        {"NavEquip", UtilExtension::AsLocalization("装备")},
                        {"NavHome", UtilExtension::AsLocalization("主页")},
                        {"NavTalent", UtilExtension::AsLocalization("天赋")},
                        {"NavChests", UtilExtension::AsLocalization("宝箱")}};
    // Five equal tabs across the bar.
    for (int i = 0; i < 5; ++i) {
      const Tab& tab = tabs[i];
      bar.Child(tab.object, [&](UINode& t) {
        t.Anchors({i / 5.0f, 0}, {(i + 1) / 5.0f, 1}).At(0, 0);
        t.rect()->set_sizeDelta({0, 0});
        t.Button().OnClick([i] { SelectTab(i); });
        t.Child("Label", [&](UINode& l) {
          l.Stretch().Text(tab.label, 44).NoRaycast().TextColor({0.92f, 0.88f, 0.78f, 1});
        });
      });
    }
  });
  return root.go();
}

void UINavigationBar::OnOpen(const UIPanelDataPtr& data) {
  UIBase::OnOpen(data);
  if (engine::GameObject* bar = gameObject()->Find("Bar")) barGroup_ = bar->GetComponent<engine::ui::CanvasGroup>();
  GameEntry::UI()->OpenUI<UIHome>(UILevel::Common);
}

// The full-screen start and run screens cover the bar; it stays in place
// (announcements fly to its tabs) but is not drawn and takes no taps.
void UINavigationBar::LateUpdate() {
  UIManager* ui = GameEntry::UI();
  if (!ui || !barGroup_) return;
  const bool covered = ui->GetUI<UILoading>() || ui->GetUI<UIComic>() || ui->GetUI<UIOpening>() ||
                       ui->GetUI<UIBattleScene>();
  barGroup_->set_alpha(covered ? 0.0f : 1.0f);
  barGroup_->set_blocksRaycasts(!covered);
}

}  // namespace Ostrel
