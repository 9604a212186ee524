/*
 * Builds and runs the popup that shows one album item, either from an album record or from an
 * equipment the player tapped, and sells its stars. Opening takes cells from the pool, fills the
 * panel and wires the buttons once. Every later change comes back through the collection event,
 * which repeats the whole fill, so buying a star repaints nothing itself. Weapons and pets use a
 * plate with a tappable cell that opens a bubble; other albums use plain passive lines. The fill
 * of the album cell may unlock the album, so the order of reads matters there. Closing stops
 * tweens and listeners and returns the cells to the pool.
 */
#include "screens/companions/album/ui_collectible_item_detail.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/pet_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/tips/bubble_parts.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_popups.h"
#include "screens/companions/pets/ui_pet_item.h"
#include "data/widgets/ui_equip_item.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::SetIcon;
using ScreenHelpers::Show;
using namespace Palette;

// Rows built on each of the two passive plates. The fills stop at this number, so a sixth
// description line would not be shown.
constexpr int kPassiveLines = 5;
// One bar for each star count from 0 to 5; the bar's index is the number of stars that lights it.
constexpr int kBubbleBars = 6;
constexpr std::string_view kUpgradeVfx = "UICollectibleVFX";
// The passive lines stand on a light plate: their coloured words are dark.
constexpr engine::Color kLinePlate{0.98f, 0.97f, 0.94f, 1};

// The counterpart of Show for a component pointer: it switches the whole node the component sits
// on, and a null pointer is ignored.
template <class C>
void ShowC(C* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void SetText(MyText* t, const std::string& s) {
  if (t) t->set_text(s);
}
void GreyAll(engine::GameObject* root, bool grey) {
  if (!root) return;
  // The true asks for inactive children too, so a part that is hidden now has the right look when
  // it is shown later. Text is not touched.
  for (engine::ui::Image* image : root->GetComponentsInChildren<engine::ui::Image>(true)) {
    if (grey) UtilExtension::SetGray(image);
    else UtilExtension::Reset(image);
  }
}
std::string Number(float v) {
  // Float noise must not show as a decimal: 12.0004 is within 0.001 of a whole number and is
  // printed as 12, while 12.5 keeps its one decimal.
  if (std::fabs(v - std::round(v)) < 0.001f) return UtilExtension::int2String(static_cast<int>(std::lround(v)));
  return fmt::format("{:.1f}", v);
}
// The pet row of a pet album: its PetId, else its ID without "雕像".
PetData* PetOf(const CollectionAlbumData& album) {
  DataManager* data = GameEntry::Data();
  if (!data) return nullptr;
  // A PetId that matches no row does not end the search; it falls through to the name taken from
  // the album's ID.
  if (!album.PetId.empty())
    if (PetData* pet = data->GetPetData(std::string_view(album.PetId))) return pet;
  std::string id = album.ID;
  // The word is two characters of three bytes each in UTF-8, hence the 6. The loop removes every
  // occurrence, and an ID without the word is looked up unchanged.
  for (std::size_t at = id.find("雕像"); at != std::string::npos; at = id.find("雕像")) id.erase(at, 6);
  return data->GetPetData(std::string_view(id));
}
// The node's name is part of the contract: the builders find it again as EffectBar and keep it for
// PlayUpdateAnimation.
void AddFlash(UINode& node) {
  node.Child("EffectBar",
             [](UINode& e) { e.Stretch().Add<engine::anim::SkeletonFigure>()->SetSkeletonData(kUpgradeVfx); });
}

}  // namespace

// ---------------------------------------------------------------- widgets

