#pragma once
// The small pop-ups over the artifact screen: the transmog and assign rules,
// the preview of an artifact's skill text at five stars, and the preview of
// its five ultimate skill levels with the awakening level that opens each.
#include <array>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class SkillBar;
class UIReBuildLayout;
struct ArtifactData;

// What the four share: the mask that closes on a tap, the card, the close
// button, the pop-in and the close.
template <class TData>
class UIArtifactPopup : public UIBaseOf<TData> {
 public:
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

class UIArtifactTransmogRuleData : public UIPanelData {};
class UIArtifactTransmogRule : public UIArtifactPopup<UIArtifactTransmogRuleData> {
 public:
  static constexpr std::string_view Name = "UIArtifactTransmogRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class UIArtifactAssignRuleData : public UIPanelData {};
class UIArtifactAssignRule : public UIArtifactPopup<UIArtifactAssignRuleData> {
 public:
  static constexpr std::string_view Name = "UIArtifactAssignRule";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class UIArtifactStarUpPreviewData : public UIPanelData {
 public:
  Ostrel::ArtifactData* ArtifactData = nullptr;
};

// The skill text now and, for an artifact that can be starred, at five stars.
class UIArtifactStarUpPreview : public UIArtifactPopup<UIArtifactStarUpPreviewData> {
 public:
  static constexpr std::string_view Name = "UIArtifactStarUpPreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* CurrentItemName = nullptr;
  engine::RectTransform* CurrentContent = nullptr;
  MyText* CurrentDesText = nullptr;
  engine::GameObject* Card = nullptr;
  MyText* UnlockItemName = nullptr;
  engine::RectTransform* UnlockContent = nullptr;
  MyText* UnlockDesText = nullptr;
  engine::RectTransform* Container = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
};

class UIArtifactUpPreviewData : public UIPanelData {
 public:
  Ostrel::ArtifactData* ArtifactData = nullptr;
};

// The five ultimate skill levels, each locked until its awakening level.
class UIArtifactUpPreview : public UIArtifactPopup<UIArtifactUpPreviewData> {
 public:
  static constexpr std::string_view Name = "UIArtifactUpPreview";
  static constexpr int kRows = 5;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  Ostrel::ArtifactData* artifactData = nullptr;
  engine::ui::Image* ArtifactContainer = nullptr;
  engine::ui::Image* ArtifactIcon = nullptr;
  engine::RectTransform* Content = nullptr;
  std::array<SkillBar*, kRows> skillBars{};

  void OnInit(const UIPanelDataPtr& data) override;
};

}  // namespace Ostrel
