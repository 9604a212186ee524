/*
 * Plays simulated purchases and adverts through the on-screen overlay and checks what is reported
 * back. The fixture hands a presenter to the SDK runtime and collects purchase results as strings.
 * Each test then opens an overlay through a manager, finds its buttons by path and taps them or
 * lets time run. An overlay has to be gone a frame after its answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/sdk/overlay_presenter.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::sdk;

namespace {

class SdkOverlayTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    auto p = std::make_unique<UiOverlayPresenter>();
    // Taken before the move, because the runtime owns the presenter afterwards and p is empty.
    presenter = p.get();
    SdkRuntime::Get().SetPresenter(std::move(p));
    auto& iap = BRIAPManager::Instance();
    iap.PurchaseSuccess += [this](const std::string& id, int) { events.push_back("success:" + id); };
    iap.PurchaseFailed += [this](const std::string& id) { events.push_back("failed:" + id); };
    SdkRuntime::Get().script().initFrames = 0;
    iap.Init({{"com.ostrel.noads", 1, 2.99f, "$2.99", "noads", 0, ""}});
  }
  // Gives null both when no overlay is open and when the path does not exist in it.
  GameObject* Find(const char* path) {
    GameObject* o = presenter->overlay();
    return o ? o->Find(path) : nullptr;
  }
  UiOverlayPresenter* presenter = nullptr;
  std::vector<std::string> events;
};

TEST_F(SdkOverlayTest, PurchaseOverlayConfirmOrCancel) {
  struct Case {
    const char* button;
    const char* expected;
  };
  for (Case c : {Case{"Panel/Confirm", "success:com.ostrel.noads"}, Case{"Panel/Cancel", "failed:com.ostrel.noads"}}) {
    events.clear();
    BRIAPManager::Instance().Purchase("com.ostrel.noads");
    ASSERT_TRUE(Find("Panel/Title"));
    EXPECT_EQ(Find("Panel/Title")->GetComponent<ui::Text>()->text(), "simulated purchase");
    // Frames passing must not settle the purchase: only a tap does.
    Frame(5);
    EXPECT_TRUE(events.empty());
    TapObject(Find(c.button));
    EXPECT_EQ(events, std::vector<std::string>{c.expected});
    Frame();
    EXPECT_EQ(presenter->overlay(), nullptr);  // gone once answered
  }
}

TEST_F(SdkOverlayTest, AdvertRunsOnRealTimeOrIsSkipped) {
  std::vector<std::string> got;
  Time::set_timeScale(0);  // adverts are shown while the game stands still
  AdManager::Instance().ShowRewardAD(
      "revive", [&] { got.push_back("done"); }, [&] { got.push_back("failed"); });
  ASSERT_TRUE(Find("Panel/Skip"));
  // With the time scale at 0, an advert counting scaled time would never end, and the limit of 200
  // makes that a failure instead of a hang.
  EXPECT_TRUE(App::Get().RunUntil([&] { return !got.empty(); }, 200));
  EXPECT_EQ(got, std::vector<std::string>{"done"});
  Frame();
  EXPECT_EQ(presenter->overlay(), nullptr);
  AdManager::Instance().ShowRewardAD(
      "revive", [&] { got.push_back("done"); }, [&] { got.push_back("failed"); });
  // Skipping reports through the failure callback, which adds "failed" after the first advert's
  // "done".
  TapObject(Find("Panel/Skip"));
  EXPECT_EQ(got, (std::vector<std::string>{"done", "failed"}));
}

TEST_F(SdkOverlayTest, OverlayTakesTapsMeantForTheScreenBelow) {
  int below = 0;
  GameObject* btn = Box("Below", root, {540, 960}, {1080, 1920});
  AddImage(btn);
  btn->AddComponent<ui::Button>()->onClick().AddListener([&] { ++below; });
  BRIAPManager::Instance().Purchase("com.ostrel.noads");
  // The point lies inside the large button below, so only the shade can keep the click from it.
  // The tap must not answer the purchase either.
  Tap({100, 1800});  // on the shade, away from the panel
  EXPECT_EQ(below, 0);
  EXPECT_TRUE(events.empty());
}

}  // namespace