namespace UI::UICollectibleItemDetail {

void StarBar::SetData(CollectionAlbumData* album) {
  collectionAlbumData = album;
  if (!album) return;
  const std::string& atb = album->BasicAttributeId;
  // The index picks the tint below: attack red, defence blue, life green. Any other attribute logs
  // an error and leaves the whole bar as it was.
  int icon = -1;
  if (atb == "攻击力") icon = 0;
  else if (atb == "防御") icon = 1;
  else if (atb == "生命") icon = 2;
  if (icon < 0) {
    engine::log::Error("album " + album->ID + " has an unknown basic attribute: " + atb);
    return;
  }
  static constexpr std::array<engine::Color, 3> kAtbColors{
      {{0.9f, 0.35f, 0.3f, 1}, {0.35f, 0.6f, 0.95f, 1}, {0.35f, 0.85f, 0.45f, 1}}};
  if (AtbIcon) AtbIcon->set_color(kAtbColors[static_cast<std::size_t>(icon)]);
  SetText(AtbName, atb.empty() ? std::string() : UtilExtension::AsLocalization(atb));
  SetText(PrevCountText, fmt::format("x{}", album->StarCount()));
  SetText(PrevBonus, Number(album->CurValue()));
  // At the top star count there is no next value, so the right half is hidden and its texts are
  // left alone. Otherwise an album with 3 stars reads x3, arrow, x4, with the bonus of each.
  const bool max = album->IsMaxStarCount();
  ShowC(NextCountText, !max);
  Show(NextIcon, !max);
  ShowC(NextBonus, !max);
  Show(Arrow, !max);
  if (max) return;
  SetText(NextCountText, fmt::format("x{}", album->StarCount() + 1));
  SetText(NextBonus, Number(album->NextValue()));
}

void StarBar::PlayUpdateAnimation() {
  // Counts each request, including those where no figure can be played.
  ++played;
  if (!EffectBar) return;
  if (auto* figure = EffectBar->GetComponent<engine::anim::SkeletonFigure>()) {
    // Dropping the running track first makes a second upgrade in quick succession replay the flash
    // from its start. The last argument plays it once, without looping.
    figure->state().ClearTracks();
    figure->state().SetAnimation(0, "lg3", false);
  }
}

void PassiveEffect::SetData(CollectionAlbumData* album) {
  // The bars are collected from the child nodes at every fill, in child order. OnUpgrade relies on
  // this list, so it is empty until the first fill.
  bars.clear();
  if (Lines)
    for (int i = 0; i < Lines->childCount(); ++i)
      if (auto* bar = Lines->GetChild(i)->gameObject()->GetComponent<UICollectibleItemDetailItemBar>())
        bars.push_back(bar);
  // Hidden first, so a fill with fewer lines than the last does not leave old ones standing.
  for (auto* bar : bars) ShowC(bar, false);
  if (!album) return;
  const std::vector<std::string> lines = album->PassiveDes();
  for (std::size_t i = 0; i < lines.size() && i < bars.size(); ++i) {
    ShowC(bars[i], true);
    bars[i]->SetData(lines[i]);
  }
}

std::vector<MyText*> PassiveEffectForItem::Texts() const {
  std::vector<MyText*> out;
  // Returns the text rows in child order, which is the order the description lines are written in.
  if (!Content) return out;
  for (int i = 0; i < Content->childCount(); ++i)
    if (auto* t = Content->GetChild(i)->gameObject()->GetComponent<MyText>()) out.push_back(t);
  return out;
}

void PassiveEffectForItem::SetData(CollectionAlbumData* album, std::shared_ptr<EquipmentData> equipment) {
  if (!album) return;
  const bool locked = !album->IsUnlock();
  if (album->IsWeapon()) {
    ShowC(PetItem, false);
    ShowC(EquipItem, true);
    // An equipment passed in is shown as it is; just an album opened on its own needs the preview.
    if (!equipment)
      if (const EquipmentData* row = album->GetEquipmentData()) {
        // A preview of the album's equipment at its top quality.
        equipment = std::make_shared<EquipmentData>(*row);
        // The GUID and quality are set on the copy, so the row the album returned keeps its own
        // values.
        if (EquipmentManager* manager = GameEntry::Equipment()) equipment->GUID = manager->GlobalPreviewGUID();
        equipment->SetQualityLv(6);
      }
    shownEquipment = equipment;
    if (EquipItem && equipment) EquipItem->Init(equipment);
    // Grey follows the album's lock state here. The equipment path of the panel lifts it again
    // afterwards, so this call must stay ahead of that one.
    if (EquipItem) GreyAll(EquipItem->gameObject(), locked);
  } else if (album->IsPet()) {
    ShowC(EquipItem, false);
    ShowC(PetItem, true);
    shownEquipment.reset();
    if (PetItem) PetItem->SetData(PetOf(*album));
    if (PetItem) GreyAll(PetItem->gameObject(), locked);
  }
  const auto texts = Texts();
  for (MyText* t : texts) ShowC(t, false);
  std::vector<std::string> lines = album->PassiveDes();
  const std::string name = UtilExtension::AsLocalization(album->Name);
  // Each XX becomes the item's name: with the name Sword, "XX deals more" reads "Sword deals
  // more". The search resumes behind the inserted name, so a name that itself contains XX cannot
  // loop forever.
  for (std::size_t i = 0; i < lines.size() && i < texts.size(); ++i) {
    for (std::size_t at = lines[i].find("XX"); at != std::string::npos; at = lines[i].find("XX", at + name.size()))
      lines[i].replace(at, 2, name);
    ShowC(texts[i], true);
    texts[i]->set_text(lines[i]);
  }
  // With no description at all, the first row carries a placeholder so the plate is not blank.
  if (lines.empty() && !texts.empty()) {
    ShowC(texts[0], true);
    texts[0]->set_text(UtilExtension::AsLocalization(LocKey("待解锁")));
  }
}

void UICollectibleItemDetailIconItem::SetData(CollectionAlbumData* album, bool isPiece) {
  // An earlier fill may have switched this node off for a need of 0, so it is switched on before
  // anything is decided.
  gameObject()->SetActive(true);
  collectionAlbumData = album;
  if (!album) return;
  const int need = isPiece ? album->CurNeedPiece() : album->CurNeedIronStone();
  // No need means no price to show, and the whole item disappears rather than reading x/0.
  if (need <= 0) {
    gameObject()->SetActive(false);
    return;
  }
  int have = 0;
  if (isPiece) {
    SetIcon(Icon, album->GetIconName());
    have = album->PieceCount();
    if (Bg) {
      const int at = std::clamp(album->Rare - 1, 0, 4);
      Bg->set_color(ColorHelper::FromColor(CollectionManager::RareColors[static_cast<std::size_t>(at)]));
    }
  } else if (DataManager* data = GameEntry::Data()) {
    have = static_cast<int>(data->IronStone());
    if (auto iron = data->GetRewardData(RewardID::天外陨铁)) SetIcon(Icon, iron->IconName);
  }
  // Having exactly the need is enough. With 12 of 10 the 12 takes the gain colour, with 8 of 10
  // the 8 takes the danger colour; the slash and the need stay in the text's own colour.
  const auto colour = have >= need ? ColorHelper::EColorType::GainsText : ColorHelper::EColorType::DangerousText;
  SetText(NeedCount,
          ColorHelper::ToColorText(UtilExtension::int2String(have), colour) + "/" + UtilExtension::int2String(need));
}

void PassiveEffectBar::SetData(bool enabled, const std::string& text, int level) {
  // Both states are written in full, because the same bar is filled again after each star and has
  // to change from locked to lit.
  Show(LockIcon, !enabled);
  SetText(LevelCountText, std::to_string(level));
  if (enabled) UtilExtension::Reset(LevelIcon);
  else UtilExtension::SetGray(LevelIcon);
  SetText(DesText, text);
}

void TipBubble::SetData(CollectionAlbumData* album) {
  if (!album || album->IsGeneral()) return;
  // A refill would otherwise leave the previous pet standing in the container beside the new one.
  ReleasePet();
  const int stars = album->StarCount();
  if (ItemContainer)
    ItemContainer->set_color(album->IsWeapon() ? engine::Color{0.4f, 0.3f, 0.15f, 1}
                                               : engine::Color{0.18f, 0.32f, 0.3f, 1});
  SetText(ItemName, album->NameByKeyColor());
  if (album->IsWeapon()) {
    ShowC(ItemIcon, true);
    SetIcon(ItemIcon, album->GetIconName());
    const std::string atb = UtilExtension::AsLocalization(album->BasicAttributeId);
    // Bar i lights at i stars: with 3 stars bars 0 to 3 are lit and 4 and 5 locked. A level
    // without an entry in the bonus list shows +0.
    for (std::size_t i = 0; i < bars.size(); ++i) {
      const float up = i < album->BasicAttributeUp.size() ? album->BasicAttributeUp[i] : 0.0f;
      bars[i]->SetData(stars >= static_cast<int>(i),
                       atb + " " + ColorHelper::ToColorText("+" + Number(up), ColorHelper::EColorType::GainsText),
                       static_cast<int>(i));
    }
    return;
  }
  ShowC(ItemIcon, false);
  PetData* pet = PetOf(*album);
  if (PoolManager* pool = GameEntry::Pool(); pool && pet && PetContainer) {
    // The pool is asked for the pet by its asset name, so the fighter templates are registered
    // before that request.
    RegisterFighterTemplates();
    petBase = pool->CreateObj<PetBase>(pet->SuperAssetName, PetContainer);
    if (petBase) petBase->Init(nullptr);
  }
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // A pet without a row, or with fewer skill keys than bars, gives empty text but still shows
    // the bar's lock state.
    const std::string key = pet && i < pet->SkillKey.size() ? pet->SkillKey[i] : std::string();
    bars[i]->SetData(stars >= static_cast<int>(i), key.empty() ? std::string() : UtilExtension::AsLocalization(key),
                     static_cast<int>(i));
  }
}

