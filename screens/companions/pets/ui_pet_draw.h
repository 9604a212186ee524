#pragma once
// The hatch of an egg draw: pays for the draw, rolls the pets and grants
// them, then plays the egg of the best rarity drawn and reveals the best pet
// (or, with the skip switch on, goes straight on) before the results open.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyText;
class PetBase;
struct PetData;

class UIPetDrawData : public UIPanelData {
 public:
  int DrawCount = 0;
  int NeedCount = 0;
  int CostCount = 0;
  bool IsAds = false;
  // Pets to show as if drawn, for a look at the hatch: nothing is paid,
  // rolled or granted.
  std::vector<PetData*> Preview;
};

class UIPetDraw : public UIBaseOf<UIPetDrawData> {
 public:
  static constexpr std::string_view Name = "UIPetDraw";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::string_view kEggSkeleton = "PetEgg";
  static constexpr std::array<std::string_view, 8> _rareTexts = {"普通", "优秀", "稀有", "史诗",
                                                                 "传说", "神话", "不朽", "至宝"};

  std::vector<PetData*> drawItems;
  PetData* showPetData = nullptr;
  std::array<engine::GameObject*, 6> drawEffects{};
  engine::GameObject* fireworks = nullptr;
  engine::GameObject* Background = nullptr;
  engine::anim::SkeletonFigure* EggEffect = nullptr;
  engine::ui::Image* QuiltyBar = nullptr;
  LocalizationText* QuiltyText = nullptr;
  MyText* WhoAmIText = nullptr;
  MyText* WhatText = nullptr;
  engine::RectTransform* FigureContainer = nullptr;
  PetBase* figure = nullptr;

  // Takes the price of a draw: nothing for an advert draw; eggs when the
  // whole eggs cover costCount, else diamonds. False when it was refused.
  static bool Charge(const UIPetDrawData& draw);
  // The egg's clip for the best rarity drawn: "1jie" .. "5jie", then "6jie+".
  static std::string EggAnimationName(int rare);
  // The first pet of the highest rarity; null for an empty list.
  static PetData* BestOf(const std::vector<PetData*>& pets);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  // Closes the hatch and opens the results.
  void ShowResults();

 private:
  void PlayHatch();
  void OnEggOpened();
  void ReleaseFigure();
};

}  // namespace Ostrel
