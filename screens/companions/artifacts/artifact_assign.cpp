/*
 * Builds and runs the tab where artifacts are put into slots: a slot row with a figure on top, and
 * below it one area shared by the slots' skill cards and the awakening panel. The tab holds the
 * chosen artifact, the chosen slot and the slide flag, and pushes them into its parts through
 * their SetData; the parts answer through callbacks that hold weak references. A slot press slides
 * the cards out and the awakening panel in, then the deploy button equips or unloads and all parts
 * are redrawn from player data. AssignContainer::SetData has to run before the slots react, since
 * it wires them. Disabling the tab puts the cards back.
 */
#include "screens/companions/artifacts/artifact_assign.h"

#include <memory>
#include <string>
#include <utility>

#include "core/kernel/event_args.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/player_data_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "screens/companions/artifacts/artifact_parts.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/artifact_transmog.h"
#include "screens/screen_helpers.h"

namespace Ostrel::UI::UIArtifact {

namespace {

using artifactparts::CountText;
using artifactparts::FillStars;
using artifactparts::GrowChildrenInTurn;
using artifactparts::kArrow;
using artifactparts::KeyButton;
using artifactparts::kGood;
using artifactparts::kPlate;
using artifactparts::kPlateDark;
using artifactparts::kSelect;
using artifactparts::Label;
using artifactparts::Loc;
using artifactparts::LocXX;
using artifactparts::Percent;
using artifactparts::PopFromZero;
using artifactparts::ReleaseFigures;
using artifactparts::SetSprite;
using artifactparts::SetText;
using artifactparts::Show;
using artifactparts::ShowIdleFigure;
using artifactparts::StarRow;
using artifactparts::SymbolButton;
using artifactparts::Toast;
using engine::ui::TextAnchor;
using ScreenHelpers::Unwire;
using ScreenHelpers::Wire;

// Badges: by rarity 4..6 on the slots, by slot on the cards.
constexpr engine::Color kRareColors[] = {{0.4f, 0.18f, 0.62f, 1}, {0.6f, 0.32f, 0.02f, 1}, {0.62f, 0.12f, 0.12f, 1}};
// Indexed by slot, so a caller has to check for 0..2 first, as UIArtifactEquipCard::SetData does.
constexpr engine::Color kSlotColors[] = {{0.12f, 0.32f, 0.66f, 1}, {0.12f, 0.42f, 0.18f, 1}, {0.52f, 0.18f, 0.48f, 1}};
constexpr engine::Color kGrey{0.45f, 0.47f, 0.52f, 1};

// Height of both sliding panels; DoPanelAnimation takes its travel from it through HeightOf.
constexpr float kSlidingHeight = 770;
// Shared by the equipped, locked and empty card, so a slot changing its state does not move the
// cards below it.
constexpr float kCardHeight = 228;

void SetColor(engine::ui::Image* image, engine::Color c) {
  if (image) image->set_color(c);
}

// "神器栏位解锁1" and "神器栏位解锁2", the unlocks of the second and third slot.
std::string LockKey(int index) { return "神器栏位解锁" + std::to_string(index); }

// Index of the last open slot: callers treat a slot as locked when its index is greater. Without
// the manager it is 0, which leaves just the first slot open.
int LockIndex() {
  const ArtifactManager* track = GameEntry::Artifact();
  return track ? ArtifactUIDataHelper::LockIndex(*track) : 0;
}

// Reads the height given by Size in the template; a missing rect counts as 0, so a slide would
// then travel nowhere.
float HeightOf(engine::RectTransform* rect) { return rect ? rect->sizeDelta().y : 0; }

}  // namespace

// ------------------------------------------------------------------ slot

void ArtifactSlotItem::SetData(ArtifactData* data) {
  // Each redraw starts by taking the lock off, so Lock has to be called after SetData, never
  // before it.
  artifactData = data;
  lockText.clear();
  Show(LockIcon, false);
  if (!data) {
    Show(AddIcon, true);
    Show(ItemBg, false);
    Show(StarContainer, false);
    Show(LevelContainer, false);
    return;
  }
  Show(AddIcon, false);
  // The selection frame goes off here while isSelected keeps its value; SetSelected has to run
  // afterwards for the frame to show on a filled slot.
  Show(Frame, false);
  Show(ItemBg, true);
  SetSprite(ItemBg, data->IconFrame);
  SetSprite(Icon, data->IconName);
  const int awakening = data->AwakeningLv();
  Show(LevelContainer, awakening > 0);
  if (awakening > 0) {
    // Rarity 4 gives index 0 and rarity 6 gives index 2. Any other rarity leaves the badge in the
    // colour it had.
    const int rare = data->Rare - 4;
    if (rare >= 0 && rare < 3) SetColor(LevelContainerImage, kRareColors[rare]);
    SetText(LevelText, "+" + std::to_string(awakening));
  }
  const bool stars = data->CanStarUp == 1;
  Show(StarContainer, stars);
  if (stars) FillStars(StarContainer, data->StarCount());
}

// Covers whatever SetData drew, including an artifact. The text is not drawn on the slot: it is
// kept for the tip that SlotItemClickEvent shows on a press.
void ArtifactSlotItem::Lock(std::string text) {
  lockText = std::move(text);
  Show(AddIcon, false);
  Show(LockIcon, true);
  Show(ItemBg, false);
  Show(StarContainer, false);
  Show(LevelContainer, false);
}

// The lock icon's active flag is the lock state itself; there is no second flag to keep in step,
// so hiding the icon unlocks the slot.
bool ArtifactSlotItem::IsLocked() const { return LockIcon && LockIcon->activeSelf(); }

void ArtifactSlotItem::SetSelected(bool on) {
  isSelected = on;
  Show(Frame, on);
}

// ------------------------------------------------------ slots and figure

void ArtifactContainerA::Start() {
  // A repeated call stops here, so the buttons are wired once.
  if (wired_) return;
  wired_ = true;
  Wire(TipButton, [] { OpenPanel(PanelID::UIArtifactAssignRule, UILevel::PopUI); });
  // The handlers can be called after this component is gone, so they hold a weak reference and
  // test it on each press.
  engine::Weak<ArtifactContainerA> self(this);
  Wire(TotalSupButton, [self] {
    ArtifactContainerA* c = self.Get();
    if (!c || !c->TotalSupButton) return;
    UIDesTipBubbleData data;
    data.Name = "Test";
    data.Des = "Test";
    const engine::Vec3 at = c->TotalSupButton->transform()->position();
    UIDesTipBubble::ToShowByWorldPosition(at.x, at.y, nullptr, std::move(data));
  });
  // Passes the state the button shows, not the one wanted: true means the slot's artifact is
  // deployed and the press should unload it.
  Wire(InteractionButton, [self] {
    if (ArtifactContainerA* c = self.Get(); c && c->onInteraction) c->onInteraction(c->_isEquip);
  });
}

// The slot buttons are wired by AssignContainer::SetData but released here, because this component
// holds the slots.
void ArtifactContainerA::OnDestroy() {
  Unwire(TipButton);
  Unwire(TotalSupButton);
  Unwire(InteractionButton);
  for (ArtifactSlotItem* slot : slotItems)
    if (slot) Unwire(slot->Button);
  ReleaseFigure();
}

// Redraws each slot from player data, then locks those past the last open index. With LockIndex()
// at 1, slots 0 and 1 stay open and slot 2 is covered with the text of LockKey(2). The cover goes
// on even if the slot holds an artifact.
void ArtifactContainerA::SetData() {
  const int open = LockIndex();
  for (int i = 0; i < kSlots; ++i) {
    ArtifactSlotItem* slot = slotItems[static_cast<std::size_t>(i)];
    if (!slot) continue;
    slot->SetData(AssignContainer::SlotArtifact(i));
    if (i > open) slot->Lock(Loc(LockKey(i)));
  }
}

// Takes the present state: true shows the unload look, false the equip look. The flag is stored
// because the next press hands it to onInteraction.
void ArtifactContainerA::ChangeButton(bool equip) {
  _isEquip = equip;
  SetSprite(InteractionImage, equip ? ArtifactUIDataHelper::MidRedButtonName : ArtifactUIDataHelper::MidYelloButtonName,
            AtlasType::UIPanelAtlas);
  SetColor(InteractionImage, equip ? Palette::kClose : Palette::kButton);
  SetText(InteractionText, Loc(equip ? "卸下" : "装备"));
}

void ArtifactContainerA::ReleaseFigure() { ReleaseFigures(ArtifactContainer); }

// An empty slot clears the figure, so the one of the slot chosen before does not stay on show.
void ArtifactContainerA::SetFigure(ArtifactData* data) {
  if (data) {
    ShowIdleFigure(ArtifactContainer, *data);
  } else {
    ReleaseFigure();
  }
}

// ----------------------------------------------------------------- cards

std::string UIArtifactEquipCard::DesKey(const ArtifactData& data) {
  // Skill levels count from 1 and the list from 0, so level 3 reads UltimateDes[2]. No skill data,
  // level 0 or a level past the list gives an empty key. An artifact that can gain stars and has
  // them all uses the key with "1" added, so "abc" becomes "abc1".
  const ArtifactSkillData* skill = ArtifactUIDataHelper::GetSkillData(data);
  const int at = data.SkillLv() - 1;
  if (!skill || at < 0 || at >= static_cast<int>(skill->UltimateDes.size())) return std::string();
  std::string key = skill->UltimateDes[static_cast<std::size_t>(at)];
  if (data.CanStarUp == 1 && data.IsMaxStar()) key += "1";
  return key;
}

// The badge is set before the null test, so it follows the slot even without data; slot 0 shows
// "1". An index outside 0..2 keeps the badge's old colour.
void UIArtifactEquipCard::SetData(ArtifactData* data, int index) {
  artifactData = data;
  if (index >= 0 && index < 3) SetColor(LevelContainer, kSlotColors[index]);
  SetText(LevelText, std::to_string(index + 1));
  if (!data) return;
  SetSprite(Icon, data->IconName);
  SetSprite(ArtifactItemContainer, data->IconFrame);
  const bool stars = data->CanStarUp == 1;
  Show(StarPanel, stars);
  if (stars) FillStars(StarPanel, data->StarCount());
  SetText(ArtifactDesText, Loc(DesKey(*data)));
  // "Name 等级.3"; a level word that ends in its own dot ("Lv.") takes no second one.
  std::string level = Loc("等级");
  // The empty test has to come first: back() on an empty string is undefined.
  if (level.empty() || level.back() != '.') level += ".";
  SetText(ArtifactNameLevelText, Loc(data->Name) + " " + level + std::to_string(data->SkillLv()));
}

// Builds the card with its fields bound but without content; ArtifactUltiamte::SetData gets cards
// of this type from the pool and fills them through SetData.
engine::GameObject* UIArtifactEquipCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(940, kCardHeight).Image().Color(kPlate).NoRaycast();
  auto* card = root.Add<UIArtifactEquipCard>();
  root.Child("ArtifactItemContainer", [&](UINode& f) {
    f.Anchor(0, 1).Pivot(0, 1).At(20, -14).Size(150, 150).Image().NoRaycast().Bind(card->ArtifactItemContainer);
    f.Child("Icon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(card->Icon); });
  });
  root.Child("LevelContainer", [&](UINode& l) {
    l.Anchor(0, 1).Pivot(0, 1).At(8, -6).Size(54, 54).Image().NoRaycast().Bind(card->LevelContainer);
    l.Child("LevelText", [&](UINode& t) { Label(t.Stretch(), 34, engine::Color::White()).Bind(card->LevelText); });
  });
  root.Child("StarPanel", [&](UINode& s) {
    StarRow(s.Anchor(0, 0).Pivot(0, 0).At(20, 12).Size(150, 30), ArtifactData::kMaxStar, 28, 2);
    s.Bind(card->StarPanel);
  });
  root.Child("ArtifactNameLevelText", [&](UINode& t) {
    Label(t.Anchor(0, 1).Pivot(0, 1).At(196, -14).Size(720, 60), 40, Palette::kGold, TextAnchor::MiddleLeft)
        .Bind(card->ArtifactNameLevelText);
  });
  root.Child("ArtifactDesText", [&](UINode& t) {
    Label(t.Anchor(0, 1).Pivot(0, 1).At(196, -80).Size(720, 136), 30, Palette::kText, TextAnchor::UpperLeft)
        .Bind(card->ArtifactDesText);
  });
  return root.go();
}

engine::GameObject* UIArtifactLockCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(940, kCardHeight).Image().Color(kPlateDark).NoRaycast();
  auto* card = root.Add<UIArtifactLockCard>();
  root.Child("LockIcon", [](UINode& i) {
    i.At(-300, 0).Size(120, 120).Image().Color(kPlate).NoRaycast();
    i.Child("Lock", [](UINode& t) {
      t.Stretch(6, 6, 6, 6).LocText("未解锁", 30).BestFit(16, 30).TextColor(Palette::kMuted).NoRaycast();
    });
  });
  root.Child("UnLockText", [&](UINode& t) {
    // LockKey(1) is just the starting text. ArtifactUltiamte::SetData changes the key to that of
    // the slot the card stands for.
    t.At(80, 0).Size(620, 90).LocText(LockKey(1), 42).BestFit(22, 42).TextColor(Palette::kMuted).NoRaycast();
    card->UnLockText = t.Get<LocalizationText>();
  });
  return root.go();
}

