/*
 * Shows the heroes as a row of cards and, below it, the selected hero's stats, skills, and
 * blessing slots or unlock panel. A card that becomes selected sends RoleRoleCardFocus; UIRole
 * finds it in cards, and FocusItem deselects the previous card, moves CurCard, CurTravel and
 * selectCardIndex together, redraws and slides the row. RefreshUI redraws the page from CurTravel,
 * so that must be set first. The order of cards has to follow the hero table, because one index
 * serves both. OnInit and OnClose pair up: navigation bar, resource bar, equipment screen, tweens
 * and listeners.
 */
#include "screens/hero/role/ui_role.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/hud/ui_player_item.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_args.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/iap_manager.h"
#include "core/tips/tips_manager.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_resource_bar.h"
#include "data/skills/skill_data.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/hero/role/ui_role_blessing.h"
#include "screens/hero/role/ui_role_reset.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "screens/hero/role/ui_role_skill_preview.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::kRedPoint;
using ScreenHelpers::Show;
using ScreenHelpers::Tip;
using namespace Palette;

// The rarity looks: rare, epic, legendary, mythic.
constexpr std::array<engine::Color, 4> kRoleRareColors = {
    engine::Color{0.25f, 0.5f, 0.9f, 1}, engine::Color{0.62f, 0.3f, 0.85f, 1}, engine::Color{0.92f, 0.55f, 0.15f, 1},
    engine::Color{0.88f, 0.24f, 0.24f, 1}};
constexpr float kCardSpacing = 20;
// The row centres the focused card: it stands second from the left edge.
constexpr float kRowPadding = (1080 - UIRoleCard::kWidth) / 2 - (UIRoleCard::kWidth + kCardSpacing);
// Units per second, because FocusItem makes its tween speed based: a slide twice as far takes
// twice as long.
constexpr float kFocusSpeed = 1000;
// The two page tabs stand this far left and right of the middle, and the slider under them moves
// between the same two positions.
constexpr float kSliderX = 105;

// The star tints by tier, over their sprites: empty, first, second.
constexpr std::array<engine::Color, 3> kStarTints = {
    engine::Color{0.35f, 0.37f, 0.45f, 1}, engine::Color{0.98f, 0.8f, 0.3f, 1}, engine::Color{1, 0.4f, 0.75f, 1}};

// The tier indexes the sprite and tint tables without a check, so it has to be 0, 1 or 2, as
// StarTiers returns it.
void SetStar(engine::ui::Image* star, int tier) {
  if (!star) return;
  HeroSprites::Set(star, UIRoleCard::kStarSprites[static_cast<std::size_t>(tier)]);
  star->set_color(kStarTints[static_cast<std::size_t>(tier)]);
}

// Scales the colour and keeps its alpha, so a darker shade stays as opaque as its base.
engine::Color Dim(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Turns a rarity of 1 to 4 into an index of 0 to 3 for the colour arrays. Other values are pulled
// to the nearest end, so 0 gives 0 and 7 gives 3; no hero counts as rarity 1.
std::size_t RareIndex(const TravelerData* hero) {
  const int rare = hero ? hero->Rare : 1;
  return static_cast<std::size_t>(std::clamp(rare, 1, 4) - 1);
}

// Builds five stars and binds them into the caller's array. The width is five stars and four gaps
// of 6: at size 30 that is 150 + 24 = 174. The container pointer is optional, for callers that
// need the row itself.
void StarRow(UINode& parent, const char* name, float size, std::array<engine::ui::Image*, 5>& stars,
             engine::RectTransform** container = nullptr) {
  parent.Child(name, [&](UINode& row) {
    row.Size(5 * size + 24, size).HLayout(6).KeepChildSizes();
    if (container) row.Bind(*container);
    for (std::size_t i = 0; i < stars.size(); ++i)
      row.Child("Star" + std::to_string(i + 1), [&, i](UINode& s) {
        s.Size(size, size).Image(UIRoleCard::kStarSprites[0]).NoRaycast().Bind(stars[i]);
      });
  });
}

// Returns the address of the table's own entry, not a copy, or null for an index outside the
// table. The cards hold the same addresses, so pointers to heroes can be compared.
TravelerData* TableRow(int i) {
  DataManager* data = GameEntry::Data();
  if (!data || i < 0 || i >= static_cast<int>(data->GetAllTravelerData().size())) return nullptr;
  return &data->GetAllTravelerData()[static_cast<std::size_t>(i)];
}

}  // namespace

// Spreads a star count over five places. Up to 5, that many places get tier 1; above 5, the count
// less 5 gets tier 2 and the rest stay empty. So 3 gives 1,1,1,0,0 and 7 gives 2,2,0,0,0; 10 or
// more gives five of tier 2, and 0 or less gives none.
std::array<int, 5> StarTiers(int n) {
  std::array<int, 5> tiers{};
  if (n <= 0) return tiers;
  const int tier = n > 5 ? 2 : 1;
  const int lit = std::min(n > 5 ? n - 5 : n, 5);
  for (int i = 0; i < lit; ++i) tiers[static_cast<std::size_t>(i)] = tier;
  return tiers;
}

// ------------------------------------------------------------ a card

engine::GameObject* UIRoleCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* card = root.Add<UIRoleCard>();
  card->bgSprites = {kCellPlate, engine::Color{0.95f, 0.8f, 0.4f, 1}};
  // Built at the unselected size, the one ApplyState and DeselectAnimation go back to.
  root.Child("Bg", [&](UINode& b) { b.Size(card->prevBgSd.x, card->prevBgSd.y).Image().NoRaycast().Bind(card->Bg); });
  root.Child("Body", [&](UINode& body) {
    body.At(0, 20).Size(200, 270);
    body.Child("Container", [&](UINode& c) {
      c.Size(200, 270).Button().Color(kRoleRareColors[0]).Bind(card->Container);
      c.Child("RoleIcon", [&](UINode& i) { i.Stretch(10, 80, 10, 10).Image().NoRaycast().Bind(card->RoleIcon); });
      c.Child("InfoPlate", [](UINode& p) {
        p.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Image().Color({0.05f, 0.06f, 0.12f, 0.85f}).NoRaycast();
        p.rect()->set_sizeDelta({0, 80});
      });
      c.Child("LevelText", [&](UINode& t) {
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 38)
            .Size(190, 40)
            .Text("", 30)
            .BestFit(16, 30)
            .Bold()
            .NoRaycast()
            .TextColor(kText)
            .Bind(card->LevelText);
      });
      c.Child("Stars", [&](UINode& s) {
        s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(190, 32);
        StarRow(s, "LevelContainer", 30, card->stars, &card->LevelContainer);
      });
      c.Child("RedPoint", [&](UINode& n) {
        n.Anchor(1, 1).At(-8, -8).Size(30, 30).Image().Color(kRedPoint).NoRaycast().Bind(card->RedPoint);
        n.Active(false);
      });
    });
  });
  root.Child("InteractButton", [&](UINode& ib) {
    // Scale 0 hides the button until the card is selected; SelectAnimation scales it up to 1.
    ib.At(0, -175).Size(200, 64).Scale(0).Bind(card->InteractButton);
    ib.Child("btnUp", [&](UINode& b) {
      b.Stretch().Button(card->btSprites[0]).Bind(card->btnUp).OnClick([card] { card->OnSetClick(); });
      b.Child("ButtonText", [&](UINode& l) {
        l.Stretch(6, 2, 6, 2).Text("", 32).BestFit(16, 32).Bold().NoRaycast().Bind(card->ButtonText);
      });
    });
  });
  // A tap selects the card.
  if (card->Container)
    card->Container->onClick().AddListener([card] {
      if (!card->isSelect) card->ToEnable(true);
    });
  return root.go();
}