void TipBubble::DoAnimation() {
  engine::RectTransform* rt = transform();
  // Switched on and shrunk to 0 before the sequence starts. The bubble overshoots to 1.1, dips to
  // 0.96 and settles at 1, in 0.76 s including the short wait.
  gameObject()->SetActive(true);
  rt->set_localScale(engine::Vec3{0, 0, 0});
  engine::Sequence seq = engine::Tweens::Sequence();
  seq.AppendInterval(0.01f)
      .Append(engine::DOScale(rt, 1.1f, 0.25f).SetEase(engine::Ease::OutQuad))
      .Append(engine::DOScale(rt, 0.96f, 0.3f).SetEase(engine::Ease::InOutQuad))
      .Append(engine::DOScale(rt, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad));
  seq.SetUpdate(true);
  TweenCacheHelper::AsTypeCache<TipBubble>(seq);
  if (petBase) {
    // The pet can go back to the pool before its attack ends, when the panel refills or closes.
    // The weak handle lets the callback notice a pet that is gone; otherwise it goes on to a
    // looping idle.
    engine::Weak<PetBase> pet(petBase);
    petBase->PlayAnim("attack",
                      [pet](engine::anim::TrackEntry&) {
                        if (PetBase* p = pet.Get()) p->PlayAnim("idle", true);
                      },
                      {});
  }
}

void TipBubble::ReleasePet() {
  // The pool check prevents a second recycle of a pet that has already gone back, and the cleared
  // pointer makes repeated calls harmless.
  if (petBase && !petBase->IsInPool()) petBase->RecycleSelf();
  petBase = nullptr;
}

