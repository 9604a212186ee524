#pragma once
// The open-data records of panels of the layers above that data and every
// layer above it open through OpenPanel (core/ui/open_panel.h): declared
// here, below all their callers, and used by their panels as their own.
// Callbacks travel inside the records.
#include <functional>
#include <memory>

#include "core/ui/ui_panel.h"
#include "ids/live_ids.h"

namespace Ostrel {

struct CollectionAlbumData;
struct EquipmentData;
struct PetData;

// The run screen (run): the level to play, by its index; the first launch passes 0.
class UIBattleSceneData : public UIPanelData {
 public:
  int Level = 0;
};

// The album item detail (screens).
class UICollectibleItemDetailData : public UIPanelData {
 public:
  Ostrel::CollectionAlbumData* CollectionAlbumData = nullptr;
  // The equipment of a treasure-weapon item when the caller has it; may stay empty.
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
};

// The equipment detail (screens), opened by the screens of every subsystem that show items.
class UIEquipmentDetailData : public UIPanelData {
 public:
  // The item to show; required.
  std::shared_ptr<Ostrel::EquipmentData> EquipmentData;
  // A read-only view: no lock, demote, level text, cost bar or bottom buttons.
  bool IsPreview = false;
  // The colour index 0..5 of a preview's frames, quality name and skill unlocks.
  int PreviewQuilty = 0;
};

// The read-only card of one pet (screens), opened by the odds lists, the gift pack and the login list.
class UIPetPreviewData : public UIPanelData {
 public:
  // The pet to show; an opener always gives one.
  Ostrel::PetData* PetData = nullptr;
};

// The black market's purchase confirmation (hub).
class UIBlackMarketTipData : public UIPanelData {
 public:
  // true: buy; false: do not. May be empty.
  std::function<void(bool)> ConfirmAction;
};

// The tiered offers (hub).
class UIGradientRewardsData : public UIPanelData {
 public:
  // The chain whose tab is selected first; None (or a chain not on offer): the first tab.
  Ostrel::GradientPanelID GradientPanelID = Ostrel::GradientPanelID::None;
};

}  // namespace Ostrel