// A null hero is stored but leaves the old drawing in place. The set button shows for an owned
// hero alone, so its caption is brought up to date just for those.
void UIRoleCard::SetData(TravelerData* data) {
  travelerData = data;
  if (!data) return;
  if (Container) Container->targetGraphic()->set_color(kRoleRareColors[RareIndex(data)]);
  HeroSprites::Set(RoleIcon, data->RectangleIcon);
  Show(btnUp, data->HasGet());
  if (data->HasGet()) InitButton();
  SetStarCount(data->StarCount());
  SetLevel(data->Level());
}

// Called once the hero has been unlocked, to bring in the set button without redrawing the whole
// card.
void UIRoleCard::DoUnlock() {
  Show(btnUp, travelerData && travelerData->HasGet());
  InitButton();
}

// The button offers the opposite of the present state: take the hero off while it is in use,
// otherwise send it in. Sprite and caption follow the same flag.
void UIRoleCard::InitButton() {
  const bool using_ = travelerData && travelerData->IsUsing();
  if (btnUp)
    HeroSprites::Set(static_cast<engine::ui::Image*>(btnUp->targetGraphic()), btSprites[using_ ? 1 : 0],
                     AtlasType::UIPanelAtlas);
  if (ButtonText) ButtonText->set_text(UtilExtension::AsLocalization(using_ ? LocKey("卸下") : LocKey("登场")));
}

void UIRoleCard::SetStarCount(int n) {
  const std::array<int, 5> tiers = StarTiers(n);
  for (std::size_t i = 0; i < stars.size(); ++i) SetStar(stars[i], tiers[i]);
}

void UIRoleCard::SetLevel(int level) {
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + " " + std::to_string(level));
}

// Toggles the hero's use and redraws this card's button. The card of a hero that was in use before
// is not touched here; its caption is renewed when it is selected next.
void UIRoleCard::OnSetClick() {
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player || !travelerData || !travelerData->HasGet()) return;
  if (travelerData->IsUsing()) player->UnloadTraveler();
  else player->SetTraveler(travelerData);
  InitButton();
}

// Sets the flag and starts the matching animation. It does not deselect the other cards; that
// follows from the focus event a selected card sends.
void UIRoleCard::ToEnable(bool enable) {
  isSelect = enable;
  if (enable) SelectAnimation();
  else DeselectAnimation();
}

// The argument is stored as a UIRoleCard pointer, and UIRole::DoEvent has to read it back as that
// same type.
void UIRoleCard::NeedFocus() { EventManager::Send(EventID::RoleRoleCardFocus, MakeEventArgs(this)); }

// Jumps to the end state of the select or deselect animation. Running tweens are dropped first, or
// they would go on writing over the values set here. Sends no focus event.
void UIRoleCard::ApplyState() {
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) {
    Bg->set_color(bgSprites[isSelect ? 1 : 0]);
    Bg->rectTransform()->set_anchoredPosition({0, isSelect ? nextBgY : 0});
    Bg->rectTransform()->set_sizeDelta(isSelect ? nextBgSd : prevBgSd);
  }
  if (InteractButton) InteractButton->set_localScale(engine::Vec3::One() * (isSelect ? 1.0f : 0.0f));
  if (Container) Container->transform()->set_anchoredPosition({0, isSelect ? nextContainerY : 0});
}

void UIRoleCard::SelectAnimation() {
  // Another card may have changed which hero is in use since this caption was written, so it is
  // renewed before the button appears.
  InitButton();
  // Stops a deselect animation that is still running; both animations move the same parts.
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) {
    engine::RectTransform* bg = Bg->rectTransform();
    TweenCacheHelper::AsObjectCache(engine::DOSizeDelta(bg, nextBgSd, animationTime), this);
    TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(bg, nextBgY, animationTime), this);
    Bg->set_color(bgSprites[1]);
  }
  if (InteractButton) TweenCacheHelper::AsObjectCache(engine::DOScale(InteractButton, 1, animationTime), this);
  if (Container)
    TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(Container->transform(), nextContainerY, animationTime), this);
  NeedFocus();
}

// The reverse of SelectAnimation, but without a focus request: FocusItem deselects the previous
// card this way, and a request from that card would pull the row back to it.
void UIRoleCard::DeselectAnimation() {
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) {
    engine::RectTransform* bg = Bg->rectTransform();
    TweenCacheHelper::AsObjectCache(engine::DOSizeDelta(bg, prevBgSd, animationTime), this);
    TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(bg, 0, animationTime), this);
    Bg->set_color(bgSprites[0]);
  }
  if (InteractButton) TweenCacheHelper::AsObjectCache(engine::DOScale(InteractButton, 0, animationTime), this);
  if (Container) TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(Container->transform(), 0, animationTime), this);
}

// ------------------------------------------------------------ a skill line

