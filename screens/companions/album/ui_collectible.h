#pragma once
// The collection album, a full screen the equipment screen's album button
// and the carnival's album task open with no data. Three pages chosen by
// tabs: Owned (every album item by quality, highest first, a header with the
// unlocked count per quality), Sets (every suit with its members and its
// four bonus lines, lit up to the suit's level) and Upgrade (the items that
// can take a star now). Each page builds itself one section or one cell a
// frame, only while shown, on the album's own routines. A tap on a cell
// opens the item detail, where stars are bought; the album redraws what the
// album records' change events name. While it is shown it stands in for the
// equipment screen, with the navigation and resource bars hidden.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/managers/collection_manager.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
struct CollectionAlbumData;
struct CollectionSuitData;
class UICollectible;

namespace UI::UICollectible {

class UICollectibleItem;

// One tab button: the selected look over the plain one.
class NavigationButton : public engine::Component {
 public:
  MyButton* Button = nullptr;
  engine::GameObject* BeSelectIContainer = nullptr;
  LocalizationText* NoSelectText = nullptr;
  LocalizationText* SelectText = nullptr;

  void AddClickEvent(std::function<void()> action);
  void EnableBeSelectIContainer(bool on);

 protected:
  void OnDestroy() override;
};

// One section: a quality on the Owned page, a suit on the Sets page.
class UICollectiblePanel : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectiblePanel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::ui::VerticalLayoutGroup* Layout = nullptr;

  void ChangeSpacing(float spacing);
  void OnRecycle() override;
};

// The header of an Owned section: the quality word and its unlocked count.
class UICollectibleQuiltyLineBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectibleQuiltyLineBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kHeight = 96;
  static constexpr std::array<std::string_view, 5> _quiltyText{"稀有", "史诗", "传说", "神话", "至宝"};

  engine::ui::Image* QuiltyContainer = nullptr;
  MyText* QuiltyText = nullptr;
  MyText* Counter = nullptr;
  engine::RectTransform* Bg = nullptr;
  int quilty = 0;
  CollectionManager::AlbumList list;

  void Init(int quiltyIndex, const CollectionManager::AlbumList& albums);
  void OnRecycle() override;
};

// A row of up to four cells, under Bg (the part that slides in).
class UICollectibleBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectibleBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kHeight = 310;
  engine::RectTransform* Bg = nullptr;
  void OnRecycle() override;
};

// The title of a Sets section.
class UICollectibleSetBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectibleSetBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kHeight = 110;
  MyText* BarName = nullptr;
  void SetData(const std::string& text);
};

// The bonus lines of a Sets section, lit up to the suit's level.
class UICollectibleSetsEffectPanel : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICollectibleSetsEffectPanel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kHeight = 260;
  MyText* SetEffects = nullptr;
  std::vector<std::string> selfAtbList;
  std::vector<CollectionAlbumData*> list;
  CollectionSuitData* suitData = nullptr;

  void SetData(std::vector<std::string> lines, std::vector<CollectionAlbumData*> albums, CollectionSuitData* suit);
  void SetData();
  void RefreshData() { SetData(); }
  void OnRecycle() override;
};

// What the three pages share: the scroll view, the shown flag, the cells.
class CollectiblePage : public engine::Component {
 public:
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  std::vector<UICollectibleItem*> _items;

  bool IsBuild() const { return _isBuild; }
  // Scrolls to the top.
  void ResetPosition();
  virtual void RefreshUI(CollectionAlbumData* album) = 0;
  virtual void ToRecycling() = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual engine::Routine BuildItemsByRoutine() = 0;
  // The album panel the routines run on.
  static Ostrel::UICollectible* Host();
  engine::routine_detail::WaitAwaiter<bool> UntilShown();
  UICollectibleItem* TakeCell(engine::RectTransform* parent);
  void RecycleCells();
  bool _isBuild = false;
  // The build has started (once per opening).
  bool _started = false;
};

class OwnedPanel : public CollectiblePage {
 public:
  struct Section {
    UICollectiblePanel* panel = nullptr;
    UICollectibleQuiltyLineBar* header = nullptr;
    std::vector<UICollectibleBar*> rows;
  };
  std::array<CollectionManager::AlbumList, 5> _rareDataList;
  bool _listsTaken = false;
  std::vector<UICollectibleQuiltyLineBar*> _quiltyLineBars;
  std::vector<Section> sections;

  void RefreshUI(CollectionAlbumData* album) override;
  void ToRecycling() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  engine::Routine BuildItemsByRoutine() override;
};

class SetsPanel : public CollectiblePage {
 public:
  struct Section {
    UICollectiblePanel* panel = nullptr;
    UICollectibleSetBar* title = nullptr;
    std::vector<UICollectibleBar*> rows;
    UICollectibleSetsEffectPanel* effect = nullptr;
    std::vector<CollectionAlbumData*> members;
  };
  std::vector<UICollectibleSetsEffectPanel*> _effectPanels;
  std::vector<Section> sections;

  void RefreshUI(CollectionAlbumData* album) override;
  void ToRecycling() override;

 protected:
  engine::Routine BuildItemsByRoutine() override;
};

class UpgradePanel : public CollectiblePage {
 public:
  std::vector<UICollectibleBar*> rows;

  bool IsNotBuildItems() const { return !_isBuildItems; }
  // The albums that can take a star now, highest quality first (table order within a quality).
  static CollectionManager::AlbumList Candidates();
  void RefreshUI(CollectionAlbumData* album) override;
  void ToRecycling() override;

 protected:
  engine::Routine BuildItemsByRoutine() override;

 private:
  engine::Routine RefreshByRoutine();
  // Adds or recycles cells (and rows) until there is one per candidate, then
  // sets them in order.
  void Reconcile();
  bool _isBuildItems = false;
  engine::RoutineHandle _refreshRoutine;
};

}  // namespace UI::UICollectible

class UICollectibleData : public UIPanelData {};

class UICollectible : public UIBaseOf<UICollectibleData> {
 public:
  static constexpr std::string_view Name = "UICollectible";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kPages = 3;

  UI::UICollectible::OwnedPanel* OwnedPanel = nullptr;
  UI::UICollectible::SetsPanel* SetsPanel = nullptr;
  UI::UICollectible::UpgradePanel* UpgradePanel = nullptr;
  std::array<UI::UICollectible::NavigationButton*, kPages> NavigationButtons{};
  MyButton* BackButton = nullptr;
  MyButton* TipIcon = nullptr;

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshCollection, EventID::CollectionUnLock>;
  }
  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

  // Shows page i (0 Owned, 1 Sets, 2 Upgrade) alone.
  void SetNavigationButtonAndPanelEnable(int page);
  void ShowPage(int page) { SetNavigationButtonAndPanelEnable(page); }
  UI::UICollectible::CollectiblePage* Page(int page) const;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitEvents();
};

}  // namespace Ostrel