// The text is the same for every empty slot, so the component binds no fields and needs no SetData
// after creation.
engine::GameObject* UIArtifactNoEquipCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(940, kCardHeight).Image().Color(kPlateDark).NoRaycast();
  root.Add<UIArtifactNoEquipCard>();
  root.Child("AddIcon",
             [](UINode& i) { i.At(-300, 0).Size(120, 120).Text("+", 96).TextColor(Palette::kMuted).NoRaycast(); });
  root.Child("EmptyText", [](UINode& t) {
    t.At(80, 0).Size(620, 90).LocText("未部署神器", 42).BestFit(22, 42).TextColor(Palette::kMuted).NoRaycast();
  });
  return root.go();
}

// Hands the cards back to the pool. The references are weak because a card may have been destroyed
// or recycled elsewhere meanwhile; such cards are skipped rather than returned twice.
void ArtifactUltiamte::RecycleSelf() {
  for (engine::Weak<PoolObj>& item : _items)
    if (PoolObj* card = item.Get(); card && !card->IsInPool()) {
      // DoAnimation may have left the card at zero or half grown. The tween is stopped first and
      // the scale then restored, or the card's next user would get it too small or still growing.
      engine::DOKill(card->transform());
      card->transform()->set_localScale(engine::Vec3::One());
      card->RecycleSelf(true);
    }
  _items.clear();
}

