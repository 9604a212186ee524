/*
 * Drives three small forge views that work on widgets wired elsewhere or built here. A slot reads
 * as free from the state of its item and placeholder together, a craft button changes its sprite
 * and its response to taps in one call, and description lines are made on demand and then kept.
 * The caller owns the list of lines and must pass the same one to each fill, since that list is
 * what makes reuse possible.
 */
#include "screens/hero/forge/ui_forge_widgets.h"

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/ui/graphic.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"

namespace Ostrel {

bool NeedItem::IsFree() const {
  // An unbound item counts as hidden, but an unbound placeholder makes the slot read as taken.
  const bool itemHidden = !Item || !Item->gameObject()->activeSelf();
  return itemHidden && CombineItem && CombineItem->IsEnableFullMask();
}

void QuickCraftButton::EnableButton(bool enable) {
  if (Image) {
    // A null sprite for the wanted state keeps the present look, while the button still changes
    // state below.
    if (const engine::gfx::Sprite* look = imgBgs[enable ? 1 : 0]) Image->set_sprite(look);
  }
  if (Button) Button->set_interactable(enable);
}

void QuickCraftButton::AddClickEvent(std::function<void()> action) {
  if (Button && action) Button->onClick().AddListener(std::move(action));
}

void QuickCraftButton::OnDestroy() {
  if (Button) Button->onClick().RemoveAllListeners();
}

EquipDesBar* EquipDesBar::Build(engine::GameObject* parent, std::string name, float width) {
  auto node = Ostrel::Build(parent, std::move(name)).Size(width, kHeight);
  auto* bar = node.Add<EquipDesBar>();
  node.Child("LeftText", [&](UINode& t) {
    t.Anchors({0, 0}, {0.62f, 1}).Pivot(0, 0.5f).At(0, 0);
    // With the pivot on the left edge, the 10 units come off the right side: at width 500 the left
    // text gets 310 - 10 = 300 and the right one 190.
    t.rect()->set_sizeDelta({-10, 0});
    t.Text("", 34, engine::ui::TextAnchor::MiddleLeft).BestFit(16, 34).TextColor(Palette::kText).NoRaycast();
    t.Bind(bar->LeftText);
  });
  node.Child("RightText", [&](UINode& t) {
    t.Anchors({0.62f, 0}, {1, 1}).Pivot(1, 0.5f).At(0, 0);
    t.rect()->set_sizeDelta({0, 0});
    t.Text("", 34, engine::ui::TextAnchor::MiddleRight).BestFit(16, 34).Bold().TextColor(Palette::kGold).NoRaycast();
    t.Bind(bar->RightText);
  });
  return bar;
}

void EquipDesBar::Fill(engine::GameObject* parent, std::vector<EquipDesBar*>& lines,
                       const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view prefix,
                       float width) {
  if (!parent) return;
  while (lines.size() < pairs.size())
    lines.push_back(Build(parent, std::string(prefix) + std::to_string(lines.size()), width));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EquipDesBar* line = lines[i];
    if (!line) continue;
    const bool shown = i < pairs.size();
    line->gameObject()->SetActive(shown);
    if (!shown) continue;
    if (line->LeftText) line->LeftText->set_text(pairs[i].first);
    if (line->RightText) line->RightText->set_text(pairs[i].second);
  }
}

}  // namespace Ostrel