// DoAnimation files its sequence under this type, so this ends a pop still running when the bubble
// goes away.
void TipBubble::OnDestroy() { TweenCacheHelper::ClearTypeCache<TipBubble>(); }

}  // namespace UI::UICollectibleItemDetail

// ---------------------------------------------------------------- template

namespace {

// Lays the bar out by fixed x positions across its 900 units: attribute and current value up to
// 580, the arrow to 650, the next value up to 895. A wider column must push those after it.
void BuildStarBar(UINode& card, UICollectibleItemDetail* panel) {
  using namespace UI::UICollectibleItemDetail;
  card.Child("Starbar", [&](UINode& s) {
    s.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -420).Size(900, 140).Image().Color(kCellPlate).NoRaycast();
    auto* bar = s.Add<StarBar>();
    panel->Starbar = bar;
    s.Child("AtbIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).At(70, 0).Size(80, 80).Image().NoRaycast();
      bar->AtbIcon = i.Get<engine::ui::Image>();
    });
    // The field comes in by reference to the pointer, so the text built here is stored straight in
    // the bar for SetData to fill.
    auto text = [&](const char* name, float x, float w, float size, engine::Color c, MyText*& field) {
      s.Child(name, [&](UINode& t) {
        t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(x, 0).Size(w, 80).Text("", size).BestFit(16, size).Bold().TextColor(c);
        t.NoRaycast();
        field = t.Get<MyText>();
      });
    };
    text("AtbName", 120, 190, 40, kText, bar->AtbName);
    s.Child("PrevIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).At(335, 0).Size(40, 40).Image().Color(kGold).NoRaycast();
      bar->PrevIcon = i.go();
    });
    text("PrevCountText", 360, 90, 36, kGold, bar->PrevCountText);
    text("PrevBonus", 450, 130, 40, kText, bar->PrevBonus);
    s.Child("Arrow", [&](UINode& a) {
      a.Anchor(0, 0.5f).Pivot(0, 0.5f).At(580, 0).Size(70, 80).Text(">", 44).Bold().TextColor(kGold).NoRaycast();
      bar->Arrow = a.go();
    });
    s.Child("NextIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).At(670, 0).Size(40, 40).Image().Color(kGold).NoRaycast();
      bar->NextIcon = i.go();
    });
    text("NextCountText", 695, 80, 36, kGold, bar->NextCountText);
    text("NextBonus", 775, 120, 40, {0.45f, 0.9f, 0.45f, 1}, bar->NextBonus);
    AddFlash(s);
    // If the flash node is not found the field stays null, and PlayUpdateAnimation then returns
    // without playing.
    bar->EffectBar = s.go()->transform()->Find("EffectBar") ? s.go()->transform()->Find("EffectBar")->gameObject()
                                                            : nullptr;
  });
}

// Builds two plates with the same place and size, and the second starts hidden. They overlap, so
// the fills must show at most one of them.
void BuildPassives(UINode& card, UICollectibleItemDetail* panel) {
  using namespace UI::UICollectibleItemDetail;
  card.Child("PassiveEffect", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -590).Size(900, 520).Image().Color(kLinePlate).NoRaycast();
    auto* passive = p.Add<PassiveEffect>();
    panel->PassiveEffect = passive;
    p.Child("Lines", [&](UINode& lines) {
      lines.Stretch(20, 20, 20, 20).VLayout(8).KeepChildSizes();
      // PassiveEffect looks for its bars among the direct children of this node; a row wrapped in
      // another node would not be found.
      passive->Lines = lines.rect();
      // Five rows of 88 take 440 of the 480 units inside the margins, which leaves 40 for the
      // gaps. More or taller rows need a taller plate.
      for (int i = 0; i < kPassiveLines; ++i)
        lines.Child("Line" + std::to_string(i + 1), [&](UINode& l) {
          l.Size(860, 88);
          auto* bar = l.Add<UICollectibleItemDetailItemBar>();
          l.Child("ItemBarText", [&](UINode& t) {
            t.Stretch().Text("", 34, engine::ui::TextAnchor::MiddleLeft).BestFit(16, 34).TextColor(kInk).NoRaycast();
            bar->ItemBarText = t.Get<MyText>();
          });
          AddFlash(l);
          bar->EffectBar = l.go()->transform()->Find("EffectBar")->gameObject();
          l.Active(false);
        });
    });
  });
  card.Child("PassiveEffectForItem", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -590).Size(900, 520).Image().Color(kLinePlate).NoRaycast();
    auto* forItem = p.Add<PassiveEffectForItem>();
    panel->PassiveEffectForItem = forItem;
    p.Child("ItemHolder", [&](UINode& h) {
      h.Anchor(0, 1).Pivot(0, 1).At(30, -30).Size(180, 180);
      forItem->ItemHolder = h.rect();
    });
    p.Child("Content", [&](UINode& c) {
      // The left margin of 240 clears the item holder, which ends at 30 + 180 = 210.
      c.Stretch(240, 20, 20, 20).VLayout(10).KeepChildSizes();
      forItem->Content = c.rect();
      for (int i = 0; i < kPassiveLines; ++i)
        c.Child("EffectText" + std::to_string(i + 1), [&](UINode& t) {
          t.Size(620, 90).Text("", 32, engine::ui::TextAnchor::MiddleLeft).BestFit(16, 32).TextColor(kInk);
          t.NoRaycast().Active(false);
        });
    });
    p.Active(false);
  });
}

