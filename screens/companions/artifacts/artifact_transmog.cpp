/*
 * Builds the transmog tab and keeps it in step with one number, the selected index. Make lays out
 * the nodes and wires the arrows, while the sub-panels wire their own buttons in Start and unwire
 * them in OnDestroy. An arrow or a cell tap changes the index, then SetData clamps it, looks up
 * the artifact and hands the same pointer to the card, the skill panel, the bonus panel and the
 * strip. DoAnimation runs after SetData because it animates what SetData has just shown. Call
 * SetData once after Make to fill the tab, and RecycleSelf to hand pooled cells and the figure
 * back.
 */
#include "screens/companions/artifacts/artifact_transmog.h"

#include <memory>
#include <string>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/player_data_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/artifacts/artifact_parts.h"
#include "screens/companions/artifacts/artifact_popups.h"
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

// The awakening badge by rarity 4..6.
constexpr engine::Color kLevelColors[] = {{0.4f, 0.18f, 0.62f, 1}, {0.6f, 0.32f, 0.02f, 1}, {0.62f, 0.12f, 0.12f, 1}};
constexpr engine::Color kLock{0, 0, 0, 0.55f};

// Compares by ID, not by pointer. The empty check matters: with no player data or no main artifact
// the id is empty, and the answer is then false even for a row whose own ID is empty.
bool IsMain(const ArtifactData& a) {
  const PlayerDataManager* player = GameEntry::PlayerData();
  const std::string id = player ? player->MainArtifactId() : std::string();
  return !id.empty() && id == a.ID;
}

}  // namespace

// ------------------------------------------------------------------ cell

engine::GameObject* UIArtifactItemT::BuildTemplate(engine::GameObject* parent) {
  // Makes the cell that the strip's pooled list copies or reuses; the fields bound here are the
  // ones SetData writes, so a renamed or dropped child must be matched there.
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIArtifactItemT>();
  // The clear image is there to catch taps for the button on the root. The frame, icon, badge and
  // mask images above it are set to NoRaycast so that they don't take the tap from it.
  root.Image().Color(engine::Color::Clear()).Button().Bind(cell->Container);
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(cell->Bg);
    bg.Child("Icon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(cell->Icon); });
  });
  root.Child("StarContainer", [&](UINode& s) {
    StarRow(s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 8).Size(150, 28), ArtifactData::kMaxStar, 26, 2);
    s.Bind(cell->StarContainer);
  });
  root.Child("LevelContainer", [&](UINode& l) {
    l.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(64, 40).Image().NoRaycast().Bind(cell->LevelContainerImage);
    l.Bind(cell->LevelContainer);
    l.Child("LevelText", [&](UINode& t) { Label(t.Stretch(), 28, engine::Color::White()).Bind(cell->LevelText); });
  });
  root.Child("IsEquipIcon", [&](UINode& e) {
    e.Anchor(0, 1).Pivot(0, 1).At(6, -6).Size(48, 48).Image().Color(kGood).NoRaycast().Bind(cell->IsEquipIcon);
    e.Child("Mark", [](UINode& t) { t.Stretch().Text("✓", 34).Bold().TextColor(Palette::kInk).NoRaycast(); });
  });
  root.Child("LockMask", [&](UINode& m) {
    m.Stretch(6, 6, 6, 6).Image().Color(kLock).NoRaycast().Bind(cell->LockMask);
    m.Child("Lock",
            [](UINode& t) { t.Stretch().LocText("未解锁", 34).BestFit(18, 34).TextColor(Palette::kText).NoRaycast(); });
  });
  // Negative insets push the frame outside the cell: 4 on each side of a 150 cell gives 158, so it
  // shows as a border around the background, which is itself inset by 6.
  root.Child("Frame", [&](UINode& f) {
    f.Stretch(-4, -4, -4, -4).Image().Color({kSelect.r, kSelect.g, kSelect.b, 0.35f}).NoRaycast().Bind(cell->Frame);
  });
  return root.go();
}