void ArtifactUltiamte::SetData() {
  // The old cards go back first, so the list never holds two sets. This happens even when there is
  // no pool or content to build new ones with.
  RecycleSelf();
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Content) return;
  const int open = LockIndex();
  for (int i = 0; i < ArtifactContainerA::kSlots; ++i) {
    ArtifactData* data = AssignContainer::SlotArtifact(i);
    PoolObj* card = nullptr;
    // A held artifact wins over the lock. With the last open index at 1, slot 2 gets the lock card
    // when empty but the equipped card when it holds an artifact.
    if (!data && i > open) {
      auto* lock = pool->CreateObj<UIArtifactLockCard>(Content);
      if (lock && lock->UnLockText) lock->UnLockText->ChangeKey(LockKey(i));
      card = lock;
    } else if (!data) {
      card = pool->CreateObj<UIArtifactNoEquipCard>(Content);
    } else if (auto* equip = pool->CreateObj<UIArtifactEquipCard>(Content)) {
      equip->SetData(data, i);
      card = equip;
    }
    // If the pool gave no card, the slot is left out and the others are still built.
    if (!card) continue;
    // In slot order, whatever the pool handed back.
    card->transform()->SetAsLastSibling();
    // Kept so that DoAnimation can find the card and RecycleSelf can return it.
    _items.emplace_back(card);
  }
  if (TitlePanel) TitlePanel->ReBuildLayout();
}

// Grows the cards one after another. The counter moves on for living cards only, so a lost card
// leaves no pause. Three cards start at 0, 0.08 and 0.16 seconds and the last ends at 0.36.
void ArtifactUltiamte::DoAnimation() {
  engine::Tween s = engine::Tweens::Sequence();
  int n = 0;
  for (engine::Weak<PoolObj>& item : _items)
    if (PoolObj* card = item.Get()) {
      engine::DOKill(card->transform());
      // Set at once and not by the sequence, so cards still waiting for their turn are invisible.
      card->transform()->set_localScale(engine::Vec3::Zero());
      s.Insert(0.08f * static_cast<float>(n++), engine::DOScale(card->transform(), 1, 0.2f));
    }
}