// Both prices are built alike and start empty. What an item stands for is decided at fill time by
// the isPiece flag of SetData.
void BuildCost(UINode& parent, const char* name, float x,
               UI::UICollectibleItemDetail::UICollectibleItemDetailIconItem*& field) {
  using namespace UI::UICollectibleItemDetail;
  parent.Child(name, [&](UINode& n) {
    n.Anchor(0, 0.5f).At(x, 20).Size(170, 220);
    auto* item = n.Add<UICollectibleItemDetailIconItem>();
    field = item;
    n.Child("Bg", [&](UINode& bg) {
      // The plate is button and background in one: taps land here because the icon ignores
      // raycasts, and SetData tints the same image for pieces.
      bg.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(160, 160).Button().Color(kCardInner);
      item->Bg = bg.Get<engine::ui::Image>();
      item->Button = bg.Get<MyButton>();
      bg.Child("Icon", [&](UINode& i) {
        i.Stretch(14, 14, 14, 14).Image().NoRaycast();
        item->Icon = i.Get<engine::ui::Image>();
      });
      // A tiny marker at the top edge, handed to the owned-amount bubble as the point to appear
      // at.
      bg.Child("ShowPoint", [&](UINode& sp) {
        sp.Anchor(0.5f, 1).At(0, 10).Size(4, 4);
        item->ShowPoint = sp.rect();
      });
    });
    n.Child("NeedCount", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(240, 56).Text("", 34).BestFit(16, 34).Bold().TextColor(kText);
      t.NoRaycast();
      item->NeedCount = t.Get<MyText>();
    });
  });
}

void BuildBubble(UINode& card, UICollectibleItemDetail* panel) {
  using namespace UI::UICollectibleItemDetail;
  card.Child("ClickMask", [&](UINode& m) {
    // Reaches 2000 units past the card on each side, 5000 across in all, so a tap beside the card
    // is caught too. It is invisible but takes raycasts, and it is built before the bubble.
    m.Stretch(-2000, -2000, -2000, -2000).Image().Color(engine::Color::Clear());
    panel->ClickMask = m.Add<UIFullScreenPanel>();
    // Shown again for every bubble.
    panel->ClickMask->oneClick = false;
    m.Active(false);
  });
  card.Child("TipBubble", [&](UINode& b) {
    // The pivot is on the bottom edge, so the y that ShowTipBubble sets is where the bubble starts
    // and it grows upwards from the tapped cell.
    b.Pivot(0.5f, 0).Size(700, 640).Image().Color(BubbleParts::kBody);
    auto* bubble = b.Add<TipBubble>();
    panel->TipBubble = bubble;
    b.Child("ItemContainer", [&](UINode& c) {
      c.Anchor(0, 1).Pivot(0, 1).At(20, -20).Size(150, 150).Image().NoRaycast();
      bubble->ItemContainer = c.Get<engine::ui::Image>();
      c.Child("ItemIcon", [&](UINode& i) {
        i.Stretch(10, 10, 10, 10).Image().NoRaycast();
        bubble->ItemIcon = i.Get<engine::ui::Image>();
      });
      c.Child("PetContainer", [&](UINode& pc) {
        pc.Anchor(0.5f, 0).At(0, 10).Size(0, 0).Scale(0.45f);
        bubble->PetContainer = pc.rect();
      });
    });
    b.Child("ItemName", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(190, -50).Size(490, 80).Text("", 42, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(20, 42).Bold().NoRaycast();
      bubble->ItemName = t.Get<MyText>();
    });
    b.Child("Bars", [&](UINode& bars) {
      bars.Stretch(20, 20, 20, 190).VLayout(4).KeepChildSizes();
      // Order is meaning here: the bar pushed first has index 0 and stands for 0 stars. Six bars
      // of 66 need 396 of the 430 units under the header.
      for (int i = 0; i < kBubbleBars; ++i)
        bars.Child("Bar" + std::to_string(i), [&](UINode& row) {
          row.Size(660, 66);
          auto* bar = row.Add<PassiveEffectBar>();
          bubble->bars.push_back(bar);
          row.Child("LevelIcon", [&](UINode& li) {
            li.Anchor(0, 0.5f).At(30, 0).Size(56, 56).Image().Color(kGold).NoRaycast();
            bar->LevelIcon = li.Get<engine::ui::Image>();
            li.Child("LevelCountText", [&](UINode& t) {
              t.Stretch().Text("", 30).Bold().TextColor(kInk).NoRaycast();
              bar->LevelCountText = t.Get<MyText>();
            });
          });
          row.Child("DesText", [&](UINode& t) {
            t.Stretch(80, 0, 70, 0).Text("", 30, engine::ui::TextAnchor::MiddleLeft).BestFit(14, 30).TextColor(kText);
            t.NoRaycast();
            bar->DesText = t.Get<MyText>();
          });
          row.Child("LockIcon", [&](UINode& l) {
            l.Anchor(1, 0.5f).At(-30, 0).Size(40, 40).Image().Color(kMuted).NoRaycast();
            bar->LockIcon = l.go();
          });
        });
    });
    b.Active(false);
  });
}

}  // namespace