// isSelect has to be set before this call, since the frame is drawn from it here. With null data
// only the frame changes and the other parts keep what they showed before, which on a reused cell
// is the previous artifact.
void UIArtifactItemT::SetData(ArtifactData* data) {
  artifactData = data;
  Show(Frame, isSelect);
  if (!data) return;
  const int awakening = data->AwakeningLv();
  Show(LevelContainer, awakening > 0);
  if (awakening > 0) {
    SetText(LevelText, "+" + std::to_string(awakening));
    // Rarity 4, 5 or 6 becomes index 0, 1 or 2 of kLevelColors. The range check keeps another
    // rarity from reading outside the table; the badge then keeps the colour it already has.
    const int rare = data->Rare - 4;
    if (LevelContainerImage && rare >= 0 && rare < 3) LevelContainerImage->set_color(kLevelColors[rare]);
  }
  Show(IsEquipIcon, IsMain(*data));
  const bool owned = data->IsGet();
  Show(StarContainer, data->CanStarUp == 1 && owned);
  // The stars are filled even while the row is hidden, so a reused cell doesn't carry the count of
  // its previous artifact.
  if (StarContainer) FillStars(StarContainer->transform(), data->StarCount());
  SetSprite(Bg, data->IconFrame);
  SetSprite(Icon, data->IconName);
  Show(LockMask, !owned);
  // The button stays usable for an artifact that isn't owned: the lock is only a picture, and a
  // tap still selects the cell so the tab can offer the unlock.
  if (Container) Container->set_interactable(true);
}

// Adds to the listeners already there and doesn't replace them, so a cell that is set again needs
// ClearClickEvents first. An empty action is ignored.
void UIArtifactItemT::AddClickEvent(std::function<void()> action) {
  if (Container && action) Container->onClick().AddListener(std::move(action));
}

void UIArtifactItemT::ClearClickEvents() {
  if (Container) Container->onClick().RemoveAllListeners();
}

// Leaves the cell neutral for its next user. The tween is killed before the scale is reset,
// because a pop-in still running could overwrite the scale afterwards. Sprites and texts are left
// alone, since the next SetData with data writes them.
void UIArtifactItemT::OnRecycle() {
  PoolObj::OnRecycle();
  ClearClickEvents();
  engine::DOKill(transform());
  transform()->set_localScale(engine::Vec3::One());
  isSelect = false;
  artifactData = nullptr;
}

// Covers a cell destroyed without being recycled: the click closure is dropped and no tween is
// left running on a dead transform.
void UIArtifactItemT::OnDestroyed() {
  ClearClickEvents();
  engine::DOKill(transform());
}

// ------------------------------------------------------------------ card

void UIArtifactArtifactContainerT::Start() {
  // Only the two buttons that need nothing from the tab are wired here. The arrows move the tab's
  // index, so TransmogContainer::Make wires them.
  Wire(TipButton, [] { OpenPanel(PanelID::UIArtifactTransmogRule, UILevel::PopUI); });
  // The weak handle lets the callback find out that the card is gone instead of using a dangling
  // this.
  engine::Weak<UIArtifactArtifactContainerT> self(this);
  Wire(TotalSupButton, [self] {
    UIArtifactArtifactContainerT* c = self.Get();
    if (!c || !c->TotalSupButton) return;
    UIDesTipBubbleData data;
    data.Name = "Test";
    data.Des = "Test";
    const engine::Vec3 at = c->TotalSupButton->transform()->position();
    UIDesTipBubble::ToShowByWorldPosition(at.x, at.y, nullptr, std::move(data));
  });
}

// Releases the figure as well, for a card destroyed without RecycleSelf. After RecycleSelf this is
// a second release on the same container.
void UIArtifactArtifactContainerT::OnDestroy() {
  Unwire(TipButton);
  Unwire(TotalSupButton);
  ReleaseFigure();
}

void UIArtifactArtifactContainerT::ReleaseFigure() { ReleaseFigures(ArtifactContainer); }