UIRoleSkillItem* UIRoleSkillItem::Make(UINode& parent, std::string name) {
  UIRoleSkillItem* item = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Size(200, 210);
    item = n.Add<UIRoleSkillItem>();
    n.Child("Icon", [&](UINode& i) {
      i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(160, 160).Button().Bind(item->Icon);
      i.OnClick([item] { item->OnClick(); });
      i.Child("LockIcon", [&](UINode& l) {
        // A dark veil over the icon with the lock as its child, so showing or hiding the veil
        // takes the lock along.
        l.Stretch().Image().Color({0, 0, 0, 0.25f}).NoRaycast().Bind(item->LockIcon);
        l.Child("Lock",
                [](UINode& k) { k.Anchor(1, 0).Pivot(1, 0).At(-6, 6).Size(48, 40).Image().Color(kMuted).NoRaycast(); });
      });
    });
    n.Child("LevelPanel", [&](UINode& p) {
      p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(200, 40).Bind(item->LevelPanel);
      StarRow(p, "Stars", 32, item->imgStar);
    });
  });
  return item;
}

void UIRoleSkillItem::SetData(TravelerData* data, int line) {
  travelerData = data;
  index = line;
  if (!data) return;
  if (line >= 0 && line < static_cast<int>(data->SkillIcon.size()))
    HeroSprites::Set(Icon, data->SkillIcon[static_cast<std::size_t>(line)]);
  const bool owned = data->HasGet();
  // The first line opens with ownership, the second and third with the hero's own group flags. The
  // icon's grey and the lock both follow this one result.
  open_ = (line == 0 && owned) || (line == 1 && data->IsUnlockGroup2()) || (line == 2 && data->IsUnlockGroup3());
  if (Icon) {
    if (open_) UtilExtension::Reset(Icon);
    else UtilExtension::SetGray(Icon);
  }
  Show(LockIcon, !open_);
  // Hides the five stars first, so none is left from a hero whose line showed more of them.
  for (engine::ui::Image* star : imgStar) Show(star, false);
  // The stars name the star level of the line's next skill.
  const int stars = data->StarCount();
  int shown = 0;
  int tier = 1;
  // Picks how many stars show and in which tier, in the scheme of StarTiers. On the second line a
  // hero with 3 stars sees four of tier 1, star level 4; with 4 stars it sees two of tier 2, star
  // level 7. The third line shows star level 8 until the hero has 8 stars, then 10. The first line
  // shows none for a hero not owned.
  switch (line) {
    case 0:
      if (owned) shown = stars <= 1 ? 2 : 5;
      break;
    case 1:
      shown = stars < 4 ? 4 : 2;
      tier = stars < 4 ? 1 : 2;
      break;
    case 2:
      shown = stars < 8 ? 3 : 5;
      tier = 2;
      break;
    default: break;
  }
  for (int i = 0; i < shown; ++i) {
    engine::ui::Image* star = imgStar[static_cast<std::size_t>(i)];
    Show(star, true);
    SetStar(star, tier);
  }
}

// Opens the preview for a locked line as well; the pop-up gets the hero and the line's number.
void UIRoleSkillItem::OnClick() {
  if (!travelerData) return;
  auto record = std::make_shared<UIRoleSkillPreviewData>();
  record->TravelerData = travelerData;
  record->SkillIndex = index;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleSkillPreview>(UILevel::PopUI, std::move(record));
}

// ------------------------------------------------------------ a stat row

UIRoleAtbBar* UIRoleAtbBar::Make(UINode& parent, std::string name, std::string_view key) {
  UIRoleAtbBar* bar = nullptr;
  parent.Child(std::move(name), [&](UINode& n) {
    n.Size(500, 52);
    bar = n.Add<UIRoleAtbBar>();
    // Built before the icon and the texts, so it lies behind them.
    n.Child("ValueContainer",
            [&](UINode& c) { c.Stretch().Image().Color(kCardInner).NoRaycast().Bind(bar->ValueContainer); });
    n.Child("Icon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(44, 44).Button().Color(kGold).Bind(bar->Icon);
      i.OnClick([bar] { bar->ShowTip(); });
    });
    n.Child("AtbText", [&](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(64, 0)
          .Size(220, 50)
          .LocText(key, 30, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(16, 30)
          .NoRaycast()
          .Bind(bar->AtbText);
    });
    n.Child("ValueText", [&](UINode& t) {
      t.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-14, 0)
          .Size(200, 50)
          .Text("", 32, engine::ui::TextAnchor::MiddleRight)
          .BestFit(16, 32)
          .Bold()
          .NoRaycast()
          .TextColor(kText)
          .Bind(bar->ValueText);
    });
  });
  return bar;
}

void UIRoleAtbBar::ShowTip() {
  if (!Icon) return;
  engine::RectTransform* icon = Icon->transform();
  const engine::Vec3 at = icon->position();
  UIDesTipBubbleData data;
  data.Name = "Test";
  data.Des = "Test";
  UIDesTipBubble::ToShowByWorldPosition(at.x, at.y, icon, std::move(data));
}

// ------------------------------------------------------------ the screen