// ----------------------------------------------------------- skill part

void TierEffectPanelA::Start() {
  engine::Weak<TierEffectPanelA> self(this);
  Wire(PreviewButton, [self] {
    if (TierEffectPanelA* p = self.Get()) p->PreviewButtonClickEvent();
  });
}

// Releases the buttons by walking ButtonList, where the template puts PreviewButton. A button
// placed outside that list would have to be released separately.
void TierEffectPanelA::OnDestroy() {
  if (ButtonList)
    for (int i = 0; i < ButtonList->childCount(); ++i)
      Unwire(ButtonList->GetChild(i)->gameObject()->GetComponent<MyButton>());
  engine::DOKill(transform());
}

// With null the old picture and texts stay, but artifactData is cleared and the preview button
// then does nothing.
void TierEffectPanelA::SetData(ArtifactData* data) {
  artifactData = data;
  if (!data) return;
  SetSprite(Icon, data->IconName);
  SetSprite(ArtifactButton, data->IconFrame);
  SetText(DesText, ArtifactUIDataHelper::GetArtifactSkillDes(*data));
  SetText(ArtifactName, Loc(data->Name));
  // Has to follow the new description, whose length the layout depends on.
  if (DesContent) DesContent->ReBuildLayout();
}

// Opens the preview for the artifact last given to SetData; the pop-up gets it through its record.
void TierEffectPanelA::PreviewButtonClickEvent() {
  if (!artifactData) return;
  auto record = std::make_shared<UIArtifactUpPreviewData>();
  record->ArtifactData = artifactData;
  OpenPanel(PanelID::UIArtifactUpPreview, UILevel::PopUI, std::move(record));
}

// ---------------------------------------------------------- levels part

void UIArtifactStatsPanelA::SetData(const ArtifactData& data) {
  // Level 3 shows 3 on the left and 4 on the right. At the top level both right-hand texts read
  // "满级", so no level or attack value beyond the last is shown.
  const int lv = data.AwakeningLv();
  const bool top = data.IsMaxAwakening();
  SetText(StatsText, Loc("属性") + ":");
  SetText(PrevAwakeText, LocXX("觉醒XX级", lv));
  SetText(NextAwakeText, top ? Loc("满级") : LocXX("觉醒XX级", lv + 1));
  if (!StatsBar) return;
  SetText(StatsBar->atbText, Loc("攻击继承"));
  SetText(StatsBar->PrevCountText, Percent(data.CutAtk()));
  SetText(StatsBar->NextCountText, top ? Loc("满级") : Percent(data.NextAtk()));
}

// The children are the levels row and the stats row, so a row added to this panel joins the
// animation by itself.
void UIArtifactStatsPanelA::DoAnimation() { GrowChildrenInTurn(transform(), 0.2f, 0.08f); }

// ------------------------------------------------------- awakening panel

void AwakeningPanel::Start() {
  if (wired_) return;
  wired_ = true;
  engine::Weak<AwakeningPanel> self(this);
  Wire(AwakeingButton, [self] {
    if (AwakeningPanel* p = self.Get()) p->OnAwakeningClick();
  });
}

// DoPanelAnimation moves this very transform, so a slide may still be running when the panel is
// destroyed.
void AwakeningPanel::OnDestroy() {
  Unwire(AwakeingButton);
  engine::DOKill(transform());
}

// Draws one artifact: skill, levels, button, cost and the list to pick another from. Null is
// stored too, which turns OnAwakeningClick into a no-op, while the last drawing stays.
void AwakeningPanel::SetData(ArtifactData* data) {
  artifactData = data;
  if (!data) return;
  if (TierEffectPanel) TierEffectPanel->SetData(data);
  if (StatsPanelA) StatsPanelA->SetData(*data);
  // Grey only marks an artifact that is not owned; the button stays wired and pressable.
  SetSprite(AwakeingImage,
            data->IsGet() ? ArtifactUIDataHelper::BigYellowButtonName : ArtifactUIDataHelper::BigGreyButtonName,
            AtlasType::UIPanelAtlas);
  SetColor(AwakeingImage, data->IsGet() ? Palette::kButton : kGrey);
  // An artifact without a core icon keeps the one drawn before.
  if (!data->CoreIconFrame.empty()) SetSprite(Icon, data->CoreIconFrame);
  SetText(CountText, artifactparts::CountText(data->PieceCount(), data->CurNeedPiece()));
  const bool top = data->IsMaxAwakening();
  // At the top level there is no next cost, so the count is hidden and the button's own text
  // changes to "满级".
  Show(AwakePanel, !top);
  if (!top && AwakePanelLayout) AwakePanelLayout->ReBuildLayout();
  if (AwakeningText) AwakeningText->ChangeKey(top ? "满级" : "觉醒");

  if (!items) return;
  std::vector<ArtifactData*> list = TransmogContainer::ArtifactDataList();
  // Counted beforehand because the list is moved into the callback in the Build call, after which
  // it can no longer be asked for its size.
  const int count = static_cast<int>(list.size());
  // The list is made anew for each artifact shown.
  items->Clear();
  // The callback owns the list, so it does not depend on this function's local variable. The rows
  // are pointers to the artifacts themselves.
  items->Build(count, [list = std::move(list), data](UIArtifactItemT& cell, int i) {
    ArtifactData* row = list[static_cast<std::size_t>(i)];
    // The shown artifact is recognised by its address, not by its ID.
    cell.isSelect = row == data;
    cell.SetData(row);
    // A pooled cell may still carry the click of its former row; without this a press would also
    // send that other artifact.
    cell.ClearClickEvents();
    // A press changes nothing in this panel directly. It announces the picked artifact, and the
    // panel follows when SetData is called with it.
    cell.AddClickEvent([row] { EventManager::Send(EventID::RefreshArtifact, MakeEventArgs(row)); });
  });
}