// Null data is stored, but the name, figure and stars on screen stay as they were.
void UIArtifactArtifactContainerT::SetData(ArtifactData* data) {
  artifactData = data;
  if (!data) return;
  SetText(ArtifactName, Loc(data->Name));
  ShowIdleFigure(ArtifactContainer, *data);
  const bool stars = data->CanStarUp == 1;
  if (StarContainer) {
    StarContainer->gameObject()->SetActive(stars);
    if (stars) FillStars(StarContainer, data->StarCount());
  }
}

// Skips a star row that SetData has hidden, so this has to run after SetData for the same
// artifact.
void UIArtifactArtifactContainerT::DoAnimation() {
  if (StarContainer && StarContainer->gameObject()->activeSelf()) GrowChildrenInTurn(StarContainer, 0.2f, 0.08f);
}

// ------------------------------------------------------------ skill panel

void TierEffectPanelT::Start() {
  engine::Weak<TierEffectPanelT> self(this);
  Wire(PreviewButton, [self] {
    if (auto* p = self.Get()) p->PreviewButtonClickEvent();
  });
  Wire(SkillButton, [self] {
    if (auto* p = self.Get()) p->SkillButtonClickEvent();
  });
  Wire(CancelButton, [self] {
    if (auto* p = self.Get()) p->CancelButtonClickEvent();
  });
}

void TierEffectPanelT::OnDestroy() {
  Unwire(PreviewButton);
  Unwire(SkillButton);
  Unwire(CancelButton);
  // DoAnimation tweens this panel's own transform, so the tween has to end with the panel.
  engine::DOKill(transform());
}

void TierEffectPanelT::SetData(ArtifactData* data) {
  artifactData = data;
  if (!data) return;
  SetText(ArtifactName, Loc(data->Name));
  SetText(DesText, ArtifactUIDataHelper::GetArtifactSkillDes(*data));
  SetSprite(Icon, data->IconName);
  SetSprite(ArtifactButton, data->IconFrame);
  // The layout is rebuilt after DesText has its new text, because it would otherwise be measured
  // against the previous artifact's description.
  if (DesContent) DesContent->ReBuildLayout();
  const bool main = IsMain(*data);
  const bool owned = data->IsGet();
  // Withdraw and make-main exclude each other, and both need ownership. An owned main artifact
  // shows CancelButton, an owned other one SkillButton, and one not owned neither. The preview
  // depends only on CanStarUp, so it can be opened before the artifact is owned.
  Show(CancelButton, main && owned);
  Show(SkillButton, !main && owned);
  Show(PreviewButton, data->CanStarUp > 0);
}

void TierEffectPanelT::DoAnimation() { PopFromZero(transform()); }

void TierEffectPanelT::PreviewButtonClickEvent() {
  if (!artifactData) return;
  // The record is shared with the panel, but it carries only a pointer to the artifact, so the row
  // has to outlive the pop-up.
  auto record = std::make_shared<UIArtifactStarUpPreviewData>();
  record->ArtifactData = artifactData;
  OpenPanel(PanelID::UIArtifactStarUpPreview, UILevel::PopUI, std::move(record));
}

// Changes the player data and redraws nothing itself; the buttons and the strip's main mark follow
// at the next SetData.
void TierEffectPanelT::SkillButtonClickEvent() {
  if (PlayerDataManager* player = GameEntry::PlayerData(); player && artifactData)
    player->SetMainArtifact(artifactData);
}

// Takes no artifact: it withdraws whichever one is main. That is the shown one when the button was
// drawn, since SetData shows the button only for the main artifact.
void TierEffectPanelT::CancelButtonClickEvent() {
  if (PlayerDataManager* player = GameEntry::PlayerData()) player->UnloadMainArtifact();
}

// ---------------------------------------------------------- star bonus

void UpStarPanelT::Start() {
  engine::Weak<UpStarPanelT> self(this);
  Wire(InteractionButton, [self] {
    if (auto* p = self.Get()) p->OnInteractionClick();
  });
}

void UpStarPanelT::OnDestroy() { Unwire(InteractionButton); }