engine::GameObject* UIRole::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIRole>();
  // Derives the page's shades from the one rarity colour, so a change to the base colour carries
  // through. The first colour, 0.25, 0.5, 0.9, becomes 0.07, 0.14, 0.252 for the page background.
  // The two text colours are the same for the four rarities.
  for (std::size_t i = 0; i < 4; ++i) {
    const engine::Color c = kRoleRareColors[i];
    panel->spBgs[i] = Dim(c, 0.28f);
    panel->spRares[i] = Dim(c, 0.8f);
    panel->spTitle[i] = Dim(c, 0.45f);
    panel->spSkillBg[i] = Dim(c, 0.35f);
    panel->spAttribute[i] = c;
    panel->spName[i] = Dim(c, 0.6f);
    panel->spValueBg[i] = Dim(c, 0.2f);
    panel->attributeColor[i] = {0.75f, 0.78f, 0.88f, 1};
    panel->desColor[i] = {0.85f, 0.87f, 0.95f, 1};
  }

  // The card row.
  root.Child("RoleScrollView", [&](UINode& sv) {
    sv.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -190);
    sv.rect()->set_sizeDelta({0, 440});
    sv.Image().Color({0, 0, 0, 0.15f}).NoRaycast().Bind(panel->RoleScrollView);
    // Clips the cards that slide past the strip's edges.
    sv.Add<engine::ui::RectMask2D>();
    sv.Child("Content", [&](UINode& c) {
      // The pivot is on the left edge, so an x of 0 puts the row's start at the strip's left edge
      // and negative values bring later cards into view.
      c.Anchors({0, 0}, {0, 1}).Pivot(0, 0.5f).At(0, 0).HLayout(kCardSpacing, engine::ui::TextAnchor::MiddleLeft);
      c.KeepChildSizes().Bind(panel->RoleContent).Bind(panel->RoleLayout);
      // The same padding at both ends; InitCardItems counts it twice when it works out the row's
      // width.
      panel->RoleLayout->set_padding({static_cast<int>(kRowPadding), static_cast<int>(kRowPadding), 0, 0});
    });
  });
  root.Child("LeftArrow", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 0.5f).At(8, -410).Size(80, 140).Button().Color({0.2f, 0.24f, 0.4f, 0.9f});
    b.Bind(panel->LeftArrow).OnClick([panel] { panel->ArrowClick(true); });
    b.Child("Label", [](UINode& l) { l.Stretch().Text("<", 64).Bold().NoRaycast().TextColor(kGold); });
  });
  root.Child("RightArrow", [&](UINode& b) {
    b.Anchor(1, 1).Pivot(1, 0.5f).At(-8, -410).Size(80, 140).Button().Color({0.2f, 0.24f, 0.4f, 0.9f});
    b.Bind(panel->RightArrow).OnClick([panel] { panel->ArrowClick(false); });
    b.Child("Label", [](UINode& l) { l.Stretch().Text(">", 64).Bold().NoRaycast().TextColor(kGold); });
  });

  // The shown hero.
  root.Child("Bg", [&](UINode& bg) {
    bg.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -640);
    bg.rect()->set_sizeDelta({-40, 500});
    bg.Image().NoRaycast().Bind(panel->Bg);
    bg.Child("UIPlayerItem", [&](UINode& n) {
      n.Anchor(0, 0).At(260, 210).Size(300, 300);
      panel->PlayerItem = UIPlayerItem::BuildWidget(n);
    });
    bg.Child("RoleNameContainer", [&](UINode& n) {
      n.Anchor(0, 1).Pivot(0, 1).At(16, -14).Size(420, 70).Image().NoRaycast().Bind(panel->RoleNameContainer);
      n.Child("RoleName", [&](UINode& t) {
        t.Stretch(14, 0, 14, 0)
            .Text("", 42, engine::ui::TextAnchor::MiddleLeft)
            .BestFit(20, 42)
            .Bold()
            .NoRaycast()
            .TextColor(kText)
            .Bind(panel->RoleName);
      });
    });
    bg.Child("RoleRareBar", [&](UINode& n) {
      n.Anchor(0, 1).Pivot(0, 1).At(16, -92).Size(150, 50).Image().NoRaycast().Bind(panel->RoleRareBar);
      n.Child("RareText", [&](UINode& t) {
        t.Stretch(6, 0, 6, 0).Text("", 32).BestFit(16, 32).Bold().NoRaycast().Bind(panel->RareText);
      });
    });
    bg.Child("StarHolder", [&](UINode& h) {
      h.Anchor(0, 1).Pivot(0, 1).At(180, -96).Size(250, 44);
      StarRow(h, "Stars", 42, panel->imgStar);
    });
    bg.Child("ResetButton", [&](UINode& b) {
      b.Anchor(0, 0).Pivot(0, 0).At(16, 16).Size(170, 76).Button().Color(kClose).Bind(panel->ResetButton);
      b.OnClick([panel] { panel->OnResetClick(); });
      ButtonCaption(b, LocKey("重置"), 34);
    });
    // The two pages on the right.
    bg.Child("TopButtonContainer", [&](UINode& top) {
      top.Anchor(1, 1).Pivot(1, 1).At(-16, -14).Size(500, 80).Image().NoRaycast().Bind(panel->TopButtonContainer);
      top.Child("Slider", [&](UINode& s) {
        // Starts under the stats tab, which matches the page 0 that OnInit selects.
        s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-kSliderX, 0).Size(200, 8).Image().NoRaycast().Bind(panel->Slider);
      });
      top.Child("StatsButton", [&](UINode& b) {
        // Nearly clear, so the bar behind shows through while the button keeps a graphic that can
        // be hit.
        b.At(-kSliderX, 4).Size(200, 70).Button().Color({1, 1, 1, 0.01f}).Bind(panel->StatsButton);
        b.Child("Label", [&](UINode& l) {
          l.Stretch().LocText(LocKey("属性"), 36).BestFit(18, 36).Bold().NoRaycast().Bind(panel->StatsButtonText);
        });
      });
      top.Child("GrowthButton", [&](UINode& b) {
        b.At(kSliderX, 4).Size(200, 70).Button().Color({1, 1, 1, 0.01f}).Bind(panel->GrowthButton);
        b.Child("Label", [&](UINode& l) {
          l.Stretch().LocText(LocKey("成长"), 36).BestFit(18, 36).Bold().NoRaycast().Bind(panel->GrowthButtonText);
        });
      });
    });
    bg.Child("StatsScrollView", [&](UINode& v) {
      // Seven rows of 52 with six gaps of 4, 388 high. The growth page has the same place and
      // size, since ShowPage swaps the two.
      v.Anchor(1, 1).Pivot(1, 1).At(-16, -104).Size(500, 7 * 52 + 6 * 4).VLayout(4).KeepChildSizes();
      v.Bind(panel->StatsScrollView);
      // The order fixes the indices of txtValues: RefreshAttributePart writes 0 to 3, level, life,
      // attack and defence, and RefreshUI writes 4 to 6. Moving a key means moving those writes
      // too.
      static constexpr std::string_view kKeys[7] = {LocKey("等级"), LocKey("生命"), LocKey("攻击力"), LocKey("防御"),
                                                    LocKey("力量"), LocKey("体质"), LocKey("耐力")};
      for (std::size_t i = 0; i < 7; ++i) {
        UIRoleAtbBar* bar = UIRoleAtbBar::Make(v, "Atb" + std::to_string(i), kKeys[i]);
        panel->atbBars[i] = bar;
        panel->txtValues[i] = bar->ValueText;
        // Labels and plates are collected so RefreshUI can recolour them for the hero's rarity.
        panel->txtDes.push_back(bar->AtbText);
        panel->imgValueBg.push_back(bar->ValueContainer->gameObject()->GetComponent<engine::ui::Image>());
      }
    });
    bg.Child("GrowthScrollView", [&](UINode& v) {
      v.Anchor(1, 1).Pivot(1, 1).At(-16, -104).Size(500, 7 * 52 + 6 * 4).Image().Color(kCardInner).NoRaycast();
      v.Bind(panel->GrowthScrollView);
      v.Child("GrowthText", [&](UINode& t) {
        t.Stretch(20, 16, 20, 16)
            .Text("", 30, engine::ui::TextAnchor::UpperLeft)
            .BestFit(16, 30)
            .NoRaycast()
            .Bind(panel->GrowthText);
      });
      v.Active(false);
    });
  });

  // The three star-skill lines.
  root.Child("RoleSkillItems", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1150).Size(1000, 210).HLayout(100).KeepChildSizes();
    for (std::size_t i = 0; i < 3; ++i)
      panel->RoleSkillItems[i] = UIRoleSkillItem::Make(row, "RoleSkillItem" + std::to_string(i + 1));
  });

  // The blessing slots of an owned hero, or the unlock panel.
  root.Child("SlotPanel", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1375).Size(1000, 220).Bind(panel->SlotPanel);
    p.Child("BlessingTextContainer", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(220, 80).Image().NoRaycast().Bind(panel->BlessingTextContainer);
      ButtonCaption(t, LocKey("祝福"), 40);
    });
    p.Child("SlotSkillItems", [&](UINode& row) {
      row.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Size(740, 200).HLayout(60).KeepChildSizes();
      for (std::size_t i = 0; i < 3; ++i)
        panel->SlotSkillItems[i] = UIRoleBlessingItem::Make(row, "SlotSkillItem" + std::to_string(i + 1));
    });
  });
  root.Child("UnLockPanel", [&](UINode& p) {
    // Takes the same place as SlotPanel; RefreshUI shows one of the two, depending on whether the
    // hero is owned.
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1375).Size(1000, 220).Bind(panel->UnLockPanel);
    p.Child("UnLockbar", [&](UINode& bar) { bar.Stretch().Image().NoRaycast().Bind(panel->UnLockbar); });
    p.Child("btnNewSkill", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(170, 170).Button().Color(kCardInner).Bind(panel->btnNewSkill);
      b.Child("NewSkillIcon",
              [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(panel->NewSkillIcon); });
    });
    p.Child("NewSkillLabel", [](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(214, 0)
          .Size(300, 120)
          .LocText(LocKey("新技能"), 38, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(18, 38)
          .Bold()
          .NoRaycast()
          .TextColor(kGold);
    });
    // Makes the pieces and the purchase button in the same spot with the same click action.
    // RefreshUI chooses which one is seen, and OnUnlockClick decides by the hero's UnlockType, not
    // by the button pressed.
    auto unlockButton = [&](const char* name, MyButton*& field) -> UINode {
      UINode b = p.Child(name);
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(380, 140).Button("Bt_goty_green4").Bind(field);
      b.OnClick([panel] { panel->OnUnlockClick(); });
      return b;
    };
    UINode pieces = unlockButton("PiecesButton", panel->PiecesButton);
    pieces.Child("PiecesIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(100, 100).Image().NoRaycast().Bind(panel->PiecesIcon);
    });
    pieces.Child("Unlock", [](UINode& t) {
      t.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-14, -8)
          .Size(240, 64)
          .LocText(LocKey("解锁"), 40)
          .BestFit(20, 40)
          .Bold()
          .NoRaycast();
    });
    pieces.Child("PiecesCountText", [&](UINode& t) {
      t.Anchor(1, 0).Pivot(1, 0).At(-14, 8).Size(240, 56).Text("", 34).BestFit(16, 34).NoRaycast().Bind(
          panel->PiecesCountText);
    });
    UINode iap = unlockButton("IapButton", panel->IapButton);
    iap.Child("txtPrice", [&](UINode& t) {
      t.Stretch(12, 8, 12, 8).Text("", 44).BestFit(20, 44).Bold().NoRaycast().Bind(panel->txtPrice);
    });
    p.Child("EventButton", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(380, 140).Button("Bt_goty_grey4").Bind(panel->EventButton);
      ButtonCaption(b, LocKey("活动获取"), 40);
    });
    p.Active(false);
  });

  UIRoleBottomBar::Build(root, panel);
  return root.go();
}