// Tries one awakening step. At the top level DoAwakening is not called at all; a false result from
// it is reported as lacking material. Success redraws nothing here.
void AwakeningPanel::OnAwakeningClick() {
  ArtifactData* data = artifactData;
  if (!data) return;
  // Ownership is not asked: an artifact not owned awakens with its own cores.
  if (data->IsMaxAwakening()) return Toast("满级");
  if (!data->DoAwakening()) Toast("材料不足");
}

// Plays on what is already built, so SetData has to fill the list first for its cells to pop in.
void AwakeningPanel::DoAnimation() {
  if (TierEffectPanel) PopFromZero(TierEffectPanel->transform());
  if (StatsPanelA) StatsPanelA->DoAnimation();
  if (AwakeingButton) PopFromZero(AwakeingButton->transform());
  if (items) items->ForEach([](UIArtifactItemT& cell) { PopFromZero(cell.transform()); });
}

// Returns the list's cells only; artifactData and the texts stay as they were.
void AwakeningPanel::RecycleSelf() {
  if (items) items->Clear();
}

// -------------------------------------------------------------- the tab

ArtifactData* AssignContainer::SlotArtifact(int index) {
  // The one place that decides whether a slot is filled. No player data, an index out of range, a
  // null entry and an entry with an empty ID all come back as null, so callers need a single test.
  const PlayerDataManager* player = GameEntry::PlayerData();
  if (!player || index < 0) return nullptr;
  const std::vector<ArtifactData*> slots = player->ArtifactDatas();
  if (index >= static_cast<int>(slots.size())) return nullptr;
  ArtifactData* data = slots[static_cast<std::size_t>(index)];
  return data && !data->ID.empty() ? data : nullptr;
}

// Fills the whole tab and wires it. If no artifact has been picked yet, the first of all artifacts
// is taken, owned or not, so the awakening panel has something to show.
void AssignContainer::SetData() {
  if (!artifactData)
    if (DataManager* data = GameEntry::Data(); data && !data->GetAllArtifactData().empty())
      artifactData = &data->GetAllArtifactData().front();
  if (ArtifactContainerA) {
    for (int i = 0; i < ArtifactContainerA::kSlots; ++i)
      if (ArtifactSlotItem* slot = ArtifactContainerA->slotItems[static_cast<std::size_t>(i)]) {
        engine::Weak<AssignContainer> self(this);
        // SetData can run many times; releasing the button first keeps each slot at one handler.
        Unwire(slot->Button);
        Wire(slot->Button, [self, i] {
          if (AssignContainer* tab = self.Get()) tab->SlotItemClickEvent(i);
        });
      }
    engine::Weak<AssignContainer> self(this);
    // Assigning replaces the former callback, so this one needs no release before a repeated
    // SetData.
    ArtifactContainerA->onInteraction = [self](bool equip) {
      if (AssignContainer* tab = self.Get()) tab->OnInteraction(equip);
    };
    ArtifactContainerA->SetData();
  }
  if (ArtifactUltiamte) ArtifactUltiamte->SetData();
  if (AwakeningPanel) AwakeningPanel->SetData(artifactData);
}

// Redraws from current data without wiring anything again, and keeps both the chosen slot and
// whichever panel is showing.
void AssignContainer::ReflushPanel() {
  if (ArtifactContainerA) {
    ArtifactContainerA->SetData();
    // A filled slot's redraw hides its frame; the chosen empty slot keeps it.
    ArtifactContainerA->SetFigure(SlotArtifact(selectedIndex));
  }
  if (ArtifactUltiamte) ArtifactUltiamte->SetData();
  if (AwakeningPanel) AwakeningPanel->SetData(artifactData);
  // The artifact picked may have changed: the deploy button follows it at once.
  if (AwakeningPanel && AwakeningPanel->gameObject()->activeSelf()) DecideButton();
}

// The button appears only if the picked artifact is owned, but its wording follows the chosen
// slot. If A is picked and the slot holds deployed B, it offers to unload B; A can be deployed
// once the slot is empty.
void AssignContainer::DecideButton() {
  if (!ArtifactContainerA) return;
  const bool owned = artifactData && artifactData->IsGet();
  Show(ArtifactContainerA->InteractionButton, owned);
  if (!owned) return;
  ArtifactData* held = SlotArtifact(selectedIndex);
  ArtifactContainerA->ChangeButton(held && held->IsEquipped());
}

void AssignContainer::SlotItemClickEvent(int index) {
  if (!ArtifactContainerA || index < 0 || index >= ArtifactContainerA::kSlots) return;
  ArtifactSlotItem* slot = ArtifactContainerA->slotItems[static_cast<std::size_t>(index)];
  if (!slot) return;
  // A locked slot explains itself with a tip and ends here, so the former choice, frame and figure
  // remain.
  if (slot->IsLocked()) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(slot->lockText);
    return;
  }
  // Only a press made while the cards are showing starts the slide. The awakening panel becomes
  // active as soon as the slide begins, so later presses just change the slot.
  if (AwakeningPanel && !AwakeningPanel->gameObject()->activeSelf() && !_isChangePanel) DoPanelAnimation();
  // Has to be stored before DecideButton and SetFigure, which both look up the slot through it.
  selectedIndex = index;
  for (int i = 0; i < ArtifactContainerA::kSlots; ++i)
    if (ArtifactSlotItem* s = ArtifactContainerA->slotItems[static_cast<std::size_t>(i)]) s->SetSelected(i == index);
  DecideButton();
  if (AwakeningPanel) AwakeningPanel->SetData(artifactData);
  ArtifactContainerA->SetFigure(SlotArtifact(selectedIndex));
}