// Hides the item, the button and the notice first, then shows either the notice or the item with
// its button. Null data leaves all three hidden, and nothing of the last choice can linger beside
// the new one.
void UpStarPanelT::SetData(ArtifactData* data) {
  artifactData = data;
  Show(ArtifactItem, false);
  Show(InteractionButton, false);
  Show(CannotUpgradeText, false);
  if (!data) return;
  if (data->CanStarUp == 0) return Show(CannotUpgradeText, true);
  Show(ArtifactItem, true);
  Show(InteractionButton, true);
  SetSprite(ArtifactItem, data->IconFrame);
  SetSprite(Icon, data->IconName);
  // The maximum is tested first, so it wins over ownership. Below it, an owned artifact reads as
  // an upgrade and one not owned as an unlock.
  SetText(InteractionText, Loc(data->IsMaxStar() ? "满级" : data->IsGet() ? "升级" : "解锁"));
  const int copies = data->SelfCount();
  const int need = data->CurNeedSelf();
  // The member CountText hides the imported function of the same name inside this class, so the
  // call has to be qualified.
  SetText(CountText, artifactparts::CountText(copies, need));
  // Grey is only a look: with 2 copies against a need of 3 the button turns grey but can still be
  // tapped, and OnInteractionClick decides what the tap does.
  SetSprite(InteractionImage,
            copies < need ? ArtifactUIDataHelper::MidGreyButtonName : ArtifactUIDataHelper::MidYelloButtonName,
            AtlasType::UIPanelAtlas);
}

// The order of the tests decides the action. A maxed artifact only gets a toast. One not owned is
// unlocked as soon as a single copy is held, whatever the need shown. The rest goes to DoStarUp,
// including an artifact not owned with no copies, and a false result from it brings up the
// shortage toast.
void UpStarPanelT::OnInteractionClick() {
  ArtifactData* data = artifactData;
  if (!data) return;
  if (data->IsMaxStar()) return Toast("满级");
  if (data->SelfCount() >= 1 && !data->IsGet()) {
    data->DoUnlock();
    return;
  }
  if (!data->DoStarUp()) Toast("材料不足");
}

// Null data leaves the attribute bar as it was but is still passed down, so that the star panel
// hides its parts. At the top star there is no next value to show, so the bar prints the maximum
// label in its place.
void PassiveEffectPanelT::SetData(ArtifactData* data) {
  artifactData = data;
  if (data && EffectBar) {
    SetText(EffectBar->Name, Loc(data->AttributeId));
    SetText(EffectBar->PrevValue, Percent(data->CurAttribute()));
    SetText(EffectBar->NextValue, data->IsMaxStar() ? Loc("满级") : Percent(data->NextAttribute()));
  }
  if (UpStarPanel) UpStarPanel->SetData(data);
}

void PassiveEffectPanelT::DoAnimation() {
  if (UpStarPanel) {
    // UpStarPanel and its parts are plain pointers that may be unset; a missing part is passed on
    // as null to PopFromZero.
    PopFromZero(UpStarPanel->ArtifactItem ? UpStarPanel->ArtifactItem->transform() : nullptr);
    PopFromZero(UpStarPanel->InteractionButton ? UpStarPanel->InteractionButton->transform() : nullptr);
  }
  GrowChildrenInTurn(EffectPanel, 0.2f, 0.08f);
}

// -------------------------------------------------------------- the tab

std::vector<ArtifactData*> TransmogContainer::ArtifactDataList() {
  // Collects addresses, not copies, so edits made through them reach the rows themselves. The rows
  // must outlive the vector and the panels and cells that keep these pointers. Without a data
  // manager the list is empty.
  std::vector<ArtifactData*> out;
  if (DataManager* data = GameEntry::Data())
    for (ArtifactData& row : data->GetAllArtifactData()) out.push_back(&row);
  return out;
}

// Clamps the index for the lookup without storing it, so it can be asked before SetData has
// corrected selectIndex. With 12 artifacts, 15 gives the one at 11 and -1 the one at 0.
ArtifactData* TransmogContainer::Shown() const {
  const std::vector<ArtifactData*> list = ArtifactDataList();
  if (list.empty()) return nullptr;
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<std::size_t>(selectIndex < 0 ? 0 : selectIndex > last ? last : selectIndex)];
}