// ---- Lifecycle

void UIRole::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  selectCardIndex = 0;
  pageIndex = 0;
  PlayerDataManager* player = GameEntry::PlayerData();
  CurTravel = player ? player->CurTraveler() : nullptr;
  // With no hero in use the first table row is shown. This comes before Init, whose RefreshUI
  // draws the page from CurTravel.
  if (!CurTravel) CurTravel = TableRow(0);
  Init();
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    if (UIResourceBar* bar = nav->ResourceBar()) bar->EnterTraveler();
}

void UIRole::Init() {
  // The equipment screen steps aside while the hero screen is up.
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIEquip>();
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  if (BottomBar) BottomBar->Init([this] { OnEnhanceTab(); }, [this] { OnBlessingTab(); });
  // The opening slide starts before the cards are made. A card selected while they are made may
  // focus the row, and FocusItem then stops the slide; in the other order the slide would drag the
  // row back to the start.
  DoInitAnimation();
  InitCardItems();
  // Needed after the cards even if one of them was focused during creation: at that moment cards
  // was still incomplete, and the right arrow is worked out from its size.
  RefreshUI();
  ShowPage(0);
  // The ids go in as stats, growth, new skill. OnClose matches them to its own button list by
  // position, so the two orders must stay the same.
  listeners_.clear();
  if (StatsButton) listeners_.push_back(StatsButton->onClick().AddListener([this] { OnStatsClick(); }));
  if (GrowthButton) listeners_.push_back(GrowthButton->onClick().AddListener([this] { OnGrowthClick(); }));
  if (btnNewSkill) listeners_.push_back(btnNewSkill->onClick().AddListener([this] { OnNewSkillClick(); }));
  if (Enhance)
    Enhance->InitEvent([this](bool reset) { RefreshResCount(reset); },
                       [this](bool reset) { RefreshPieceCount(reset); });
  if (Blessing) Blessing->Fill([this](TravelerData* hero) { OnBlessingGet(hero); });
  const RedPointManager* red = GameEntry::RedPoint();
  Show(BlessingRedPoint, red && red->IsShowTravelerNewSkillUpRedPoint());
}

// Brings back the equipment screen that Init closed, and leaves the navigation and resource bar
// states that opening entered.
void UIRole::OnClose() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIEquip>(UILevel::Common);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) {
    nav->ExitUI();
    if (UIResourceBar* bar = nav->ResourceBar()) bar->ExitTraveler();
  }
  focusTween_.Kill();
  TweenCacheHelper::ClearTypeCache<UIRole>();
  // The cards' select tweens are kept under each card, not under the screen's type, so clearing
  // the type cache does not reach them.
  for (UIRoleCard* card : cards)
    if (card) TweenCacheHelper::ClearObjectCache(card);
  UIBaseOf::OnClose();
  MyButton* wired[] = {StatsButton, GrowthButton, btnNewSkill};
  for (std::size_t i = 0; i < listeners_.size() && i < std::size(wired); ++i)
    if (wired[i]) wired[i]->onClick().RemoveListener(listeners_[i]);
  listeners_.clear();
}

