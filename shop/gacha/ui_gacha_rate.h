#pragma once
// The gacha's odds: one card per rarity, highest first, with the rarity's
// summed weight and a grid of its prizes, each with its own weight, both read
// as percentages. A routine builds the cards and then the prizes, one a
// frame; closing stops it and returns what it made to the pools.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/localization/loc_key.h"
#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct GachaPrizePoolData;
struct RewardData;

namespace UI::UIGacha {

// A weight as shown: "2.5%", a whole one without decimals.
std::string RatePercent(double weight);
// The rarity key of a prize: the last character of its frame sprite's name
// as a digit; -1 when it is none.
int RarityOf(const GachaPrizePoolData& row);

class UIGachaRateCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGachaRateCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kPerRow = 5;
  static constexpr float kRowHeight = 175;
  static constexpr float kGridSpacing = 12;
  static constexpr float kGridInset = 12;
  static constexpr float kTopBarHeight = 110;

  static constexpr std::array<std::string_view, 8> _rareText = {
      LocKey("一般"), LocKey("普通"), LocKey("传说"), LocKey("神话"),
      LocKey("优秀"), LocKey("稀有"), LocKey("史诗"), LocKey("至宝"),
  };

  engine::RectTransform* TopBar = nullptr;
  engine::ui::Image* QualityContainer = nullptr;
  MyText* QualityText = nullptr;
  MyText* CardRateDes = nullptr;
  engine::RectTransform* ItemList = nullptr;

  void SetData(int rare, int childCount, double rareSum);
  float Height() const;
};

class UIGachaRateItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGachaRateItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  const GachaPrizePoolData* gachaPrizePoolData = nullptr;
  const RewardData* rewardData = nullptr;

  MyText* RateText = nullptr;
  MyButton* QualityFrame = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* Count = nullptr;

  void SetData(const GachaPrizePoolData& row);
  void OnFrameClick();

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::ui::Image* frameImage();
  engine::ui::Image* _frameImg = nullptr;
};

}  // namespace UI::UIGacha

class UIGachaRateData : public UIPanelData {};

class UIGachaRate : public UIBaseOf<UIGachaRateData> {
 public:
  static constexpr std::string_view Name = "UIGachaRate";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The cards' order; a rarity not listed is not shown.
  static constexpr std::array<int, 7> kRareOrder = {7, 3, 2, 6, 5, 4, 1};

  std::vector<UI::UIGacha::UIGachaRateCard*> cards;
  std::vector<UI::UIGacha::UIGachaRateItem*> items;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  engine::RectTransform* Content = nullptr;

  bool IsBuilding() const { return build_.IsRunning(); }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  engine::Routine InitPanel();
  engine::RoutineHandle build_;
};

}  // namespace Ostrel
