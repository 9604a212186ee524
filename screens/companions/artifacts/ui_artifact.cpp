/*
 * Builds and runs the artifact popup, which holds the upgrade, transmog and assign tabs under one
 * frame with a row of tab buttons. BuildTemplate creates the tree and binds it, OnInit wires the
 * buttons and fills the tabs, and ChangeIndex switches between them. Game events arrive in
 * DoEvent, which either redraws the tabs or plays the upgrade animation. PanelObjs, BottomToggles,
 * ToggleButtons and TitleNames share one index, so their order has to stay the same. OnClose
 * releases what the tabs hold and removes the listeners before the base class closes.
 */
#include "screens/companions/artifacts/ui_artifact.h"

#include <any>
#include <string>

#include "battle/hud/ui_player_item.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/companions/artifacts/artifact_assign.h"
#include "screens/companions/artifacts/artifact_parts.h"
#include "screens/companions/artifacts/artifact_transmog.h"
#include "screens/companions/artifacts/artifact_upgrade.h"
#include "screens/hero/equipment/ui_equip.h"

namespace Ostrel {

namespace {

// The card fits between the resource bar and the tab bar, which stay on show.
constexpr float kArtifactCardWidth = 1000;
constexpr float kArtifactCardHeight = 1560;
// A positive offset moves the card up from the centre.
constexpr float kCardRaise = 30;

}  // namespace

// ---------------------------------------------------------------- screen

engine::GameObject* UIArtifact::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIArtifact>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kArtifactCardWidth, kArtifactCardHeight)
                                           .At(0, kCardRaise)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .TitleName("TitleName")
                                           .Title(LocKey("神器升级"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Title().Bind(panel->TitleName);
  frame.Close().Bind(panel->CloseButton);
  card.Child("Tabs", [&](UINode& tabs) {
    // The insets leave 960 by 1280 of the 1000 by 1560 card. That is the exact width of the
    // upgrade tab's panels, whose stack ends at 1270, so larger insets here would push its last
    // row out.
    tabs.Stretch(20, 150, 20, 130);
    tabs.Child("UpgradeContainer", [&](UINode& c) {
      c.Stretch();
      panel->UpgradeContainer = UI::UIArtifact::UIArtifactUpgradeContainer::Make(c);
      // PanelObjs is what ChangeIndex shows and hides, so slot 0 has to be the tab whose button
      // comes first in the row below.
      panel->PanelObjs[0] = c.go();
    });
    tabs.Child("TransmogContainer", [&](UINode& c) {
      c.Stretch();
      panel->TransmogContainer = UI::UIArtifact::TransmogContainer::Make(c);
      panel->PanelObjs[1] = c.go();
      // Hidden in the template because OnInit does not call ChangeIndex: the popup opens in the
      // state built here, with the first tab visible and its toggle lit.
      c.Active(false);
    });
    tabs.Child("AssignContainer", [&](UINode& c) {
      c.Stretch();
      panel->AssignContainer = UI::UIArtifact::AssignContainer::Make(c);
      panel->PanelObjs[2] = c.go();
      c.Active(false);
    });
  });
  card.Child("BottomToggle", [&](UINode& row) {
    row.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 22).Size(940, 116).HLayout(20).KeepChildSizes().Bind(panel->BottomToggle);
    for (int i = 0; i < kTabs; ++i)
      row.Child("Toggle" + std::to_string(i + 1), [&](UINode& t) {
        t.Size(290, 112).Image().Color(Palette::kTabOff).NoRaycast();
        // The toggle only displays which tab is chosen. Presses are taken by the child button,
        // whose listener calls ChangeIndex, and that sets all the toggles.
        auto* toggle = t.Add<engine::ui::Toggle>();
        panel->BottomToggles[static_cast<std::size_t>(i)] = toggle;
        t.Child("Button", [&](UINode& b) {
          b.Stretch().Button().Bind(panel->ToggleButtons[static_cast<std::size_t>(i)]);
          b.Child("On", [&](UINode& on) {
            on.Stretch().Image().Color(Palette::kTabOn).NoRaycast();
            // Hands the lit image to the toggle as its graphic, so the highlight follows the on
            // state without code of its own.
            toggle->set_graphic(on.Get<engine::ui::Image>());
          });
          b.Child("Label", [&](UINode& l) {
            l.Stretch(8, 6, 8, 6)
                .LocText(TitleNames[static_cast<std::size_t>(i)], 44)
                .BestFit(22, 44)
                .Bold()
                .TextColor(engine::Color::White())
                .NoRaycast();
          });
        });
        toggle->SetIsOnWithoutNotify(i == 0);
      });
  });
  return root.go();
}

