#pragma once
// The artifact screen, a pop-up the equipment screen's artifact button opens
// with no data: three tabs chosen by the toggles at the bottom. Upgrade buys
// the account-wide artifact level with hammers; transmog browses every
// artifact, unlocks and stars them up and sets the main one; assign puts
// artifacts into the three assist slots. Closing it dresses the equipment
// screen's hero again with the main artifact.
#include <array>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class LocalizationText;
class MyButton;
struct ArtifactData;

namespace UI::UIArtifact {

class UIArtifactUpgradeContainer;
class TransmogContainer;

// The assign tab. The assist slots, their ultimate cards and the awakening
// panel are not in the game yet: the tab keeps the artifact picked for it
// and says so on the page.
class AssignContainer : public engine::Component {
 public:
  ArtifactData* artifactData = nullptr;
  void SetData();
  void ReflushPanel();
  void DoAnimation();
};

}  // namespace UI::UIArtifact

class UIArtifactData : public UIPanelData {};

class UIArtifact : public UIBaseOf<UIArtifactData> {
 public:
  static constexpr std::string_view Name = "UIArtifact";
  static constexpr int kTabs = 3;
  static constexpr std::array<std::string_view, kTabs> TitleNames = {"神器升级", "幻化", "部署"};
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  int selectIndex = 0;
  std::array<engine::GameObject*, kTabs> PanelObjs{};
  std::array<engine::ui::Toggle*, kTabs> BottomToggles{};
  std::array<MyButton*, kTabs> ToggleButtons{};

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  LocalizationText* TitleName = nullptr;
  MyButton* CloseButton = nullptr;
  UI::UIArtifact::UIArtifactUpgradeContainer* UpgradeContainer = nullptr;
  UI::UIArtifact::TransmogContainer* TransmogContainer = nullptr;
  UI::UIArtifact::AssignContainer* AssignContainer = nullptr;
  engine::RectTransform* BottomToggle = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void ChangeIndex(int index);
  void ChangeIndex1ByGuide() { ChangeIndex(1); }
  void ChangeIndex2ByGuide() { ChangeIndex(2); }
  // Selects a tab as its toggle would.
  void ShowPage(int page) { ChangeIndex(page); }

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshArtifact, EventID::ArtifactDoUp>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void RedrawTabs();
};

}  // namespace Ostrel