// Takes the state the button showed: true empties the chosen slot, false puts the picked artifact
// into it. Player data changes first, because every redraw below reads the slots from there.
void AssignContainer::OnInteraction(bool equip) {
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return;
  if (equip) player->UnloadArtifact(selectedIndex);
  else player->SetArtifact(artifactData, selectedIndex);
  if (ArtifactContainerA) {
    ArtifactContainerA->ChangeButton(!equip);
    ArtifactContainerA->SetData();
  }
  if (ArtifactUltiamte) ArtifactUltiamte->SetData();
  if (AwakeningPanel) AwakeningPanel->SetData(artifactData);
  // Ends as if the slot had been pressed again: this brings back the frame that the redraw of a
  // filled slot hides, and sets button and figure from the new contents.
  SlotItemClickEvent(selectedIndex);
}

// Swaps the two panels in one downward movement. With a height of 770 the awakening panel starts
// 1540 above its place and the cards end 1540 below theirs, both outside the masked area.
void AssignContainer::DoPanelAnimation() {
  if (!AwakeningPanel || !ArtifactUltiamte) return;
  _isChangePanel = true;
  engine::RectTransform* awake = AwakeningPanel->transform();
  engine::RectTransform* ulti = ArtifactUltiamte->transform();
  // Earlier tweens have to stop before the positions are set, or they would go on moving the same
  // panels.
  engine::DOKill(awake);
  engine::DOKill(ulti);
  const float awakeHeight = HeightOf(awake);
  const float ultiHeight = HeightOf(ulti);
  awake->set_anchoredPosition({0, offsetY + 2 * awakeHeight});
  AwakeningPanel->gameObject()->SetActive(true);
  ulti->set_anchoredPosition({0, offsetY});
  engine::DOAnchorPosY(awake, offsetY, kSlideSeconds);
  engine::Weak<AssignContainer> self(this);
  // The cards stay active until they are out of sight, and only then is the flag released.
  // ResetPanels stops this tween and therefore clears the flag itself.
  engine::DOAnchorPosY(ulti, offsetY - 2 * ultiHeight, kSlideSeconds).OnComplete([self] {
    AssignContainer* tab = self.Get();
    if (!tab) return;
    if (tab->ArtifactUltiamte) tab->ArtifactUltiamte->gameObject()->SetActive(false);
    tab->_isChangePanel = false;
  });
  AwakeningPanel->DoAnimation();
}

// Goes back to the cards without animation. Each tween is killed before its panel is placed, since
// a running one would move it away again. The chosen slot and artifact are kept.
void AssignContainer::ResetPanels() {
  _isChangePanel = false;
  if (AwakeningPanel) {
    engine::DOKill(AwakeningPanel->transform());
    AwakeningPanel->transform()->set_anchoredPosition({0, offsetY});
    AwakeningPanel->gameObject()->SetActive(false);
  }
  if (ArtifactUltiamte) {
    engine::DOKill(ArtifactUltiamte->transform());
    ArtifactUltiamte->transform()->set_anchoredPosition({0, offsetY});
    ArtifactUltiamte->gameObject()->SetActive(true);
  }
  // The button belongs to a chosen slot, so it is hidden until a press runs DecideButton again.
  if (ArtifactContainerA) Show(ArtifactContainerA->InteractionButton, false);
}

// Leaving in the middle of a slide would otherwise keep both panels half way, with the flag still
// set.
void AssignContainer::OnDisable() { ResetPanels(); }

// Animates the slots and whichever lower panel is active. During a slide both are active, and both
// play.
void AssignContainer::DoAnimation() {
  if (ArtifactContainerA) {
    engine::DOKill(transform());
    for (ArtifactSlotItem* slot : ArtifactContainerA->slotItems)
      if (slot) PopFromZero(slot->transform());
  }
  if (ArtifactUltiamte && ArtifactUltiamte->gameObject()->activeSelf()) ArtifactUltiamte->DoAnimation();
  if (AwakeningPanel && AwakeningPanel->gameObject()->activeSelf()) AwakeningPanel->DoAnimation();
}

// -------------------------------------------------------------- template

