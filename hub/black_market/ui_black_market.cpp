#include "hub/black_market/ui_black_market.h"

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/navigation/navigation_bar_manager.h"
#include "core/ui/ui_manager.h"
#include "screens/hero/hero_shell.h"

namespace Ostrel {

engine::GameObject* UIBlackMarket::BuildTemplate(engine::GameObject* parent) {
  auto root = HeroShell::TabScreen(parent, Name, LocKey("黑市"), LocKey("黑市即将开放"));
  auto* panel = root.Add<UIBlackMarket>();
  root.Child("btnBack", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 140)
        .Size(420, 130)
        .Button()
        .Color({0.2f, 0.55f, 0.9f, 1})
        .Bind(panel->btnBack)
        .Child("Label", [](UINode& l) {
          l.Stretch(16, 8, 16, 8).LocText(LocKey("返回"), 52).BestFit(28, 52).Bold().TextColor(engine::Color::White());
        });
  });
  return root.go();
}

void UIBlackMarket::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  if (btnBack) btnBack->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIBlackMarket::OnClose() {
  UIBaseOf::OnClose();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
}

void UIBlackMarket::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  btnBack = nullptr;
}

}  // namespace Ostrel