void UIArtifact::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  // The listener captures i by value, so each button keeps its own tab index. It also captures a
  // plain this, which is why OnClose has to remove it.
  for (int i = 0; i < kTabs; ++i)
    if (MyButton* b = ToggleButtons[static_cast<std::size_t>(i)])
      b->onClick().AddListener([this, i] { ChangeIndex(i); });
  // Runs before the tabs are filled for the first time.
  ArtifactUIDataHelper::CheckLock();
  if (UpgradeContainer) UpgradeContainer->SetData();
  if (TransmogContainer) TransmogContainer->SetData();
  if (AssignContainer) AssignContainer->SetData();
}

void UIArtifact::ChangeIndex(int index) {
  // An index outside the tabs is dropped before selectIndex or any array is touched.
  if (index < 0 || index >= kTabs) return;
  selectIndex = index;
  if (TitleName) TitleName->ChangeKey(TitleNames[static_cast<std::size_t>(index)]);
  for (int k = 0; k < kTabs; ++k) {
    const auto at = static_cast<std::size_t>(k);
    artifactparts::Show(PanelObjs[at], k == index);
    if (BottomToggles[at]) BottomToggles[at]->set_isOn(k == index);
  }
  // Data comes before animation, so the tab that appears moves with current values. For the
  // upgrade tab this also returns the tier browser to the player's own tier.
  RedrawTabs();
  switch (index) {
    case 0:
      if (UpgradeContainer) UpgradeContainer->DoAnimation();
      break;
    case 1:
      if (TransmogContainer) TransmogContainer->DoAnimation();
      break;
    default:
      if (AssignContainer) AssignContainer->DoAnimation();
      break;
  }
}

// Redraws hidden tabs as well as the visible one. The assign tab gets ReflushPanel here, while its
// SetData is called only from OnInit.
void UIArtifact::RedrawTabs() {
  if (UpgradeContainer) UpgradeContainer->SetData();
  if (TransmogContainer) TransmogContainer->SetData();
  if (AssignContainer) AssignContainer->ReflushPanel();
}

void UIArtifact::DoEvent(int eventID, const EventArgs& args) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshArtifact:
      if (!args.empty() && AssignContainer) {
        // std::any matches the stored type exactly, so a mutable and a read-only pointer need
        // separate attempts. The pointer form of any_cast yields null on a mismatch instead of
        // throwing. A payload of neither type leaves the selection as it was, and the tabs are
        // still redrawn.
        if (ArtifactData* const* picked = std::any_cast<ArtifactData*>(&args[0])) {
          AssignContainer->artifactData = *picked;
        } else if (const ArtifactData* const* seen = std::any_cast<const ArtifactData*>(&args[0]); seen && *seen) {
          // The rows are the table's own; a sender may hand them over read-only.
          AssignContainer->artifactData = GameEntry::Data()->GetArtifactData(std::string_view((*seen)->ID));
        }
      }
      RedrawTabs();
      break;
    case EventID::ArtifactDoUp:
      // Plays the animation only; new values reach the tabs through RefreshArtifact or a tab
      // change.
      if (UpgradeContainer) UpgradeContainer->DoUpAnimation();
      break;
    default: break;
  }
}

void UIArtifact::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIArtifact>();
  if (Mask) engine::DOKill(Mask);
  // The equipment screen's hero carries the main artifact chosen here.
  if (UIManager* ui = GameEntry::UI())
    if (UIEquip* equip = ui->GetUI<UIEquip>(); equip && equip->PlayerItem) equip->PlayerItem->Init(false);
  // The figures and sub-panels are handed back while the tabs' pointers to them can still be
  // followed.
  if (TransmogContainer) TransmogContainer->RecycleSelf();
  if (AssignContainer) {
    if (AssignContainer->ArtifactUltiamte) AssignContainer->ArtifactUltiamte->RecycleSelf();
    if (AssignContainer->AwakeningPanel) AssignContainer->AwakeningPanel->RecycleSelf();
    if (AssignContainer->ArtifactContainerA) AssignContainer->ArtifactContainerA->ReleaseFigure();
  }
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  for (engine::ui::Toggle* t : BottomToggles)
    if (t) t->onValueChanged().RemoveAllListeners();
  for (MyButton* b : ToggleButtons)
    if (b) {
      b->onClick().RemoveAllListeners();
      // Stops any tween still running on the button, so none goes on scaling it after the close.
      engine::DOKill(b->transform());
    }
  // Comes last because the steps above still read the popup's bound widgets.
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
