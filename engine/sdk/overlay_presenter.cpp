/*
 * Draws simulated purchase and advert dialogs from ordinary scene objects and reports the user's
 * choice. ShowPurchase and ShowAdvert both call Build for the shade and panel, then add their own
 * buttons. Each choice runs a finish function that destroys the overlay and passes on the answer.
 * overlay_ refers weakly to the current overlay, and Build closes that one before making another.
 */
#include "engine/sdk/overlay_presenter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::sdk {
namespace {

using namespace engine::ui;

Text* AddText(GameObject* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size, float fontSize) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->Place({0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<Text>();
  t->set_text(text);
  t->set_fontSize(fontSize);
  t->set_alignment(TextAnchor::MiddleCenter);
  t->set_color(Color::White());
  // Text takes no raycasts, so a label does not catch the tap meant for the button beneath it.
  t->set_raycastTarget(false);
  return t;
}

Button* AddButton(GameObject* parent, const char* name, const char* label, Vec2 pos, Color color,
                  std::function<void()> onClick) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->Place({0.5f, 0.5f}, pos, {320, 110});
  go->AddComponent<Image>()->set_color(color);
  auto* b = go->AddComponent<Button>();
  b->onClick().AddListener(std::move(onClick));
  AddText(go, "Label", label, {0, 0}, {320, 110}, 44);
  return b;
}

// Counts an advert down on real time: adverts run while the game is paused.
class AdvertCountdown : public Component {
 public:
  float left = 2;
  Text* label = nullptr;
  std::function<void()> onDone;

 protected:
  void Update() override {
    if (left <= 0) return;
    left -= Time::unscaledDeltaTime();
    // Rounds up, so 1.2 seconds left shows 2, and the clamp makes an overshoot below zero show 0.
    if (label) label->set_text(fmt::format("{}", static_cast<int>(std::ceil(std::max(left, 0.0f)))));
    if (left <= 0 && onDone) {
      // Moved to a local and cleared before the call, so the callback runs once and does not
      // depend on this member while it runs.
      auto done = std::move(onDone);
      onDone = nullptr;
      done();
    }
  }
};

}  // namespace

GameObject* UiOverlayPresenter::Build(const std::string& title, const std::string& body) {
  CloseAll();
  GameObject* root = GameObject::Create("SdkOverlay");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->set_sortingOrder(kSortingOrder);
  // A full-screen shade that takes every tap: the overlay is modal.
  GameObject* shade = GameObject::Create("Shade", root);
  shade->transform()->Stretch();
  shade->AddComponent<Image>()->set_color({0, 0, 0, 0.6f});
  GameObject* panel = GameObject::Create("Panel", root);
  panel->transform()->Place({0.5f, 0.5f}, {0, 0}, {860, 640});
  panel->AddComponent<Image>()->set_color({0.16f, 0.18f, 0.24f, 1});
  AddText(panel, "Title", title, {0, 220}, {800, 90}, 56)->set_bold(true);
  AddText(panel, "Body", body, {0, 60}, {800, 200}, 40);
  overlay_ = root;
  return panel;
}

void UiOverlayPresenter::ShowPurchase(const PurchaseRequest& request, std::function<void(bool)> answer) {
  auto once = Once(std::move(answer));
  std::string body = request.productId;
  if (!request.price.empty()) body += "\n" + request.price;
  GameObject* panel = Build("simulated purchase", body);
  Weak<GameObject> root = overlay_;
  // Holds the root weakly, so it may be called after the overlay is gone. Scene::Destroy defers
  // the freeing, so the button still exists while its own click handler runs.
  auto finish = [root, once](bool ok) {
    if (GameObject* r = root.Get()) Scene::Destroy(r);
    once(ok);
  };
  // Positions are measured from the panel's centre: buttons 320 wide at -190 and 190 span -350 to
  // -30 and 30 to 350, inside the panel's half width of 430.
  AddButton(panel, "Confirm", "Confirm", {-190, -210}, {0.2f, 0.6f, 0.3f, 1}, [finish] { finish(true); });
  AddButton(panel, "Cancel", "Cancel", {190, -210}, {0.55f, 0.25f, 0.25f, 1}, [finish] { finish(false); });
}

void UiOverlayPresenter::ShowAdvert(const AdvertRequest& request, std::function<void(bool)> answer) {
  auto once = Once(std::move(answer));
  GameObject* panel = Build(request.rewarded ? "simulated advert" : "simulated interstitial", request.placement);
  Weak<GameObject> root = overlay_;
  // Reached by the countdown or by Skip. Skipping marks the overlay as being destroyed, and Scene
  // passes over such components, so the countdown cannot finish afterwards.
  auto finish = [root, once](bool ok) {
    if (GameObject* r = root.Get()) Scene::Destroy(r);
    once(ok);
  };
  auto* countdown = panel->AddComponent<AdvertCountdown>();
  countdown->left = request.seconds;
  // Rounded up like the later updates, so the first number shown agrees with them.
  countdown->label = AddText(panel, "Countdown", fmt::format("{}", static_cast<int>(std::ceil(request.seconds))),
                             {0, -60}, {300, 80}, 48);
  countdown->onDone = [finish] { finish(true); };
  AddButton(panel, "Skip", "Skip", {0, -210}, {0.4f, 0.4f, 0.45f, 1}, [finish] { finish(false); });
}

// The old overlay stays in the scene until the destroy queue is flushed, but overlay_ lets go of
// it at once.
void UiOverlayPresenter::CloseAll() {
  if (GameObject* r = overlay_.Get()) Scene::Destroy(r);
  overlay_.Reset();
}

}  // namespace engine::sdk