void UIRole::DoInitAnimation() {
  for (engine::RectTransform* part : {UnLockPanel, SlotPanel}) {
    // A hidden panel is left alone, so it keeps its scale for when RefreshUI shows it.
    if (!part || !part->gameObject()->activeSelf()) continue;
    part->set_localScale(engine::Vec3::Zero());
    TweenCacheHelper::AsTypeCache<UIRole>(engine::DOScale(part, 1, initAnimationTime).SetEase(initAnimationEase));
  }
  if (RoleContent) {
    // The row starts 1620 to the left and slides to 0, unless a focus takes it over on the way.
    RoleContent->set_anchoredPosition({-1620, 0});
    TweenCacheHelper::AsTypeCache<UIRole>(
        engine::DOAnchorPosX(RoleContent, 0, initAnimationTime).SetEase(initAnimationEase));
  }
}

void UIRole::InitCardItems() {
  DataManager* data = GameEntry::Data();
  PoolManager* pool = GameEntry::Pool();
  if (!data || !pool || !RoleContent) return;
  auto& rows = data->GetAllTravelerData();
  // With the selection test below, card 0 starts selected either way: through this flag, or
  // because its own hero is in use. If a later hero is in use, that card's focus event makes
  // FocusItem deselect card 0.
  const bool firstFree = !rows.empty() && !rows.front().IsUsing();
  engine::Tween sequence = TweenCacheHelper::AsTypeCache<UIRole>(engine::Tweens::Sequence());
  cards.clear();
  // The row is as wide as its cards.
  const float n = static_cast<float>(rows.size());
  // Two paddings, the cards and the gaps between them. The max keeps an empty table from adding a
  // gap of -20. It is set before the loop because FocusItem limits its target by this width.
  RoleContent->set_sizeDelta(
      {2 * kRowPadding + n * UIRoleCard::kWidth + std::max(0.0f, n - 1) * kCardSpacing, RoleContent->sizeDelta().y});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* card = pool->CreateObj<UIRoleCard>(RoleContent);
    if (!card) continue;
    card->SetData(&rows[i]);
    // The card joins the list before it can be selected, since the focus handler looks it up there
    // and ignores a card it does not find.
    cards.push_back(card);
    card->isSelect = false;
    // Clears the look and the tweens a pooled card may bring from its last use, so a selected card
    // animates from the plain state.
    card->ApplyState();
    card->ToEnable((i == 0 && firstFree) || rows[i].IsUsing());
    // A card not selected snaps to its state; a selected one animates into it.
    if (!card->isSelect) card->ApplyState();
    engine::RectTransform* t = card->transform();
    t->set_localScale(engine::Vec3::Zero());
    engine::Weak<engine::RectTransform> weak(t);
    // The cards pop up one after another, 0.07 seconds apart: the first at 0.07, the third at
    // 0.21. The weak reference covers a card that is gone before its turn.
    sequence.AppendInterval(0.07f).AppendCallback([weak] {
      if (engine::RectTransform* rt = weak.Get()) engine::DOScale(rt, 1, 0.2f);
    });
  }
  // Set here as well because a selected card 0 matches selectCardIndex already, and the focus
  // handler then skips FocusItem.
  CurCard = selectCardIndex < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(selectCardIndex)]
                                                             : nullptr;
}

// Measures the first card once and keeps the width. The lowest float stands for not measured yet;
// with no cards the constant is returned and not stored, so a later call can still measure.
float UIRole::CardWidth() {
  if (cardWidth_ == std::numeric_limits<float>::lowest() && !cards.empty() && cards.front())
    cardWidth_ = cards.front()->transform()->rect().width;
  return cardWidth_ == std::numeric_limits<float>::lowest() ? UIRoleCard::kWidth : cardWidth_;
}

// Makes card t the shown one. It does not select card t itself: it runs in answer to that card's
// selection, or ArrowClick selects the card afterwards. An index outside the row changes nothing.
void UIRole::FocusItem(int t) {
  if (t < 0 || t >= static_cast<int>(cards.size())) return;
  CurCard = cards[static_cast<std::size_t>(t)];
  // The previous card is deselected while selectCardIndex still points at it.
  if (selectCardIndex != t && selectCardIndex >= 0 && selectCardIndex < static_cast<int>(cards.size()))
    if (UIRoleCard* before = cards[static_cast<std::size_t>(selectCardIndex)]) before->ToEnable(false);
  selectCardIndex = t;
  CurTravel = TableRow(t);
  RefreshUI();
  if (!RoleContent) return;
  const float spacing = RoleLayout ? RoleLayout->spacing() : kCardSpacing;
  const float width = RoleContent->rect().width;
  // The row's padding already centres card 1 at x = 0, so card t needs 1 - t steps of one card and
  // one gap. Card 3 gives two steps to the left; card 0 would give one to the right, which the
  // clamp turns into 0, so the row does not pull away from its left end.
  const float target = std::clamp((spacing + CardWidth()) * static_cast<float>(1 - t), -width, 0.0f);
  focusTween_.Kill();
  // A focus during the opening slide takes the row over from it.
  engine::DOKill(RoleContent);
  focusTween_ = engine::DOAnchorPosX(RoleContent, target, kFocusSpeed).SetSpeedBased().SetEase(engine::Ease::InOutQuad);
}

void UIRole::ArrowClick(bool isLeft) {
  const int index = selectCardIndex + (isLeft ? -1 : 1);
  if (index < 0 || index >= static_cast<int>(cards.size())) return;
  // Focusing first sets selectCardIndex, so the event from the card's selection just below finds
  // the index unchanged and does not focus a second time.
  FocusItem(index);
  if (UIRoleCard* card = cards[static_cast<std::size_t>(index)]) card->ToEnable(true);
  // The costs shown belong to the hero, so the open enhancement page is renewed for the new one.
  if (Enhance && Enhance->gameObject()->activeSelf()) {
    if (Enhance->IsLevelPage()) RefreshResCount(true);
    if (Enhance->IsStarPage()) RefreshPieceCount(true);
  }
}

// Each arrow hides at its end of the row; with no cards both are hidden, since 0 is not less than
// -1.
void UIRole::RefreshArrow() {
  Show(LeftArrow, selectCardIndex > 0);
  Show(RightArrow, selectCardIndex < static_cast<int>(cards.size()) - 1);
}

