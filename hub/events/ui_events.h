#pragma once
// The events hub: the challenge list (the mine's card and the challenge
// tower's card) and the dungeon list (the four dungeons' cells) behind two
// tabs with their red dots. The home screen's events button and the jump-to
// places open it at the pop-up layer; the carnival and gacha jumps land on
// the dungeon list. While it is shown it stands in for home: home is closed
// when it shows and opened again when it hides.
#include <array>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class DungeonCellBase;
class LocalizationText;
class MyButton;
class MyText;

namespace UI::UIEvents {

// The content of a challenge card.
class IuiEventsCatItem {
 public:
  virtual ~IuiEventsCatItem() = default;
  virtual void RefreshUI() = 0;
};

// The frame of one challenge card: its body slides in, and a lock bar with a
// black mask covers it while its activity is locked.
class UIEventsItem : public engine::Component {
 public:
  engine::RectTransform* Container = nullptr;
  engine::GameObject* BlackMask = nullptr;
  engine::GameObject* RedPoint = nullptr;
  engine::RectTransform* Slot = nullptr;
  engine::GameObject* LockBar = nullptr;
  LocalizationText* LockText = nullptr;

  // The content of the card: T on the first child of Slot, or null.
  template <class T>
  T* GetSlot() const;
  IuiEventsCatItem* SlotContent() const;
  void EnableLock(bool enable, std::string_view lockKey = {});
  void EnableRedPoint(bool enable);
  bool IsLocked() const;
  void IniAnimationState();
  void DoBackAnimation();

 protected:
  void OnDestroy() override;
};

// The mine's card: pickaxes held of the cap and the mine level; it credits
// the pickaxes that came back while away.
class UIEventsExcavationCar : public engine::Component, public IuiEventsCatItem {
 public:
  MyButton* _selfBt = nullptr;
  MyText* LevelCountText = nullptr;
  MyText* PickCountText = nullptr;

  void RefreshUI() override;
  void InitPickCount();
  void InitLevelCount();
  void InitTryAddPickCount();
  void OnClick();

 protected:
  void Start() override;
  void OnDestroy() override;
};

// The challenge tower's card: tickets held and the floor reached.
class UIEventsTowerCar : public engine::Component, public IuiEventsCatItem {
 public:
  MyButton* _selfMb = nullptr;
  MyText* LevelCountText = nullptr;
  MyText* CountText = nullptr;

  void RefreshUI() override { InitUI(); }
  void InitUI();
  void OnClick();

 protected:
  void Start() override;
  void OnDestroy() override;
};

template <class T>
T* UIEventsItem::GetSlot() const {
  if (!Slot || Slot->childCount() == 0) return nullptr;
  engine::RectTransform* first = Slot->GetChild(0);
  return first ? first->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace UI::UIEvents

class UIEventsData : public UIPanelData {};

class UIEvents : public UIBaseOf<UIEventsData> {
 public:
  static constexpr std::string_view Name = "UIEvents";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kChallengePage = 0;
  static constexpr int kDungeonPage = 1;
  static constexpr float kCardStep = 0.08f;

  using UIEventsItem = UI::UIEvents::UIEventsItem;

  std::array<DungeonCellBase*, 4> UIDungeonItems{};
  engine::RectTransform* Background = nullptr;
  // The challenge list's content: one UIEventsItem per child, the mine first.
  engine::RectTransform* ChallengeContent = nullptr;
  engine::GameObject* Challenge = nullptr;
  engine::GameObject* Dungeon = nullptr;
  engine::RectTransform* DungeonContent = nullptr;
  MyButton* BackButton = nullptr;
  std::array<MyButton*, 2> PageButtons{};
  engine::GameObject* ChallengeRedPoint = nullptr;
  engine::GameObject* DungeonRedPoint = nullptr;
  int page = kChallengePage;

  void OnChallengeClick(bool isOn);
  void OnDungeonClick(bool isOn);
  // The page by index, as its tab does (the jump-to places use it by id).
  void ShowPage(int index);
  void RefreshRedPoint();
  // The cards of the challenge list, in order.
  std::vector<UIEventsItem*> Cards() const;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::CheckRedPoint, EventID::RefreshUIEvents>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitItems();
  void InitToPlayAnimation();
  void InitDungeons();
};

}  // namespace Ostrel