engine::GameObject* UICollectibleItemDetail::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectibleItemDetail>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(1000, 1620).Card("Background").CloseName("CloseButton").NoTitle().MaskCloses());
  // One node fills both fields, so whatever is done to Mask also happens to Panel.
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  // The same 230 by 290 as the album cell, so the pooled cell that OnInit centres here fills it
  // exactly.
  card.Child("CellHolder",
             [&](UINode& h) { h.Anchor(0, 1).Pivot(0, 1).At(50, -50).Size(230, 290).Bind(panel->CellHolder); });
  card.Child("ItemName", [&](UINode& t) {
    t.Anchor(0, 1).Pivot(0, 1).At(310, -70).Size(560, 90).Text("", 54, engine::ui::TextAnchor::MiddleLeft);
    t.BestFit(26, 54).Bold().NoRaycast().Bind(panel->ItemName);
  });
  card.Child("QuiltyBar", [&](UINode& q) {
    q.Anchor(0, 1).Pivot(0, 1).At(310, -175).Size(260, 64).Image().Color(kCardInner).NoRaycast().Bind(panel->QuiltyBar);
    q.Child("QuiltyText", [&](UINode& t) {
      t.Stretch(8, 0, 8, 0).Text("", 40).BestFit(20, 40).Bold().NoRaycast().Bind(panel->QuiltyText);
    });
  });
  card.Child("DesButton", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(310, -265).Size(250, 96).Button().Color(kButton).Bind(panel->DesButton);
    ButtonCaption(b, LocKey("藏品故事"), 38);
  });
  card.Child("SetButton", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(590, -265).Size(330, 96).Button().Color(kTabOn).Bind(panel->SetButton);
    b.Child("Label", [](UINode& l) {
      l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(170, 80).LocText(LocKey("套装"), 38).BestFit(18, 38).Bold();
      l.TextColor(engine::Color::White()).NoRaycast();
    });
    b.Child("SetCountText", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(130, 80).Text("", 38).BestFit(18, 38).Bold();
      t.TextColor(engine::Color::White()).NoRaycast().Bind(panel->SetCountText);
    });
  });
  BuildStarBar(card, panel);
  BuildPassives(card, panel);
  // Prices and button share this parent, so the fills can take the whole purchase away by hiding
  // one node.
  card.Child("UpgradePanel", [&](UINode& up) {
    up.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(900, 330).Bind(panel->UpgradePanel);
    BuildCost(up, "IconItem", 110, panel->IconItem);
    BuildCost(up, "MaterialItem", 310, panel->MaterialItem);
    up.Child("UpgradeButton", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(380, 130).Button().Color(kButton).Bind(panel->UpgradeButton);
      ButtonCaption(b, LocKey("升星"), 52);
    });
  });
  // Comes last so that the tap mask and the bubble follow everything else among the card's
  // children.
  BuildBubble(card, panel);
  return root.go();
}

// ---------------------------------------------------------------- behaviour

void UICollectibleItemDetail::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PoolManager* pool = GameEntry::Pool();
  // The cells sit in the middle of their holders, whatever their last user left.
  const auto take = [pool]<class Cell>(engine::RectTransform* holder, Cell*& field) {
    // Without a pool or a holder the field becomes null. The fills and OnClose test for that, so
    // the panel still opens with that cell absent.
    field = pool && holder ? pool->CreateObj<Cell>(holder) : nullptr;
    if (!field) return;
    engine::RectTransform* rt = field->transform();
    rt->set_anchorMin({0.5f, 0.5f});
    rt->set_anchorMax({0.5f, 0.5f});
    rt->set_anchoredPosition({0, 0});
    rt->set_localScale(engine::Vec3::One());
  };
  take(CellHolder, UICollectibleItem);
  if (PassiveEffectForItem) {
    take(PassiveEffectForItem->ItemHolder, PassiveEffectForItem->EquipItem);
    take(PassiveEffectForItem->ItemHolder, PassiveEffectForItem->PetItem);
  }
  // May be null when the panel was opened on an equipment; SetDataByEquipData then looks the album
  // up itself.
  collectionAlbumData = Data()->CollectionAlbumData;
  InitUI();
  // Done here and not in InitUI, which runs again on each collection event and would add the same
  // listeners once more.
  InitButtonEvent();
  PopupFrame::PopIn(this, Mask, Background);
}

// The full refill, used at opening and after every change. An equipment in the record wins over an
// album.
void UICollectibleItemDetail::InitUI() {
  if (Data()->EquipmentData) SetDataByEquipData();
  else SetDataByAlbumData();
  InstallItemTaps();
}