AssignContainer* AssignContainer::Make(UINode& node) {
  // Builds the node tree and binds it to the components; no artifact data is read here. The fixed
  // buttons get their handlers in each component's Start, the slots theirs in SetData.
  auto* tab = node.Add<AssignContainer>();
  node.Child("ArtifactContainerA", [&](UINode& c) {
    c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(960, 500).Image().Color(kPlate).NoRaycast();
    // The full name is needed: inside this class the plain name finds the member
    // ArtifactContainerA, which hides the type. Before "::" only types and namespaces are looked
    // up, so ArtifactContainerA::kSlots works without it.
    auto* box = c.Add<UI::UIArtifact::ArtifactContainerA>();
    tab->ArtifactContainerA = box;
    c.Child("TipButton", [&](UINode& b) {
      KeyButton(b.Anchor(0, 1).Pivot(0, 1).At(18, -18).Size(120, 76), "规则", kArrow, 34).Bind(box->TipButton);
    });
    c.Child("TotalSupButton", [&](UINode& b) {
      SymbolButton(b.Anchor(1, 1).Pivot(1, 1).At(-18, -18).Size(76, 76), "?", kArrow, 44).Bind(box->TotalSupButton);
    });
    c.Child("ArtifactContainer", [&](UINode& f) { f.At(0, -40).Size(240, 240).Bind(box->ArtifactContainer); });
    c.Child("InteractionButton", [&](UINode& b) {
      b.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-24, -170)
          .Size(230, 96)
          .Button()
          .Bind(box->InteractionButton)
          .Bind(box->InteractionImage);
      box->InteractionImage->set_color(Palette::kButton);
      b.Child("InteractionText", [&](UINode& t) {
        Label(t.Stretch(8, 6, 8, 6), 42, engine::Color::White()).Bind(box->InteractionText);
        t.Bold();
      });
      // Starts hidden, as no slot is chosen yet; DecideButton turns it on.
      b.Active(false);
    });
    c.Child("SlotList", [&](UINode& row) {
      // Three slots of 180 with two gaps of 60 take 660 of the 700 width.
      row.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 16).Size(700, 190).HLayout(60).KeepChildSizes();
      for (int i = 0; i < ArtifactContainerA::kSlots; ++i)
        row.Child("ArtifactSlotItem" + std::to_string(i + 1), [&](UINode& s) {
          s.Size(180, 180).Image().Color(kPlateDark).Button();
          auto* slot = s.Add<ArtifactSlotItem>();
          box->slotItems[static_cast<std::size_t>(i)] = slot;
          slot->Button = s.Get<MyButton>();
          s.Child("AddIcon", [&](UINode& a) {
            a.Stretch().Text("+", 96).TextColor(Palette::kText).NoRaycast().Bind(slot->AddIcon);
          });
          s.Child("LockIcon", [&](UINode& l) {
            l.Stretch(8, 8, 8, 8).Image().Color({0, 0, 0, 0.35f}).NoRaycast().Bind(slot->LockIcon);
            l.Child("Lock", [](UINode& t) {
              t.Stretch(6, 6, 6, 6).LocText("未解锁", 34).BestFit(18, 34).TextColor(Palette::kMuted).NoRaycast();
            });
            l.Active(false);
          });
          s.Child("ItemBg", [&](UINode& bg) {
            bg.Stretch(8, 8, 8, 8).Image().NoRaycast().Bind(slot->ItemBg);
            bg.Child("Icon", [&](UINode& ic) { ic.Stretch(18, 18, 18, 18).Image().NoRaycast().Bind(slot->Icon); });
            bg.Active(false);
          });
          s.Child("LevelContainer", [&](UINode& l) {
            // One node serves two fields: the image is tinted by rarity, the object is shown or
            // hidden.
            l.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(64, 40).Image().NoRaycast().Bind(slot->LevelContainerImage);
            l.Bind(slot->LevelContainer);
            l.Child("LevelText",
                    [&](UINode& t) { Label(t.Stretch(), 28, engine::Color::White()).Bind(slot->LevelText); });
            l.Active(false);
          });
          s.Child("StarContainer", [&](UINode& st) {
            StarRow(st.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 8).Size(170, 30), ArtifactData::kMaxStar, 28, 3);
            st.Bind(slot->StarContainer);
            st.Active(false);
          });
          // The negative insets let the frame reach 6 past each edge, 192 by 192 around a slot of
          // 180. It is half clear, so the icon stays visible through it.
          s.Child("Frame", [&](UINode& f) {
            f.Stretch(-6, -6, -6, -6)
                .Image()
                .Color({kSelect.r, kSelect.g, kSelect.b, 0.35f})
                .NoRaycast()
                .Bind(slot->Frame);
            f.Active(false);
          });
        });
    });
  });
  // Begins at 510, ten below the slot box of 500. Both panels are placed at the same spot in it,
  // since only one shows outside a slide.
  node.Child("SlidePanels", [&](UINode& host) {
    host.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -510).Size(960, kSlidingHeight + 40);
    // Cuts off the panels while they travel; without it they would slide across the slot box and
    // whatever lies below.
    host.Add<engine::ui::RectMask2D>();
    host.Child("ArtifactUltiamte", [&](UINode& u) {
      u.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, tab->offsetY).Size(960, kSlidingHeight);
      auto* ulti = u.Add<UI::UIArtifact::ArtifactUltiamte>();
      tab->ArtifactUltiamte = ulti;
      u.Child("TitlePanel", [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(960, 60);
        ulti->TitlePanel = t.Add<UIReBuildLayout>();
        t.Child("Title", [](UINode& l) {
          l.Stretch().LocText("神器奥义", 42).BestFit(22, 42).Bold().TextColor(Palette::kGold).NoRaycast();
        });
      });
      // Room for three cards and the two gaps of 12 between them: 3 * 228 + 24 = 708.
      u.Child("Content", [&](UINode& c) {
        c.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -70)
            .Size(940, 3 * kCardHeight + 24)
            .VLayout(12)
            .KeepChildSizes()
            .Bind(ulti->Content);
      });
    });
    host.Child("AwakeningPanel", [&](UINode& a) {
      a.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, tab->offsetY).Size(960, kSlidingHeight);
      auto* panel = a.Add<UI::UIArtifact::AwakeningPanel>();
      tab->AwakeningPanel = panel;
      a.Child("TierEffectPanelA", [&](UINode& p) {
        p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(960, 270).Image().Color(kPlate).NoRaycast();
        auto* skill = p.Add<TierEffectPanelA>();
        panel->TierEffectPanel = skill;
        p.Child("ArtifactButton", [&](UINode& f) {
          f.Anchor(0, 1).Pivot(0, 1).At(24, -16).Size(110, 110).Image().NoRaycast().Bind(skill->ArtifactButton);
          f.Child("Icon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(skill->Icon); });
        });
        p.Child("ArtifactName", [&](UINode& t) {
          Label(t.Anchor(0, 1).Pivot(0, 1).At(160, -36).Size(480, 70), 44, Palette::kGold, TextAnchor::MiddleLeft)
              .Bind(skill->ArtifactName);
        });
        p.Child("ButtonList", [&](UINode& l) {
          l.Anchor(1, 1).Pivot(1, 1).At(-24, -28).Size(260, 84).HLayout(0).KeepChildSizes().Bind(skill->ButtonList);
          l.Child("PreviewButton",
                  [&](UINode& b) { KeyButton(b.Size(260, 80), "觉醒预览", kArrow, 38).Bind(skill->PreviewButton); });
        });
        p.Child("DesScrollView", [&](UINode& sv) {
          sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(920, 110).Image().Color(kPlateDark).NoRaycast();
          sv.Child("Content", [&](UINode& c) {
            c.Stretch(16, 8, 16, 8);
            skill->DesContent = c.Add<UIReBuildLayout>();
            c.Child("DesText", [&](UINode& t) {
              Label(t.Stretch(), 30, Palette::kText, TextAnchor::UpperLeft).Bind(skill->DesText);
            });
          });
        });
      });
      // Two rows of 72 and a gap of 8 make 152 of the 160 height.
      a.Child("StatsPanelA", [&](UINode& p) {
        p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -280).Size(960, 160).VLayout(8).KeepChildSizes();
        auto* stats = p.Add<UIArtifactStatsPanelA>();
        panel->StatsPanelA = stats;
        p.Child("Levels", [&](UINode& l) {
          l.Size(960, 72).Image().Color(kPlate).NoRaycast();
          l.Child("StatsText",
                  [&](UINode& t) { Label(t.At(-330, 0).Size(240, 64), 38, Palette::kMuted).Bind(stats->StatsText); });
          l.Child("PrevAwakeText",
                  [&](UINode& t) { Label(t.At(-40, 0).Size(300, 64), 40, Palette::kGold).Bind(stats->PrevAwakeText); });
          l.Child("Arrow", [](UINode& t) { t.At(140, 0).Size(60, 60).Text(">", 44).TextColor(kGood).NoRaycast(); });
          l.Child("NextAwakeText",
                  [&](UINode& t) { Label(t.At(320, 0).Size(300, 64), 40, kGood).Bind(stats->NextAwakeText); });
        });
        p.Child("UIArtifactStatsBar", [&](UINode& b) {
          b.Size(960, 72).Image().Color(kPlateDark).NoRaycast();
          auto* bar = b.Add<UIArtifactStatsBar>();
          stats->StatsBar = bar;
          b.Child("atbText", [&](UINode& t) {
            Label(t.At(-290, 0).Size(320, 64), 36, Palette::kText, TextAnchor::MiddleLeft).Bind(bar->atbText);
          });
          b.Child("PrevCountText", [&](UINode& t) { Label(t.At(-40, 0).Size(200, 64), 38).Bind(bar->PrevCountText); });
          b.Child("Arrow", [](UINode& t) { t.At(140, 0).Size(60, 60).Text(">", 44).TextColor(kGood).NoRaycast(); });
          b.Child("NextCountText",
                  [&](UINode& t) { Label(t.At(320, 0).Size(260, 64), 38, kGood).Bind(bar->NextCountText); });
        });
      });
      // The parts are stacked by fixed offsets: the stats end at 440, the button covers 452 to 562
      // and the list begins at 580 of 770. Changing one height means moving those below it.
      a.Child("AwakeingButton", [&](UINode& b) {
        b.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -452)
            .Size(320, 110)
            .Button()
            .Bind(panel->AwakeingButton)
            .Bind(panel->AwakeingImage);
        panel->AwakeingImage->set_color(Palette::kButton);
        b.Child("AwakeningText", [&](UINode& t) {
          t.Anchor(0.5f, 1)
              .Pivot(0.5f, 1)
              .At(0, -6)
              .Size(300, 54)
              .LocText("觉醒", 40)
              .BestFit(20, 40)
              .Bold()
              .TextColor(engine::Color::White());
          t.NoRaycast();
          // Kept as a localized text because AwakeningPanel::SetData switches its key between "觉醒"
          // and "满级".
          panel->AwakeningText = t.Get<LocalizationText>();
        });
        b.Child("AwakePanel", [&](UINode& c) {
          c.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(300, 46).Image().Color(kPlateDark).NoRaycast();
          c.HLayout(8).KeepChildSizes();
          panel->AwakePanel = c.go();
          panel->AwakePanelLayout = c.Add<UIReBuildLayout>();
          c.Child("Icon", [&](UINode& i) { i.Size(40, 40).Image().NoRaycast().Bind(panel->Icon); });
          c.Child("CountText", [&](UINode& t) { Label(t.Size(200, 42), 34).Bind(panel->CountText); });
        });
      });
      a.Child("ArtifactScrollView", [&](UINode& s) {
        s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(960, 180).Image().Color(kPlateDark).NoRaycast();
        s.Child("Content", [&](UINode& c) {
          c.Stretch(10, 10, 10, 10).HLayout(24).KeepChildSizes();
          panel->items = c.Add<PooledList<UIArtifactItemT>>();
        });
      });
      // Has to start inactive: SlotItemClickEvent reads this flag to tell whether the slide is
      // still to come.
      a.Active(false);
    });
  });
  return tab;
}

}  // namespace Ostrel::UI::UIArtifact
