#pragma once
// The desktop's simulated store and advert overlays, drawn with the UI
// toolkit on a canvas of their own above everything else. The program
// installs it: SdkRuntime::Get().SetPresenter(std::make_unique<UiOverlayPresenter>()).
#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {

class UiOverlayPresenter : public OverlayPresenter {
 public:
  static constexpr int kSortingOrder = 30000;

  // "simulated purchase" with the product and its price, Confirm and Cancel.
  void ShowPurchase(const PurchaseRequest& request, std::function<void(bool confirmed)> answer) override;
  // "simulated advert" with a countdown on real time and Skip; done when the
  // countdown ends, failed when skipped.
  void ShowAdvert(const AdvertRequest& request, std::function<void(bool completed)> answer) override;
  void CloseAll() override;

  // The overlay on screen, if any (tests find its buttons by name:
  // "Confirm", "Cancel", "Skip").
  GameObject* overlay() const { return overlay_.Get(); }

 private:
  GameObject* Build(const std::string& title, const std::string& body);
  Weak<GameObject> overlay_;
};

}  // namespace engine::sdk