// ---- Redrawing the shown hero

void UIRole::RefreshUI() {
  RefreshArrow();
  // Enhance has to know the new hero before RefreshAttributePart and RefreshStarPart make it
  // redraw. A null hero is passed on too, and the rest of the page then stays as it was.
  if (Enhance) Enhance->TravelerData = CurTravel;
  if (!CurTravel) return;
  RefreshAttributePart();
  if (PlayerItem) PlayerItem->Init(CurTravel);
  const std::size_t r = RareIndex(CurTravel);
  for (MyText* t : txtDes)
    if (t) t->set_color(desColor[r]);
  for (engine::ui::Image* i : imgValueBg)
    if (i) i->set_color(spValueBg[r]);
  DataManager* data = GameEntry::Data();
  const double sand = data ? data->GetRewardCount(RewardID::冒险者流沙) : 0;
  const bool owned = CurTravel->HasGet();
  // Lit for an owned hero that can take a step now: the level is below its maximum and the sand
  // covers the cost, or the stars are below theirs and the pieces suffice. Either one is enough.
  Show(EnhanceRedPoint,
       owned && ((!CurTravel->IsMaxLevel() && CurTravel->CurCost() <= sand) ||
                 (!CurTravel->IsMaxStar() && CurTravel->PieceCount() >= CurTravel->CurNeedPieceCount())));
  if (txtValues[4]) txtValues[4]->set_text(UtilExtension::float2String(CurTravel->STR));
  if (txtValues[5]) txtValues[5]->set_text(UtilExtension::float2String(CurTravel->CON));
  if (txtValues[6]) txtValues[6]->set_text(UtilExtension::float2String(CurTravel->END));
  if (Slider) Slider->gameObject()->GetComponent<engine::ui::Image>()->set_color(spAttribute[r]);
  if (Bg) Bg->set_color(spBgs[r]);
  if (RoleRareBar) RoleRareBar->set_color(spRares[r]);
  if (TopButtonContainer) TopButtonContainer->set_color(spTitle[r]);
  if (BlessingTextContainer) BlessingTextContainer->set_color(spTitle[r]);
  if (UnLockbar) UnLockbar->set_color(spSkillBg[r]);
  if (RoleNameContainer) RoleNameContainer->set_color(spName[r]);
  if (auto skill = CurTravel->NewSkill()) HeroSprites::Set(NewSkillIcon, skill->IconName);
  if (RoleName) RoleName->set_text(UtilExtension::AsLocalization(CurTravel->Name));
  if (RareText) RareText->set_text(UtilExtension::AsLocalization(quiltyText[r]));
  // Redraws the current page rather than going back to the first, because the tab text colours
  // depend on the rarity.
  ShowPage(pageIndex);
  for (std::size_t i = 0; i < RoleSkillItems.size(); ++i)
    if (RoleSkillItems[i]) RoleSkillItems[i]->SetData(CurTravel, static_cast<int>(i));
  if (GrowthText) {
    std::string growth = UtilExtension::AsLocalization("每10级攻击或生命提升XX%");
    // The localized text marks the number's place with "XX"; a translation without the mark is
    // shown unchanged.
    if (const std::size_t at = growth.find("XX"); at != std::string::npos)
      growth.replace(at, 2, std::to_string(CurTravel->LvAttributeUp()));
    std::string star = UtilExtension::AsLocalization("升星攻击或生命提升XX%");
    if (const std::size_t at = star.find("XX"); at != std::string::npos)
      star.replace(at, 2, std::to_string(CurTravel->StarAttributeUp()));
    GrowthText->set_text(growth + "\n" + star);
  }
  if (owned) {
    ShowSlots();
  } else {
    Show(UnLockPanel, true);
    Show(SlotPanel, false);
    // The three buttons share one spot, so they are hidden first and the switch below shows at
    // most one.
    Show(PiecesButton, false);
    Show(IapButton, false);
    Show(EventButton, false);
    IAPManager* iap = GameEntry::IAP();
    const bool passBought = iap && iap->IsPurchased(MyIAPID::冒险者通行证);
    auto showPrice = [&] {
      Show(IapButton, true);
      if (txtPrice && iap) txtPrice->set_text(iap->GetPrice(TravelerData::kStoreProduct));
    };
    // Type 1 unlocks with pieces, 2 with a store purchase, 3 with pieces once the pass is bought,
    // and 4 through an event. Another value leaves the panel without a button.
    switch (CurTravel->UnlockType) {
      case 1: ShowPiecesButton(); break;
      case 2: showPrice(); break;
      case 3:
        if (passBought) ShowPiecesButton();
        else showPrice();
        break;
      case 4: Show(EventButton, true); break;
      default: break;
    }
  }
  RefreshStarPart();
}

void UIRole::ShowPiecesButton() {
  Show(PiecesButton, true);
  if (!CurTravel) return;
  HeroSprites::Set(PiecesIcon, CurTravel->RectangleIcon);
  // This text is for show; whether the pieces suffice is decided by DoStarUp when the button is
  // pressed.
  if (PiecesCountText) PiecesCountText->set_text(std::to_string(CurTravel->PieceCount()) + "/60");
}

void UIRole::ShowSlots() {
  Show(UnLockPanel, false);
  Show(SlotPanel, true);
  for (std::size_t i = 0; i < SlotSkillItems.size(); ++i)
    if (SlotSkillItems[i]) SlotSkillItems[i]->Init(CurTravel, static_cast<int>(i));
}

// Also runs by itself after a reset, so it covers what a level change alters: level, life, attack,
// defence, the reset button and the blessing slots.
void UIRole::RefreshAttributePart() {
  if (!CurTravel) return;
  if (!CurTravel->HasGet()) {
    // The upgrade buttons are hidden by scale, not switched off, so their objects stay active for
    // a hero not owned.
    for (MyButton* b : {btnLevelUp, btnStarUp})
      if (b) b->transform()->set_localScale(engine::Vec3::Zero());
    Show(EnhanceCount, false);
    Show(PieceCount, false);
  }
  if (Enhance) Enhance->RefreshLevel();
  // A hero at level 1 has no levels to give back.
  Show(ResetButton, CurTravel->Level() > 1);
  if (txtValues[0]) txtValues[0]->set_text(std::to_string(CurTravel->Level()));
  if (txtValues[1]) txtValues[1]->set_text(UtilExtension::float2String(CurTravel->CurHp()));
  if (txtValues[2]) txtValues[2]->set_text(UtilExtension::float2String(CurTravel->CurAtk()));
  if (txtValues[3]) txtValues[3]->set_text(UtilExtension::float2String(CurTravel->CurDef()));
  for (std::size_t i = 0; i < SlotSkillItems.size(); ++i)
    if (SlotSkillItems[i]) SlotSkillItems[i]->Init(CurTravel, static_cast<int>(i));
}

