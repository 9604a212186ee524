/*
 * Supplies the pieces that pet screens share: text and colour helpers, the pooled pet figure, and
 * small widgets, each with a builder. A builder creates the nodes, adds the component, sets its
 * mode where it has one and binds its fields; the screen then calls SetData with a pet, as often
 * as the shown pet changes. Widgets remember that pet, and the handlers wired in Start read it at
 * the moment of the tap to open a detail panel. Mode separates the List look, which reflects the
 * super level, from the plainer Card look.
 */
#include "screens/companions/pets/pet_card.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/pet_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/tables/collection_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_preview.h"
#include "screens/screen_helpers.h"

namespace Ostrel::petcard {

namespace {

using PetScreenHelpers::kPlate;
using ScreenHelpers::SetSprite;
using ScreenHelpers::Unwire;
using namespace Palette;
using engine::ui::TextAnchor;
using CT = ColorHelper::EColorType;

// Four icons five levels apart span the 20 levels that MilestoneBase and MilestoneFill work with.
// Changing one of these numbers means changing them all.
constexpr int kMilestones = 4;
constexpr engine::Color kTrack{0.05f, 0.06f, 0.12f, 1};
constexpr engine::Color kFill{0.95f, 0.68f, 0.2f, 1};
// The frame colour of each rarity, where the icon atlas has none.
constexpr std::array<engine::Color, 8> kPetRareColors{{{0.7f, 0.72f, 0.8f, 1},
                                                       {0.55f, 0.82f, 0.35f, 1},
                                                       {0.35f, 0.72f, 0.95f, 1},
                                                       {0.8f, 0.6f, 1, 1},
                                                       {0.98f, 0.78f, 0.3f, 1},
                                                       {1, 0.5f, 0.55f, 1},
                                                       {1, 0.5f, 0.8f, 1},
                                                       {0.85f, 0.7f, 1, 1}}};

void SetText(MyText* text, std::string_view value) {
  if (text) text->set_text(std::string(value));
}

void Grey(engine::ui::Graphic* g, bool grey) {
  if (grey) UtilExtension::SetGray(g);
  else UtilExtension::Reset(g);
}

// Expects a node already sized and placed. The text starts empty and shrinks to fit, from size
// down to 16.
UINode& PetCardLabel(UINode& n, float size, engine::Color color, TextAnchor align = TextAnchor::MiddleCenter) {
  return n.Text("", size, align).BestFit(16, size).Bold().TextColor(color).NoRaycast();
}

}  // namespace

// The clamp keeps any rarity inside the eight colours: -1 takes the first and 9 the last.
engine::Color RareColor(int rare) { return kPetRareColors[static_cast<std::size_t>(std::clamp(rare, 0, 7))]; }

// Builds a skeleton figure with a tinted glow as its visual. The glow starts hidden, and PlayFlash
// shows it for the length of an animation.
engine::anim::SkeletonFigure* BuildFlash(UINode& parent, std::string name) {
  engine::anim::SkeletonFigure* figure = nullptr;
  parent.Child(std::move(name), [&](UINode& f) {
    f.Stretch().NoRaycast();
    figure = f.Add<engine::anim::SkeletonFigure>();
    figure->SetSkeletonData("UIPetSkeletonVFX");
    f.Child("Visual", [&](UINode& v) {
      v.Stretch().Image().Color({1, 0.9f, 0.5f, 0.45f}).NoRaycast().Active(false);
      figure->set_visual(v.go());
    });
  });
  return figure;
}

// Plays a flash once and lights its glow meanwhile. False means there is no figure or no such
// animation; true means the name was found, even if no glow could be shown.
bool PlayFlash(engine::anim::SkeletonFigure* flash, std::string_view animation) {
  if (!flash || !flash->skeletonData().FindAnimation(animation)) return false;
  // Empties the track first, so that a flash still running is dropped and the new one starts from
  // its beginning.
  flash->state().ClearTrack(0);
  engine::anim::TrackEntryPtr entry = flash->state().SetAnimation(0, animation, false);
  engine::GameObject* glow = flash->visual();
  if (!entry || !glow) return true;
  glow->SetActive(true);
  // The glow may be destroyed before the animation completes, so the handler keeps a weak handle
  // and not the raw pointer.
  engine::Weak<engine::GameObject> shown(glow);
  entry->Complete += [shown](engine::anim::TrackEntry&) {
    if (engine::GameObject* g = shown.Get()) g->SetActive(false);
  };
  return true;
}

std::string_view RareKey(int rare) { return kRareKeys[static_cast<std::size_t>(std::clamp(rare, 0, 7))]; }

// Integer division drops the remainder, giving the start of the current block of 20: level 37
// gives 20, and level 40 gives 40.
int MilestoneBase(int curLevel) { return curLevel / 20 * 20; }

// The share of the current block already covered: level 37 gives 17 / 20 = 0.85, and level 40
// starts again at 0.
float MilestoneFill(int curLevel) { return static_cast<float>(curLevel % 20) / 20.0f; }

// Formats "owned/need" with the owned part coloured by whether it covers the need; an exact match
// counts as enough.
std::string CountText(long long owned, int need) {
  // The cap keeps the 64-bit count within int range for int2String. The comparison below uses the
  // uncapped count.
  const std::string have = UtilExtension::int2String(static_cast<int>(std::min<long long>(owned, 2000000000)));
  return ColorHelper::ToColorText(have, owned >= need ? CT::GainsText : CT::DangerousText) + "/" +
         UtilExtension::int2String(need);
}

// Takes a value already in percent: 12.5 gives "12.50%", not 1250.
std::string Percent(double value) { return fmt::format("{:.2f}%", value); }

// Shows a line's bonus and, in brackets, how much of its maximum that is: a ValueUp of 3 with a
// MaxValue of 12 ends in "+3.00% (25.00%)". The whole text takes the colour of the line's quality.
std::string LineText(const CultivationData& line, std::string_view sep) {
  const std::string name = UtilExtension::AsLocalization(IdName(line.AttributeID));
  // A maximum of zero or less gives a share of 0 and avoids the division.
  const double share = line.MaxValue > 0 ? line.ValueUp * 100.0 / line.MaxValue : 0.0;
  const std::string text = fmt::format("{}{}+{:.2f}% ({:.2f}%)", name, sep, line.ValueUp, share);
  return ColorHelper::ToColorText(text, static_cast<CT>(std::clamp(line.QualityLv, 0, 7)));
}

// Fills the marks in a skill's description with its numbers at a given step. Step 0 gives the base
// values; with SkillDMG 100 and DMGUp 10, step 3 puts 130 in place of XX.
std::string SkillStepText(const PetSkillData& skill, bool super, int step) {
  std::string text = UtilExtension::AsLocalization(super ? skill.SuperDes : skill.Des);
  const auto replace = [&text](std::string_view mark, float value) {
    const std::string with = fmt::format("{}%", value);
    // Each occurrence is replaced, and the search resumes behind the inserted text, so that text
    // is never scanned again.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
      text.replace(at, mark.size(), with);
  };
  const auto i = static_cast<float>(step);
  replace("XX", skill.SkillDMG + skill.DMGUp * i);
  // YY and ZZ take the first two entries of Value. A shorter list leaves its marks as they are,
  // and a missing ValupUp entry means that the value doesn't grow with the step.
  for (std::size_t k = 0; k < 2 && k < skill.Value.size(); ++k) {
    const float up = k < skill.ValupUp.size() ? skill.ValupUp[k] : 0.0f;
    replace(k == 0 ? "YY" : "ZZ", skill.Value[k] + up * i);
  }
  return text;
}

std::vector<PetData*> SortedOwnedPets() { return UIPetShowPetPanel::SortedPets(); }

// Replaces the pet standing under host. Earlier figures go back to the pool first, so a null pet
// simply empties the host and returns null. The returned figure belongs to the pool; the next call
// with the same host recycles it.
PetBase* ShowFigure(engine::RectTransform* host, const PetData* pet) {
  if (!host) return nullptr;
  // Walks backwards, because recycling may take a child out of the host and shift the ones behind
  // it. Children without a PetBase are left alone.
  for (int i = host->gameObject()->childCount() - 1; i >= 0; --i)
    if (auto* old = host->gameObject()->GetChild(i)->GetComponent<PetBase>(); old && !old->IsInPool())
      old->RecycleSelf();
  PoolManager* pool = GameEntry::Pool();
  if (!pet || !pool) return nullptr;
  // Has to come before CreateObj, which asks the pool for the fighter by its asset name.
  RegisterFighterTemplates();
  PetBase* figure = pool->CreateObj<PetBase>(pet->SuperLv() >= 1 ? pet->SuperAssetName : pet->AssetName, host);
  if (figure) {
    figure->Init(nullptr);
    figure->PlayAnim("idle", true);
  }
  return figure;
}

// ---- Widgets

void QualityBar::SetData(const PetData* pet) {
  petData = pet;
  // A null pet clears the stored pointer and leaves the last look on screen.
  if (!pet) return;
  if (Frame) Frame->set_color(kPetRareColors[static_cast<std::size_t>(std::clamp(pet->Rare, 0, 7))]);
  if (QualtyText) QualtyText->ChangeKey(RareKey(pet->Rare));
  if (TreasuresFrame) TreasuresFrame->SetActive(mode == Mode::List && pet->SuperLv() > 0);
}

// Wired once for the widget's life. The handler reads petData at the tap, so SetData can swap the
// pet without wiring again, and a tap with no pet does nothing.
void SkillShowContainer::Start() {
  if (!TresuresPetIconFrame) return;
  TresuresPetIconFrame->onClick().AddListener([this] {
    if (!petData) return;
    auto record = std::make_shared<UIPetUpgradeEffectsSkillsData>();
    // The record holds a mutable pointer while the widget keeps a const one.
    record->PetData = const_cast<PetData*>(petData);
    OpenPanel(PanelID::UIPetUpgradeEffectsSkills, UILevel::PopUI, std::move(record));
  });
}

void SkillShowContainer::OnDestroy() { Unwire(TresuresPetIconFrame); }

void SkillShowContainer::SetData(const PetData* pet) {
  petData = pet;
  if (!pet) return;
  // The super icon and the Perfect mark belong to List mode; a Card shows the normal icon even for
  // a pet with a super level.
  const bool super = mode == Mode::List && pet->SuperLv() > 0;
  if (TresuresPetIconFrame)
    SetSprite(dynamic_cast<engine::ui::Image*>(TresuresPetIconFrame->targetGraphic()), pet->IconFrame);
  SetSprite(PetIcon, super ? pet->IconSuper : pet->IconName);
  if (Perfect) Perfect->SetActive(super);
  SetText(PetLeveValuel, fmt::format("LV{}", pet->CurLevel()));
}

void PetAttributeBar::SetData(const PetData* pet) {
  if (!pet) return;
  // List mode runs numbers through int2String, while Card mode prints the plain digits.
  const auto num = [this](int v) { return mode == Mode::List ? UtilExtension::int2String(v) : std::to_string(v); };
  SetText(LevelValue, "LV" + num(pet->CurLevel()));
  SetText(HPValue, num(pet->CurHp()));
  SetText(ATKValue, num(pet->CurAtk()));
  SetText(DEFValue, num(pet->CurDef()));
}

// Shows one milestone's level and greys its icon until the pet has reached it.
void LevelIcon::SetData(int lv, bool reached) {
  level = lv;
  reached_ = reached;
  SetText(Value, std::to_string(lv));
  Grey(Icon, !reached);
}

void UpgradeEffectsBar::Start() {
  if (!TipButton) return;
  TipButton->onClick().AddListener([this] {
    if (!petData) return;
    auto record = std::make_shared<UIPetUpgradeEffectsAttributesData>();
    record->PetData = const_cast<PetData*>(petData);
    OpenPanel(PanelID::UIPetUpgradeEffectsAttributes, UILevel::PopUI, std::move(record));
  });
}

void UpgradeEffectsBar::OnDestroy() { Unwire(TipButton); }

// Draws progress through the current block of 20 levels. At level 33 the base is 20 and the bar
// stands at 13 / 20 = 0.65; the icons read 20, 25, 30 and 35, the first three in colour and the
// last grey.
void UpgradeEffectsBar::SetData(const PetData* pet) {
  petData = pet;
  if (!pet) return;
  const int level = pet->CurLevel();
  if (LevelValueBar) LevelValueBar->set_fillAmount(MilestoneFill(level));
  SetText(UpgradeEffectsDes, pet->GetNextStepPassiveText());
  const int base = MilestoneBase(level);
  for (std::size_t i = 0; i < LevelIconList.size(); ++i) {
    const int at = base + 5 * static_cast<int>(i);
    if (LevelIconList[i]) LevelIconList[i]->SetData(at, at <= level);
  }
}

void TreasuresShowContainer::Start() {
  // A Card gets no handler. The test reads mode once, so mode must be set before Start runs;
  // BuildTreasures sets it right after adding the component.
  if (!TresuresPetIconFrame || mode != Mode::List) return;
  TresuresPetIconFrame->onClick().AddListener([this] {
    DataManager* data = GameEntry::Data();
    if (!petData || !data) return;
    auto record = std::make_shared<UICollectibleItemDetailData>();
    // The statue's album entry is found by the pet's ID plus a fixed suffix, the same key SetData
    // uses. A pet without such an entry opens nothing.
    record->CollectionAlbumData = data->GetCollectionAlbumData(petData->ID + "雕像");
    if (!record->CollectionAlbumData) return;
    OpenPanel(PanelID::UICollectibleItemDetail, UILevel::PopUI, std::move(record));
  });
}

void TreasuresShowContainer::OnDestroy() { Unwire(TresuresPetIconFrame); }

void TreasuresShowContainer::SetData(const PetData* pet) {
  petData = pet;
  if (!pet) return;
  auto* frame = TresuresPetIconFrame ? dynamic_cast<engine::ui::Image*>(TresuresPetIconFrame->targetGraphic())
                                     : nullptr;
  // A Card shows the pet itself and returns before the statue lookup and the greying, which apply
  // to List mode.
  if (mode == Mode::Card) {
    SetSprite(PetIcon, pet->IconName);
    SetSprite(frame, pet->IconFrame);
    return;
  }
  DataManager* data = GameEntry::Data();
  const CollectionAlbumData* statue = data ? data->GetCollectionAlbumData(pet->ID + "雕像") : nullptr;
  // Without an entry the sprites stay as they were, but the greying below is still applied.
  if (statue) {
    SetSprite(PetIcon, statue->IconName);
    SetSprite(frame, statue->FrameName());
  }
  // Frame, icon and plate stay grey until the super level rises above 0. Grey also resets them, so
  // a reused widget regains its colours.
  grey_ = pet->SuperLv() <= 0;
  Grey(frame, grey_);
  Grey(PetIcon, grey_);
  Grey(Container, grey_);
}

// ---- Builders

QualityBar* BuildQualityBar(UINode& parent, Mode mode) {
  // Filled inside the Child callback, which runs before Child returns, so the pointer is ready for
  // the return below. The other builders here work the same way.
  QualityBar* bar = nullptr;
  parent.Child("QualityBar", [&](UINode& q) {
    q.Size(220, 70).Image().Color(kPetRareColors[0]).NoRaycast();
    bar = q.Add<QualityBar>();
    bar->mode = mode;
    q.Bind(bar->Frame);
    q.Child("QualtyText", [&](UINode& t) {
      t.Stretch(6, 4, 6, 4).LocText(kRareKeys[0], 38).BestFit(18, 38).Bold();
      t.TextColor(kInk).NoRaycast().Bind(bar->QualtyText);
    });
    q.Child("TreasuresFrame", [&](UINode& f) {
      f.Anchor(1, 1).At(-4, -4).Size(36, 36).Image().Color(kGold).NoRaycast().Bind(bar->TreasuresFrame);
      f.Active(false);
    });
  });
  return bar;
}

SkillShowContainer* BuildSkillShow(UINode& parent, Mode mode) {
  SkillShowContainer* show = nullptr;
  parent.Child("SkillShowContainer", [&](UINode& s) {
    s.Size(170, 210);
    show = s.Add<SkillShowContainer>();
    show->mode = mode;
    s.Child("TresuresPetIconFrame", [&](UINode& f) {
      f.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(160, 160).Button().Color(kCellPlate).Bind(show->TresuresPetIconFrame);
      f.Child("PetIcon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(show->PetIcon); });
      f.Child("Perfect", [&](UINode& p) {
        p.Anchor(0, 1).Pivot(0, 1).At(4, -4).Size(40, 40).Image().Color(kGold).NoRaycast().Bind(show->Perfect);
        p.Active(false);
      });
    });
    s.Child("PetLeveValuel", [&](UINode& t) {
      PetCardLabel(t.Anchor(0.5f, 0).Pivot(0.5f, 0).Size(170, 46), 34, kText).Bind(show->PetLeveValuel);
    });
  });
  return show;
}

PetAttributeBar* BuildAttributeBar(UINode& parent, Mode mode) {
  PetAttributeBar* bar = nullptr;
  parent.Child("PetAttributeBar", [&](UINode& a) {
    a.Size(940, 90).Image().Color(kPlate).NoRaycast().HLayout(10).KeepChildSizes();
    bar = a.Add<PetAttributeBar>();
    bar->mode = mode;
    // Adds one cell to the row and binds its text to the given member, taken by reference so that
    // the write lands in the bar.
    const auto cell = [&](const char* name, std::string_view key, MyText*& field) {
      a.Child(name, [&](UINode& c) {
        c.Size(220, 80);
        // The level has no key because SetData writes "LV" into the value. Its text takes the full
        // 220 width; in the other cells the key takes 110 and the value 106, which leaves a gap of
        // 4.
        if (!key.empty()) {
          c.Child("Key", [&](UINode& k) {
            k.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(110, 70).LocText(key, 32, TextAnchor::MiddleRight).BestFit(14, 32);
            k.TextColor(kMuted).NoRaycast();
          });
        }
        c.Child("Value", [&](UINode& v) {
          PetCardLabel(v.Anchor(1, 0.5f).Pivot(1, 0.5f).Size(key.empty() ? 220 : 106, 70), 36, kText,
                       TextAnchor::MiddleLeft)
              .Bind(field);
        });
      });
    };
    cell("LevelValue", {}, bar->LevelValue);
    cell("HPValue", LocKey("生命"), bar->HPValue);
    cell("ATKValue", LocKey("攻击力"), bar->ATKValue);
    cell("DEFValue", LocKey("防御"), bar->DEFValue);
  });
  return bar;
}

UpgradeEffectsBar* BuildUpgradeEffects(UINode& parent) {
  UpgradeEffectsBar* bar = nullptr;
  parent.Child("UpgradeEffectsBar", [&](UINode& u) {
    u.Size(940, 220).Image().Color(kPlate).NoRaycast();
    bar = u.Add<UpgradeEffectsBar>();
    u.Child("LevelValueBarBack", [&](UINode& back) {
      back.Anchor(0.5f, 1).Pivot(0.5f, 1).At(-40, -50).Size(760, 20).Image().Color(kTrack).NoRaycast();
      back.Child("LevelValueBar", [&](UINode& f) {
        f.Stretch().Image().Color(kFill).Filled(engine::ui::Image::FillMethod::Horizontal, 0).NoRaycast();
        f.Bind(bar->LevelValueBar);
      });
      back.Child("LevelIconList", [&](UINode& list) {
        list.Stretch();
        for (int i = 0; i < kMilestones; ++i) {
          list.Child("LevelIcon" + std::to_string(i), [&](UINode& n) {
            // Places icon i at i / 4 of the track, matching the fill: the fourth icon stands at
            // 0.75, where MilestoneFill puts level 35, since 15 / 20 = 0.75.
            n.Anchor(static_cast<float>(i) / kMilestones, 0.5f).Size(70, 70).Image().Color(kGold).NoRaycast();
            auto* icon = n.Add<LevelIcon>();
            n.Bind(icon->Icon);
            n.Child("Value", [&](UINode& t) { PetCardLabel(t.Stretch(), 30, kInk).Bind(icon->Value); });
            // The order of this list matters: SetData gives entry i the level base + 5 * i, so
            // icons must be added from left to right.
            bar->LevelIconList.push_back(icon);
          });
        }
      });
    });
    u.Child("TipButton", [&](UINode& b) {
      b.Anchor(1, 1).Pivot(1, 1).At(-16, -16).Size(80, 70).Button().Color(kButton).Bind(bar->TipButton);
      b.Child("Label",
              [](UINode& l) { l.Stretch().Text("?", 44).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
    u.Child("UpgradeEffectsDes", [&](UINode& t) {
      t.Stretch(30, 14, 30, 110);
      PetCardLabel(t, 32, kText, TextAnchor::MiddleLeft).Bind(bar->UpgradeEffectsDes);
    });
  });
  return bar;
}

TreasuresShowContainer* BuildTreasures(UINode& parent, Mode mode) {
  TreasuresShowContainer* show = nullptr;
  parent.Child("TreasuresShowContainer", [&](UINode& s) {
    s.Size(180, 210).Image().Color(kPlate).NoRaycast();
    show = s.Add<TreasuresShowContainer>();
    show->mode = mode;
    // The plate is bound too, so that SetData can grey it together with the frame and icon.
    s.Bind(show->Container);
    s.Child("TresuresPetIconFrame", [&](UINode& f) {
      f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -10).Size(150, 150).Button().Color(kCellPlate);
      f.Bind(show->TresuresPetIconFrame);
      f.Child("PetIcon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(show->PetIcon); });
    });
    s.Child("Label", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).Size(170, 44).LocText(LocKey("至宝"), 30).BestFit(14, 30).Bold();
      t.TextColor(kGold).NoRaycast();
    });
  });
  return show;
}

}  // namespace Ostrel::petcard