void UICollectibleItemDetail::SetDataByEquipData() {
  CollectionManager* collection = GameEntry::Collection();
  const std::shared_ptr<EquipmentData>& equipment = Data()->EquipmentData;
  collectionAlbumData = collection ? collection->GetAlbumByEquip(*equipment) : nullptr;
  // Stars are not sold when the panel was opened from an equipment, whatever the state of its
  // album.
  Show(UpgradePanel, false);
  if (!collectionAlbumData) {
    // An equipment no album names: its own name, nothing to buy or open.
    SetText(ItemName, UtilExtension::AsLocalization(equipment->Name));
    ShowC(SetButton, false);
    ShowC(DesButton, false);
    ShowC(Starbar, false);
    ShowC(PassiveEffect, false);
    ShowC(PassiveEffectForItem, false);
    return;
  }
  SetName();
  SetQuiltyBar();
  SetSetCountText();
  if (Starbar) Starbar->SetData(collectionAlbumData);
  if (TipBubble) TipBubble->SetData(collectionAlbumData);
  if (UICollectibleItem) {
    UICollectibleItem->SetDate(collectionAlbumData);
    // SetDate has just given the cell a tap that opens this same kind of panel, so the tap is
    // turned off again after each fill.
    UICollectibleItem->EnableButtonClick(false);
  }
  ShowC(PassiveEffect, false);
  ShowC(PassiveEffectForItem, true);
  if (PassiveEffectForItem) {
    PassiveEffectForItem->SetData(collectionAlbumData, equipment);
    // The item the player holds shows in colour, whatever the album's state.
    if (PassiveEffectForItem->EquipItem) GreyAll(PassiveEffectForItem->EquipItem->gameObject(), false);
  }
}

void UICollectibleItemDetail::SetDataByAlbumData() {
  CollectionAlbumData* album = collectionAlbumData;
  if (!album) {
    SetText(ItemName, "");
    Show(UpgradePanel, false);
    return;
  }
  // Read before the cell is filled, because SetDate can unlock the album. An album unlocked by
  // this very fill still counts as locked below, and the purchase row is hidden.
  const bool wasUnlocked = album->IsUnlock();
  SetSetCountText();
  SetQuiltyBar();
  SetName();
  if (Starbar) Starbar->SetData(album);
  if (UICollectibleItem) {
    UICollectibleItem->SetDate(album);
    UICollectibleItem->EnableButtonClick(false);
  }
  if (TipBubble) TipBubble->SetData(album);
  if (!wasUnlocked || album->IsMaxStarCount()) {
    Show(UpgradePanel, false);
  } else {
    if (IconItem) IconItem->SetData(album, true);
    if (MaterialItem) MaterialItem->SetData(album, false);
  }
  const bool forItem = album->IsWeapon() || album->IsPet();
  ShowC(PassiveEffect, !forItem);
  ShowC(PassiveEffectForItem, forItem);
  // The null equipment makes a weapon show its preview at top quality, since no owned piece is
  // known on this path.
  if (forItem && PassiveEffectForItem) PassiveEffectForItem->SetData(album, nullptr);
  else if (PassiveEffect) PassiveEffect->SetData(album);
}

void UICollectibleItemDetail::SetName() {
  if (collectionAlbumData) SetText(ItemName, collectionAlbumData->NameByKeyColor());
}

void UICollectibleItemDetail::SetQuiltyBar() {
  if (!collectionAlbumData) return;
  // Maps Rare 1 to 5 onto the colour table's 0 to 4, and values outside that range onto the
  // nearest end.
  const int at = std::clamp(collectionAlbumData->Rare - 1, 0, 4);
  if (QuiltyBar) {
    const engine::Color c = ColorHelper::FromColor(CollectionManager::RareColors[static_cast<std::size_t>(at)]);
    // Darkened to 0.3 so that the coloured quality word on top stays readable; a channel of 0.9
    // becomes 0.27.
    QuiltyBar->set_color({c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 1});
  }
  SetText(QuiltyText, collectionAlbumData->RareTextByKeyColor());
}

void UICollectibleItemDetail::SetSetCountText() {
  CollectionManager* collection = GameEntry::Collection();
  CollectionSuitData* suit = collectionAlbumData && collection ? collection->GetSuitDataByAlbum(*collectionAlbumData)
                                                               : nullptr;
  // Weapon and pet albums have no suit; neither has a plain album no suit lists.
  const bool hasSuit = collectionAlbumData && collectionAlbumData->IsSuitItem() && suit;
  ShowC(SetButton, hasSuit);
  if (!hasSuit) return;
  const auto& members = suit->GetAllCollectionAlbumData();
  // Unlocked members over all members, so two of a suit of five reads 2/5.
  SetText(SetCountText, fmt::format("{}/{}", CollectionManager::GetUnLockCount(members), members.size()));
}

void UICollectibleItemDetail::InstallItemTaps() {
  if (!PassiveEffectForItem) return;
  if (UIEquipItem* equip = PassiveEffectForItem->EquipItem) {
    // A cell from the pool comes back untappable until its user says otherwise.
    if (MyButton* b = equip->SelfMyButton()) b->set_interactable(true);
    // The cell passes its own transform, which is how the bubble knows where to stand. The
    // listener holds the panel, so the cell has to leave with it in OnClose.
    equip->ResetEvent([this, equip] { ShowTipBubble(equip->transform()); });
  }
  if (UIPetItem* pet = PassiveEffectForItem->PetItem)
    pet->AddClickEvent([this](UIPetItem& cell) { ShowTipBubble(cell.transform()); });
}