void UIRole::RefreshStarPart() {
  if (Enhance) Enhance->RefreshStar();
  // No hero counts as no stars, so the five stars are drawn empty.
  const std::array<int, 5> tiers = StarTiers(CurTravel ? CurTravel->StarCount() : 0);
  for (std::size_t i = 0; i < imgStar.size(); ++i) SetStar(imgStar[i], tiers[i]);
}

// ---- Pages, skills, unlock, reset

void UIRole::ShowPage(int page) {
  // Remembers the page so that RefreshUI can show it again for the next hero. The slider is not
  // moved here; the two tab click methods do that.
  pageIndex = page;
  const std::size_t r = RareIndex(CurTravel);
  Show(StatsScrollView, page == 0);
  Show(GrowthScrollView, page == 1);
  if (StatsButtonText) StatsButtonText->set_color(page == 0 ? engine::Color::White() : attributeColor[r]);
  if (GrowthButtonText) GrowthButtonText->set_color(page == 1 ? engine::Color::White() : attributeColor[r]);
}

void UIRole::OnStatsClick() {
  if (Slider) {
    // Stops a slide still running, so quick taps on the two tabs do not leave two tweens pulling
    // the slider apart.
    engine::DOKill(Slider);
    engine::DOAnchorPosX(Slider, -kSliderX, 0.1f);
  }
  ShowPage(0);
}

void UIRole::OnGrowthClick() {
  if (Slider) {
    engine::DOKill(Slider);
    engine::DOAnchorPosX(Slider, kSliderX, 0.1f);
  }
  ShowPage(1);
}

void UIRole::OnNewSkillClick() {
  auto record = std::make_shared<UIRoleSkillEvolutionData>();
  record->travelerData = CurTravel;
  record->IsPreview = true;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleSkillEvolution>(UILevel::PopUI, std::move(record));
}

void UIRole::OnUnlockClick() {
  if (!CurTravel || CurTravel->HasGet()) return;
  IAPManager* iap = GameEntry::IAP();
  int kind = CurTravel->UnlockType;
  // Without the pass, the click leads to the pass pop-up and ends there. With it, the hero unlocks
  // with pieces, so the type is carried on as 1.
  if (kind == 3) {
    if (!iap || !iap->IsPurchased(MyIAPID::冒险者通行证)) {
      OpenPanel(PanelID::UITravelPassInfo, UILevel::PopUI);
      return;
    }
    kind = 1;
  }
  if (kind == 2) {
    // The click ends with the request; the screen is redrawn when IAPResultAfter reports the
    // product.
    if (iap) iap->Purchase(TravelerData::kStoreProduct);
    return;
  }
  if (kind != 1) return;
  // Unlocking is a star up on a hero not yet owned. If it fails, the tip shows and the page is
  // left as it was.
  if (!CurTravel->DoStarUp()) return Tip("碎片不足");
  // From here the hero is owned: the slots replace the unlock panel, the card gets its set button,
  // and the page is redrawn with the new state.
  ShowSlots();
  if (CurCard) CurCard->DoUnlock();
  RefreshUI();
}

void UIRole::OnResetClick() {
  if (!CurTravel) return;
  if (btnOnClickLevelUp) btnOnClickLevelUp->gameObject()->SetActive(false);
  auto record = std::make_shared<UIRoleResetData>();
  record->TravelerData = CurTravel;
  // The reset pop-up calls back when it closes, which may be after this screen is gone, hence the
  // weak reference.
  engine::Weak<UIRole> self(this);
  record->OnClose = [self] {
    UIRole* role = self.Get();
    if (!role) return;
    role->RefreshAttributePart();
    // The costs are refreshed just while the enhancement part is open; the level display below it
    // is redrawn in either case.
    if (role->Enhance && role->Enhance->gameObject()->activeSelf()) role->RefreshResCount(true);
    if (role->Enhance) role->Enhance->RefreshLevel();
    if (role->CurCard) role->CurCard->ReflushUI();
  };
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleReset>(UILevel::PopUI, std::move(record));
}

// Leaves the blessing part, then selects the hero's card; the card's focus event moves the page to
// that hero. The pointers match because both come from the hero table.
void UIRole::OnBlessingGet(TravelerData* hero) {
  OnBackClick();
  for (UIRoleCard* card : cards)
    if (card && card->travelerData == hero) card->ToEnable(true);
}

// ---- Events

void UIRole::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::IAPResultAfter: {
      const bool* success = EventArg<bool>(args, 0);
      const MyIAPID* id = EventArg<MyIAPID>(args, 1);
      // The event carries the success flag first and the product second; a failed purchase or a
      // missing argument changes nothing.
      if (!success || !*success || !id || !CurTravel) return;
      if (*id == MyIAPID::冒险者通行证) {
        // Only the pass hero's purchase button turns into its pieces.
        if (CurTravel->HasGet() || CurTravel->UnlockType != 3) return;
        Show(IapButton, false);
        ShowPiecesButton();
      } else if (*id == TravelerData::kStoreProduct) {
        // Ownership comes with the purchase itself, wherever it completed;
        // the screen only redraws.
        for (UIRoleCard* card : cards)
          if (card) card->ReflushUI();
        RefreshUI();
      }
      break;
    }
    case EventID::CheckRedPoint: {
      const RedPointManager* red = GameEntry::RedPoint();
      Show(BlessingRedPoint, red && red->IsShowTravelerNewSkillUpRedPoint());
      break;
    }
    case EventID::RoleRoleCardFocus: {
      UIRoleCard* const* card = EventArg<UIRoleCard*>(args, 0);
      if (!card) return;
      // A card that is not in this screen's row is ignored. The place found is also the hero's row
      // in the table.
      const auto it = std::find(cards.begin(), cards.end(), *card);
      if (it == cards.end()) return;
      const int index = static_cast<int>(it - cards.begin());
      // A request from the card already focused is dropped, which keeps ArrowClick from focusing
      // twice.
      if (index != selectCardIndex) FocusItem(index);
      break;
    }
    default: break;
  }
}

}  // namespace Ostrel
