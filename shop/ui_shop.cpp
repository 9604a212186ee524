/*
 * Builds the shop screen from the kPages table: one top button and one page for each entry, paired
 * by nothing but their shared index. BuildTemplate creates the nodes and collects the pages,
 * OnInit then collects the buttons and wires each to TopButtonEvent with its index, and OnShow
 * presses the first. From there a press runs TopButtonEvent, which lights one button and leaves
 * one page active.
 */
#include "shop/ui_shop.h"

#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_builder.h"
#include "screens/hero/hero_shell.h"

namespace Ostrel {

namespace {

constexpr engine::Color kTabIdle{0.16f, 0.19f, 0.33f, 1};
constexpr engine::Color kTabText{0.62f, 0.66f, 0.78f, 1};

struct Page {
  std::string_view labelKey, noteKey;
};
// The order here is the page index used everywhere below; a new entry gets both its button and its
// page from the two loops in BuildTemplate.
constexpr Page kPages[] = {{LocKey("装备宝箱"), LocKey("装备宝箱即将开放")}, {LocKey("充值"), LocKey("充值即将开放")}};

}  // namespace

void TopButton::Enable(bool value) {
  enable_ = value;
  if (TopBG) TopBG->SetActive(value);
  if (ButtonText) ButtonText->set_color(value ? engine::Color::White() : kTabText);
}

void TopButton::AddClickEvent(std::function<void()> action) {
  if (_selfBt && action) _selfBt->onClick().AddListener(std::move(action));
}

void TopButton::Invoke() {
  if (_selfBt) _selfBt->onClick().Invoke();
}

engine::GameObject* UIShop::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(HeroShell::kScreen);
  auto* panel = root.Add<UIShop>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -260)
        .Size(900, 140)
        .LocText(LocKey("商店"), 88)
        .BestFit(40, 88)
        .Bold()
        .TextColor(HeroShell::kGold);
  });
  root.Child("TopNavigationBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -420)
        .Size(760, 120)
        .HLayout(24, engine::ui::TextAnchor::MiddleCenter)
        .KeepChildSizes()
        .Bind(panel->TopNavigationBar);
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
      bar.Child("TopButton" + std::to_string(i), [&](UINode& b) {
        auto* tab = b.Add<TopButton>();
        b.Size(360, 110)
            .Image()
            .Color(kTabIdle)
            .Button()
            .Bind(tab->BottomBg)
            .Bind(tab->_selfBt)
            .Child("TopBG",
                   [&](UINode& n) {
                     n.Stretch(6, 6, 6, 6).Image().Color({0.9f, 0.55f, 0.15f, 1}).NoRaycast().Bind(tab->TopBG);
                   })
            .Child("ButtonText", [&](UINode& t) {
              t.Stretch(12, 8, 12, 8)
                  .LocText(kPages[i].labelKey, 46)
                  .BestFit(24, 46)
                  .Bold()
                  .TextColor(kTabText)
                  .NoRaycast()
                  .Bind(tab->ButtonText);
            });
      });
    }
  });
  root.Child("Content", [&](UINode& content) {
    content.Anchors({0, 0}, {1, 1}).At(0, 0).Bind(panel->Content);
    // With the anchors at the parent's corners, a zero size delta makes Content exactly as large
    // as its parent.
    content.rect()->set_sizeDelta({0, 0});
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
      content.Child("Page" + std::to_string(i), [&](UINode& page) {
        page.Stretch().Child("Note", [&](UINode& t) {
          t.Anchor(0.5f, 0.5f)
              .At(0, 0)
              .Size(860, 200)
              .LocText(kPages[i].noteKey, 44)
              .BestFit(24, 44)
              .TextColor(HeroShell::kMuted)
              .NoRaycast();
        });
        // Pushed in kPages order, so page i belongs to the button named TopButton i.
        panel->topButtonPanelMap.push_back(page.go());
      });
    }
  });
  return root.go();
}

void UIShop::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  topButtonList.clear();
  if (!TopNavigationBar) return;
  int i = 0;
  for (engine::GameObject* child : TopNavigationBar->gameObject()->children()) {
    auto* tab = child->GetComponent<TopButton>();
    if (!tab) continue;
    // The index counts only children that carry a TopButton, so it equals the tab's place in
    // topButtonList even if other nodes join the bar.
    topButtonList.push_back(tab);
    // The index is captured by value; by reference, every tab would see the changing loop
    // variable.
    tab->AddClickEvent([this, i] { TopButtonEvent(i); });
    ++i;
  }
}

void UIShop::OnShow() {
  UIBaseOf::OnShow();
  // Every show starts on the first page.
  if (!topButtonList.empty()) topButtonList[0]->Invoke();
}

void UIShop::TopButtonEvent(int i) {
  selected_ = i;
  for (std::size_t k = 0; k < topButtonPanelMap.size(); ++k) {
    // An index with no page matches nothing, so it turns every page off while selected_ still
    // keeps it.
    const bool on = static_cast<int>(k) == i;
    if (k < topButtonList.size()) topButtonList[k]->Enable(on);
    if (topButtonPanelMap[k]) topButtonPanelMap[k]->SetActive(on);
  }
}

// Both lists hold raw pointers into the node tree, so they are emptied together with the bound
// fields.
void UIShop::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  topButtonList.clear();
  topButtonPanelMap.clear();
  TopNavigationBar = nullptr;
  Content = nullptr;
}

}  // namespace Ostrel