// Runs once per opening. The listeners read collectionAlbumData when tapped, so they follow a
// refill without being added again.
void UICollectibleItemDetail::InitButtonEvent() {
  if (DesButton)
    DesButton->onClick().AddListener([this] {
      auto record = std::make_shared<UICollectibleStoryData>();
      record->CollectionAlbumData = collectionAlbumData;
      GameEntry::UI()->OpenUI<UICollectibleStory>(UILevel::PopUI, std::move(record));
    });
  if (SetButton)
    SetButton->onClick().AddListener([this] {
      auto record = std::make_shared<UICollectibleSetsDetailData>();
      record->CollectionAlbumData = collectionAlbumData;
      GameEntry::UI()->OpenUI<UICollectibleSetsDetail>(UILevel::PopUI, std::move(record));
    });
  if (UpgradeButton) UpgradeButton->onClick().AddListener([this] { OnUpgrade(); });
  if (ClickMask) ClickMask->AddOnClickEvent([this] { HideTipBubble(); });
  if (IconItem && IconItem->Button)
    IconItem->Button->onClick().AddListener([this] {
      if (!collectionAlbumData) return;
      const RewardData reward(collectionAlbumData->GetCollectionAlbumID());
      UIOwnedTipBubble::ToShow(IconItem->ShowPoint, reward, IconItem->Bg ? IconItem->Bg->transform() : nullptr);
    });
  if (MaterialItem && MaterialItem->Button)
    MaterialItem->Button->onClick().AddListener([this] {
      DataManager* data = GameEntry::Data();
      if (!data) return;
      if (auto reward = data->GetRewardData(RewardID::天外陨铁))
        UIOwnedTipBubble::ToShow(MaterialItem->ShowPoint, *reward,
                                 MaterialItem->Bg ? MaterialItem->Bg->transform() : nullptr);
    });
}

void UICollectibleItemDetail::OnUpgrade() {
  CollectionAlbumData* album = collectionAlbumData;
  // Checked at the tap, as the button itself is not disabled when the player cannot pay.
  if (!album || !album->CanUpStar()) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(LocKey("材料不足")));
    return;
  }
  // The flashes start ahead of the purchase, on the bars as the last fill left them.
  if (Starbar) Starbar->PlayUpdateAnimation();
  if (PassiveEffect && PassiveEffect->gameObject()->activeSelf())
    for (std::size_t i = 1; i < PassiveEffect->bars.size(); ++i) PassiveEffect->bars[i]->PlayUpdateAnimation();
  // The star-up counts the carnival's album task itself.
  album->DoStarUp();
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_GetPet");
}

void UICollectibleItemDetail::ShowTipBubble(engine::RectTransform* rt) {
  if (!rt || !TipBubble || !Background) return;
  // A point 1.1 times the cell's height above its pivot, so 220 units for a cell of 200. It passes
  // through world space because cell and card have different parents.
  const engine::Vec3 world = rt->TransformPoint({0, 1.1f * rt->rect().height, 0});
  const engine::Vec3 local = Background->InverseTransformPoint(world);
  // Just the height follows the cell; x is set to 0 whichever cell was tapped.
  TipBubble->transform()->set_anchoredPosition({0, local.y});
  TipBubble->DoAnimation();
  ShowC(ClickMask, true);
}

void UICollectibleItemDetail::HideTipBubble() {
  // The pet stays in the hidden bubble for the next tap; the next refill or closing the panel
  // releases it.
  ShowC(TipBubble, false);
  ShowC(ClickMask, false);
}

void UICollectibleItemDetail::DoEvent(int eventID, const EventArgs& /*args*/) {
  // The arguments are ignored, so a change to any album refills the panel. This is also how the
  // result of DoStarUp reaches the screen.
  if (eventID == static_cast<int>(EventID::RefreshCollection)) InitUI();
}

void UICollectibleItemDetail::OnClose() {
  TweenCacheHelper::ClearTypeCache<UICollectibleItemDetail>();
  // The opening pop runs on these two and may still be going if the panel is closed at once.
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  if (TipBubble) TipBubble->ReleasePet();
  for (MyButton* b : {CloseButton, DesButton, SetButton, UpgradeButton})
    if (b) {
      b->onClick().RemoveAllListeners();
      engine::DOKill(b->transform());
    }
  // The cells belong to the pool, not to this panel. Each goes back once, and the cleared pointers
  // keep a later call from touching a cell that someone else may be using.
  if (UICollectibleItem && !UICollectibleItem->IsInPool()) UICollectibleItem->RecycleSelf();
  UICollectibleItem = nullptr;
  if (PassiveEffectForItem) {
    for (PoolObj* cell :
         {static_cast<PoolObj*>(PassiveEffectForItem->EquipItem), static_cast<PoolObj*>(PassiveEffectForItem->PetItem)})
      if (cell && !cell->IsInPool()) cell->RecycleSelf();
    PassiveEffectForItem->EquipItem = nullptr;
    PassiveEffectForItem->PetItem = nullptr;
  }
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
