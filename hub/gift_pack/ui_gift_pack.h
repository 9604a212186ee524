#pragma once
// The newcomer gift pack: one purchase, then three daily instalments, one
// claim per local day, day 1 first. The instalments are fixed here, not in a
// table. Once the three are claimed the pack shows as finished. A pop-up
// opened by the home screen with no data.
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class UIRewardItem;

class UIGiftPackData : public UIPanelData {};

class UIGiftPack : public UIBaseOf<UIGiftPackData> {
 public:
  static constexpr std::string_view Name = "UIGiftPack";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kDays = 3;

  // The instalments of the three days, in list order.
  static std::vector<RewardData> DayReward(int day);

  std::vector<RewardData> Day1Reward, Day2Reward, Day3Reward;
  std::vector<UIRewardItem*> Day1Items, Day2Items, Day3Items;
  // One claimed mark per day, in day order.
  std::array<engine::GameObject*, kDays> objLock{};
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyButton* btnWeapon = nullptr;
  engine::GameObject* Day1Lock = nullptr;
  engine::GameObject* Day1Select = nullptr;
  MyButton* btnPet = nullptr;
  engine::GameObject* Day2Lock = nullptr;
  engine::GameObject* Day2Select = nullptr;
  engine::GameObject* Day3Lock = nullptr;
  engine::GameObject* Day3Select = nullptr;
  MyButton* btnBuy = nullptr;
  MyText* txtPrice = nullptr;
  MyButton* btnClaim = nullptr;
  LocalizationText* txtClaimKey = nullptr;
  engine::GameObject* RedPoint = nullptr;
  // Shown instead of the buttons once every instalment is claimed.
  engine::GameObject* objFinished = nullptr;
  MyButton* btnBack = nullptr;
  // Where the day cells go: day 1's three, day 2's one, day 3's two.
  std::array<engine::RectTransform*, kDays> DaySlots{};
  std::array<MyText*, kDays> txtDays{};

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void Refresh();
  // Today's instalment, as the claim button takes it.
  void OnClaimClick();
  // Every instalment claimed: nothing left to offer.
  static bool IsFinished();

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::IAPResultAfter, EventID::LanguageChanged>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void Fill(std::vector<UIRewardItem*>& cells, engine::RectTransform* slot, std::span<const RewardData> rewards);
  void WriteDayTitles();
  void Wire(MyButton* button, std::function<void()> action);
  void Unwire();
  void ShowWeaponPreview();
  void ShowPetPreview();
  std::vector<std::pair<MyButton*, int>> listeners_;
  // The cells under the two preview buttons.
  std::vector<UIRewardItem*> showpieces_;
};

}  // namespace Ostrel