// The one place where the index is brought back into range and stored, which Step relies on. An
// empty catalogue returns early and leaves the index and the panels untouched.
void TransmogContainer::SetData() {
  const std::vector<ArtifactData*> list = ArtifactDataList();
  const int count = static_cast<int>(list.size());
  if (count == 0) return;
  selectIndex = selectIndex < 0 ? 0 : selectIndex > count - 1 ? count - 1 : selectIndex;
  ArtifactData* shown = list[static_cast<std::size_t>(selectIndex)];
  if (ArtifactContainerT) {
    ArtifactContainerT->SetData(shown);
    // Each arrow is hidden at its own end of the list: with 12 artifacts the left one goes at
    // index 0 and the right one at 11. A catalogue of one shows neither.
    Show(ArtifactContainerT->LeftArrow, selectIndex > 0);
    Show(ArtifactContainerT->RightArrow, selectIndex < count - 1);
  }
  if (TierEffectPanel) TierEffectPanel->SetData(shown);
  if (PassiveEffectPanel) PassiveEffectPanel->SetData(shown);
  FillStrip(list);
}

void TransmogContainer::FillStrip(const std::vector<ArtifactData*>& list) {
  if (!ArtifactScrollView) return;
  // The callbacks hold the tab weakly and the list by value, so neither a destroyed tab nor the
  // end of this call leaves them with a dangling reference. The copied list still holds plain
  // pointers to the rows.
  engine::Weak<TransmogContainer> self(this);
  // The cells there are are set again in place; the strip is built once.
  ArtifactScrollView->Build(static_cast<int>(list.size()), [self, list](UIArtifactItemT& cell, int i) {
    TransmogContainer* tab = self.Get();
    if (!tab) return;
    // Set before SetData, which draws the selection frame from it.
    cell.isSelect = i == tab->selectIndex;
    cell.SetData(list[static_cast<std::size_t>(i)]);
    // A cell set again still has its listener from the last fill. Without this, listeners would
    // pile up with each redraw and one tap would call Select several times.
    cell.ClearClickEvents();
    cell.AddClickEvent([self, i] {
      if (TransmogContainer* t = self.Get()) t->Select(i);
    });
  });
}

// The early return keeps a tap on the shown cell from replaying the animation. It also means
// Select can't serve as a refresh after the data changes; SetData does that.
void TransmogContainer::Select(int index) {
  if (index == selectIndex) return;
  selectIndex = index;
  SetData();
  DoAnimation();
}

// May push the index one past either end; SetData clamps it before it is used. At index 0 a step
// of -1 gives -1, which goes back to 0, and the redraw and animation still run.
void TransmogContainer::Step(int step) {
  selectIndex += step;
  SetData();
  DoAnimation();
}

void TransmogContainer::DoAnimation() {
  if (ArtifactContainerT) ArtifactContainerT->DoAnimation();
  if (TierEffectPanel) TierEffectPanel->DoAnimation();
  if (PassiveEffectPanel) PassiveEffectPanel->DoAnimation();
  // All cells of the strip pop again on a change of choice, not just the one selected. OnRecycle
  // kills these tweens if a cell goes back early.
  if (ArtifactScrollView) ArtifactScrollView->ForEach([](UIArtifactItemT& cell) { PopFromZero(cell.transform()); });
}

// Gives back only what is pooled; the panels, their wiring and selectIndex stay, so a later
// SetData shows the same choice again.
void TransmogContainer::RecycleSelf() {
  if (ArtifactScrollView) ArtifactScrollView->Clear();
  if (ArtifactContainerT) ArtifactContainerT->ReleaseFigure();
}

