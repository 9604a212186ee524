/*
 * Builds a set of simple screens in code and gives their panels behaviour. Each builder makes the
 * object tree, adds the panel component and binds widgets to its fields; the panel fills them from
 * its record when it is initialised or opened, and drops the pointers in ClearUIComponents. The
 * navigation bar opens the home screen and fades out under full-screen panels. The announcement
 * runs on a timer, calls the close action in its record and then closes itself, which is how the
 * game flow learns that it has ended.
 */
#include "flow/standins/standin_panels.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "flow/start/start_screens.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "engine/assets/templates.h"
#include "engine/routine/routine.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

namespace {

const engine::Color kInk{0.16f, 0.11f, 0.07f, 1};
const engine::Color kParchment{0.96f, 0.91f, 0.8f, 1};
const engine::Color kButtonBlue{0.22f, 0.52f, 0.86f, 1};

void CloseSelf(UIBase* panel) {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
}

// A labelled button that closes its panel.
void CloseButton(UINode& n, UIBase* panel, MyButton*& field, std::string_view label) {
  // The button is stored through the reference into the panel's own field, so the caller must pass
  // a member that lives as long as the panel.
  n.Size(360, 130).Button().Color(kButtonBlue).Bind(field).OnClick([panel] { CloseSelf(panel); })
      .Child("Label", [label](UINode& l) { l.Stretch().Text(label, 52).NoRaycast().TextColor(engine::Color::White()); });
}

template <class T, class F>
void RegisterOnce(F&& build) {
  // The first template registered under a name wins. One that is already there is left alone, and
  // calling RegisterStandInPanels again changes nothing.
  if (engine::Templates::Has(T::Name)) return;
  engine::Templates::Register(std::string(T::Name), std::forward<F>(build));
}

engine::Routine PlayAnnouncement(UINewSystem* panel) {
  co_await engine::WaitSeconds(UINewSystem::kDuration);
  // The action is taken off the record first: it may open the next announcement.
  std::function<void()> onClose = std::move(panel->Data()->OnClose);
  // A moved-from std::function has no guaranteed state, so the field is emptied explicitly to keep
  // the action from running twice.
  panel->Data()->OnClose = nullptr;
  if (onClose) onClose();
  // Closing comes last, since the panel must not be touched after it.
  CloseSelf(panel);
}

}  // namespace

// ------------------------------------------------------------- run screen

void UIBattleScene::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Levels count from 0 in the record and from 1 on screen, so Level 0 is shown as 1.
  if (txtLevel) txtLevel->set_text(UtilExtension::AsLocalization("关卡") + " " + std::to_string(Data()->Level + 1));
}

void UIBattleScene::OnClose() {
  UIBaseOf::OnClose();
  // Cleared here so that any way of closing the screen ends the battle state, not just the back
  // button.
  if (GameEntry::Level()) GameEntry::Level()->IsInBattle = false;
}

// The pointers lead into the widget tree and own nothing; nulling them keeps later code from
// reaching widgets that are gone.
void UIBattleScene::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  txtLevel = nullptr;
  btnBack = nullptr;
}

// ------------------------------------------------------------------ shell

void UINavigationBar::OnOpen(const UIPanelDataPtr& data) {
  UIBase::OnOpen(data);
  // The group on the "Bar" child is kept for LateUpdate, which does nothing without it.
  if (engine::GameObject* bar = gameObject()->Find("Bar")) barGroup_ = bar->GetComponent<engine::ui::CanvasGroup>();
  // Opening the bar also brings up the home screen, which the waits of the game flow look for.
  GameEntry::UI()->OpenUI<UIHome>(UILevel::Common);
}

// The full-screen start and run screens cover the bar; it stays in place
// (announcements fly to its tabs) but is not drawn and takes no taps.
void UINavigationBar::LateUpdate() {
  UIManager* ui = GameEntry::UI();
  if (!ui || !barGroup_) return;
  // Checked every frame, so the bar follows these panels without any of them having to notify it.
  const bool covered = ui->GetUI<UILoading>() || ui->GetUI<UIComic>() || ui->GetUI<UIOpening>() ||
                       ui->GetUI<UIBattleScene>();
  barGroup_->set_alpha(covered ? 0.0f : 1.0f);
  // Alpha alone would leave an invisible bar that still catches taps meant for the screen above.
  barGroup_->set_blocksRaycasts(!covered);
}

// IsShow is what the game flow's waits read: it is true from OnShow until the next OnHide or
// OnClose.
void UIHome::OnShow() {
  UIBase::OnShow();
  IsShow = true;
}
void UIHome::OnHide() {
  UIBase::OnHide();
  IsShow = false;
}
// Clears the flag on closing too, so it does not depend on a hide having come first.
void UIHome::OnClose() {
  UIBase::OnClose();
  IsShow = false;
}

// ---------------------------------------------------------- announcement

void UINewSystem::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (Des) {
    const auto* row = Data()->GameSystemData;
    // The text is the row's ID, or empty when the record carries no row.
    Des->set_text(row ? row->ID : std::string());
  }
  // The countdown starts on opening and runs as a routine of this panel.
  engine::StartRoutine(this, PlayAnnouncement(this));
}

void UINewSystem::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  Title = nullptr;
  Des = nullptr;
}

// ------------------------------------------------------------ tiered offer

void UIGradientRewards::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The title is the name of the id in the record, so the panel needs its record by the time it is
  // initialised.
  if (txtTitle) txtTitle->set_text(std::string(IdName(Data()->GradientPanelID)));
}

void UIGradientRewards::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  txtTitle = nullptr;
  btnClose = nullptr;
}

// --------------------------------------------------------------- templates

void RegisterStandInPanels() {
  RegisterOnce<UIBattleScene>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UIBattleScene").Stretch().Image().Color({0.18f, 0.3f, 0.2f, 1});
    auto* panel = root.Add<UIBattleScene>();
    root.Child("Level", [&](UINode& t) {
          // Anchored to the middle of the top edge, 200 units down. The text starts empty because
          // OnInit writes the level number.
          t.Anchor(0.5f, 1).At(0, -200).Size(900, 140).Text("", 80).TextColor(engine::Color::White()).Bind(panel->txtLevel);
        })
        .Child("Back", [&](UINode& b) {
          b.Anchor(0.5f, 0).At(0, 220);
          CloseButton(b, panel, panel->btnBack, UtilExtension::AsLocalization("返回"));
        });
    return root.go();
  });

  // The two draw screens are only a dimmed backdrop, but while either exists NoSplashOrDrawScreen
  // is false, which holds back announcements and the rate prompt.
  RegisterOnce<UIShopDraw>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UIShopDraw").Stretch().Image().Color({0, 0, 0, 0.7f});
    root.Add<UIShopDraw>();
    return root.go();
  });
  RegisterOnce<UIShopSingleDraw>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UIShopSingleDraw").Stretch().Image().Color({0, 0, 0, 0.7f});
    root.Add<UIShopSingleDraw>();
    return root.go();
  });

  RegisterOnce<UINavigationBar>([](engine::GameObject* parent) -> engine::GameObject* {
    // Only the bar at the bottom takes the pointer; the rest shows the screen below.
    auto root = Build(parent, "UINavigationBar").Stretch();
    root.Add<UINavigationBar>();
    root.Child("Bar", [](UINode& bar) {
      // The anchors span the bottom edge and the pivot sits on it, so the bar grows upwards from
      // the bottom of the screen.
      bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
      // With the anchors stretched sideways, a width of 0 means no extra beyond the full width;
      // 200 is the real height.
      bar.rect()->set_sizeDelta({0, 200});
      bar.Image().Color({0.12f, 0.1f, 0.16f, 0.95f}).Group(1);
      struct Tab {
        const char* object;
        std::string label;
      };
      // The order here is the order on screen, from left to right. The object names are what a
      // scene search by name finds, so renaming one breaks an announcement that targets it.
      const Tab tabs[] = {{"NavShop", UtilExtension::AsLocalization("商店")},
                          {"NavEquip", UtilExtension::AsLocalization("装备")},
                          {"NavHome", UtilExtension::AsLocalization("主页")},
                          {"NavTalent", UtilExtension::AsLocalization("天赋")},
                          {"NavChests", UtilExtension::AsLocalization("宝箱")}};
      // Five equal tabs across the bar.
      for (int i = 0; i < 5; ++i) {
        const Tab& tab = tabs[i];
        bar.Child(tab.object, [&](UINode& t) {
          // Tab i covers the fifth from i/5 to (i+1)/5: for i = 2 that is 0.4 to 0.6, the middle.
          // Dividing by 5.0f matters, as whole-number division would give 0 for every left edge.
          t.Anchors({i / 5.0f, 0}, {(i + 1) / 5.0f, 1}).At(0, 0);
          // No extra size, so the tab fills exactly the space between its anchors.
          t.rect()->set_sizeDelta({0, 0});
          t.Child("Label", [&](UINode& l) {
            l.Stretch().Text(tab.label, 44).NoRaycast().TextColor({0.92f, 0.88f, 0.78f, 1});
          });
        });
      }
    });
    return root.go();
  });

  RegisterOnce<UIHome>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UIHome").Stretch().Image().Color({0.25f, 0.42f, 0.62f, 1});
    root.Add<UIHome>();
    root.Child("Title", [](UINode& t) {
      t.Anchor(0.5f, 0.5f).At(0, 200).Size(900, 160).Text(UtilExtension::AsLocalization("主页"), 96)
          .TextColor(engine::Color::White());
    });
    return root.go();
  });

  RegisterOnce<UINewSystem>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UINewSystem").Stretch().Image().Color({0, 0, 0, 0.75f});
    auto* panel = root.Add<UINewSystem>();
    root.Child("Title", [&](UINode& t) {
          t.At(0, 300).Size(900, 140).Text(UtilExtension::AsLocalization("新系统开启"), 80)
              .TextColor({1, 0.85f, 0.3f, 1}).Bind(panel->Title);
        })
        .Child("Des", [&](UINode& t) {
          // Left empty here; OnOpen fills it from the record.
          t.At(0, 0).Size(900, 120).Text("", 60).TextColor(engine::Color::White()).Bind(panel->Des);
        });
    return root.go();
  });

  RegisterOnce<UIGradientRewards>([](engine::GameObject* parent) -> engine::GameObject* {
    auto root = Build(parent, "UIGradientRewards").Stretch();
    auto* panel = root.Add<UIGradientRewards>();
    root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.8f}); })
        .Child("Bg", [&](UINode& n) {
          // The sheet is 900 high, reaching 450 either way from its centre. The title at 330 with
          // a height of 120 ends at 390, and the 130-high button at -330 ends at -395, so both
          // stay inside.
          n.Size(900, 900).Image().Color(kParchment)
              .Child("Title", [&](UINode& t) {
                t.At(0, 330).Size(800, 120).Text("", 64).TextColor(kInk).Bind(panel->txtTitle);
              })
              .Child("Close", [&](UINode& b) {
                b.At(0, -330);
                CloseButton(b, panel, panel->btnClose, UtilExtension::AsLocalization("关闭"));
              });
        });
    return root.go();
  });
}

}  // namespace Ostrel