TransmogContainer* TransmogContainer::Make(UINode& node) {
  auto* tab = node.Add<TransmogContainer>();
  // Hangs a section from the top edge, y being its offset and h its height. The heights and
  // offsets have to be changed together: 420 high at 0, 360 at -430, 290 at -800, then the strip
  // at -1100, which leaves a gap of 10 between neighbours.
  const auto top = [](UINode& n, float y, float h) -> UINode& {
    return n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(960, h);
  };
  node.Child("ArtifactContainerT", [&](UINode& c) {
    top(c, 0, 420).Image().Color(kPlate);
    auto* card = c.Add<UIArtifactArtifactContainerT>();
    tab->ArtifactContainerT = card;
    c.Child("ArtifactName", [&](UINode& t) {
      Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(600, 64), 48, Palette::kGold).Bind(card->ArtifactName);
    });
    // The scale enlarges whatever is put inside: 240 by 260 becomes 312 by 338, within the card's
    // height of 420.
    c.Child("ArtifactContainer",
            [&](UINode& f) { f.At(0, -20).Size(240, 260).Scale(1.3f).Bind(card->ArtifactContainer); });
    c.Child("StarContainer", [&](UINode& s) {
      StarRow(s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 12).Size(400, 52), ArtifactData::kMaxStar, 50, 14);
      s.Bind(card->StarContainer);
    });
    c.Child("LeftArrow",
            [&](UINode& b) { SymbolButton(b.At(-330, 0).Size(110, 110), "<", kArrow, 56).Bind(card->LeftArrow); });
    c.Child("RightArrow",
            [&](UINode& b) { SymbolButton(b.At(330, 0).Size(110, 110), ">", kArrow, 56).Bind(card->RightArrow); });
    c.Child("TipButton", [&](UINode& b) {
      KeyButton(b.Anchor(0, 1).Pivot(0, 1).At(18, -18).Size(120, 76), "规则", kArrow, 34).Bind(card->TipButton);
    });
    c.Child("TotalSupButton", [&](UINode& b) {
      SymbolButton(b.Anchor(1, 1).Pivot(1, 1).At(-18, -18).Size(76, 76), "?", kArrow, 44).Bind(card->TotalSupButton);
    });
  });
  node.Child("TierEffectPanelT", [&](UINode& p) {
    top(p, -430, 360).Image().Color(kPlate);
    auto* panel = p.Add<TierEffectPanelT>();
    tab->TierEffectPanel = panel;
    p.Child("ArtifactButton", [&](UINode& f) {
      f.Anchor(0, 1).Pivot(0, 1).At(24, -16).Size(120, 120).Image().NoRaycast().Bind(panel->ArtifactButton);
      f.Child("Icon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(panel->Icon); });
    });
    p.Child("ArtifactName", [&](UINode& t) {
      Label(t.Anchor(0, 1).Pivot(0, 1).At(170, -40).Size(600, 70), 44, Palette::kGold, TextAnchor::MiddleLeft)
          .Bind(panel->ArtifactName);
    });
    p.Child("DesScrollView", [&](UINode& sv) {
      sv.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -148).Size(900, 110).Image().Color(kPlateDark).NoRaycast();
      sv.Child("Content", [&](UINode& c) {
        c.Stretch(16, 8, 16, 8);
        // Kept so that TierEffectPanelT::SetData can rebuild the layout after each change of text.
        panel->DesContent = c.Add<UIReBuildLayout>();
        c.Child("DesText",
                [&](UINode& t) { Label(t.Stretch(), 32, Palette::kText, TextAnchor::UpperLeft).Bind(panel->DesText); });
      });
    });
    p.Child("ButtonList", [&](UINode& l) {
      // SetData shows at most two of the three buttons, which take 260 + 30 + 260 = 550 of the 900
      // available.
      l.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(900, 84).HLayout(30).KeepChildSizes().Bind(panel->ButtonList);
      l.Child("CancelButton",
              [&](UINode& b) { KeyButton(b.Size(260, 80), "卸下", Palette::kClose, 38).Bind(panel->CancelButton); });
      l.Child("SkillButton", [&](UINode& b) {
        KeyButton(b.Size(260, 80), "设为主神器", Palette::kButton, 38).Bind(panel->SkillButton);
      });
      l.Child("PreviewButton",
              [&](UINode& b) { KeyButton(b.Size(260, 80), "升星预览", kArrow, 38).Bind(panel->PreviewButton); });
    });
  });
  node.Child("PassiveEffectPanelT", [&](UINode& p) {
    top(p, -800, 290).Image().Color(kPlate);
    auto* panel = p.Add<PassiveEffectPanelT>();
    tab->PassiveEffectPanel = panel;
    p.Child("EffectPanel", [&](UINode& e) {
      // The bar sits in a list of its own because DoAnimation grows the children of EffectPanel,
      // not the panel itself.
      e.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(920, 76).VLayout(0).KeepChildSizes().Bind(panel->EffectPanel);
      e.Child("EffectBar", [&](UINode& b) {
        b.Size(920, 72).Image().Color(kPlateDark).NoRaycast();
        auto* bar = b.Add<EffectBarT>();
        panel->EffectBar = bar;
        b.Child("Name", [&](UINode& t) {
          Label(t.At(-250, 0).Size(380, 64), 38, Palette::kText, TextAnchor::MiddleLeft).Bind(bar->Name);
        });
        b.Child("PrevValue", [&](UINode& t) { Label(t.At(80, 0).Size(180, 64), 38).Bind(bar->PrevValue); });
        b.Child("Arrow", [](UINode& t) { t.At(210, 0).Size(60, 60).Text(">", 44).TextColor(kGood).NoRaycast(); });
        b.Child("NextValue", [&](UINode& t) { Label(t.At(350, 0).Size(180, 64), 38, kGood).Bind(bar->NextValue); });
      });
    });
    p.Child("UpStarPanelT", [&](UINode& u) {
      u.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(920, 184);
      auto* up = u.Add<UpStarPanelT>();
      panel->UpStarPanel = up;
      u.Child("CannotUpgradeText", [&](UINode& t) {
        t.Stretch().LocText("该神器无法升星", 40).BestFit(20, 40).TextColor(Palette::kMuted).NoRaycast();
        t.Bind(up->CannotUpgradeText);
      });
      u.Child("ArtifactItem", [&](UINode& f) {
        f.At(-300, 0).Size(140, 140).Image().NoRaycast().Bind(up->ArtifactItem);
        f.Child("Icon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(up->Icon); });
      });
      u.Child("CountText", [&](UINode& t) { Label(t.At(-110, 0).Size(200, 70), 44).Bind(up->CountText); });
      u.Child("InteractionButton", [&](UINode& b) {
        // One node is bound twice, as the button to tap and as the image whose sprite SetData
        // swaps. The image must be bound before the next line, which uses it unchecked.
        b.At(220, 0).Size(300, 120).Button().Bind(up->InteractionButton).Bind(up->InteractionImage);
        up->InteractionImage->set_color(Palette::kButton);
        b.Child("InteractionText", [&](UINode& t) {
          Label(t.Stretch(10, 6, 10, 6), 44, engine::Color::White()).Bind(up->InteractionText);
          t.Bold();
        });
      });
    });
  });
  node.Child("ArtifactScrollView", [&](UINode& s) {
    s.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1100).Size(960, 180).Image().Color(kPlateDark).NoRaycast();
    s.Child("Content", [&](UINode& c) {
      // Insets of 10 leave 160 of the strip's 180 height, enough for a cell of 150. The cells
      // themselves are made later, by FillStrip.
      c.Stretch(10, 10, 10, 10).HLayout(24).KeepChildSizes();
      tab->ArtifactScrollView = c.Add<PooledList<UIArtifactItemT>>();
    });
  });
  engine::Weak<TransmogContainer> self(tab);
  // Wired last, because the card and its arrows are bound only once the children above have been
  // built, and the card is used here without a null check. The weak handle covers a tap that
  // arrives after the tab is gone.
  Wire(tab->ArtifactContainerT->LeftArrow, [self] {
    if (TransmogContainer* t = self.Get()) t->Step(-1);
  });
  Wire(tab->ArtifactContainerT->RightArrow, [self] {
    if (TransmogContainer* t = self.Get()) t->Step(1);
  });
  return tab;
}

}  // namespace Ostrel::UI::UIArtifact
