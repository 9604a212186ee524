/*
 * Builds small widget trees under the fixture's root, drives them with taps, raw pointer events
 * and direct setter calls, and checks the resulting values, tints and listener calls. Listeners
 * write into containers local to the test, so the order of notifications can be compared as well
 * as the end state. Some checks follow a stepped frame, because start-up work and tweens need one,
 * while others read the result straight after a setter to prove that the change needs no frame.
 * Expected positions follow from the box sizes given when the widgets are built.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

class UiWidgets : public UiFixture {
 protected:
  // The toggles' listeners hold a reference to this struct, so it must stay at the same address
  // for as long as the toggles can fire.
  struct Group {
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> events;  // (index, value)
  };
  // Three toggles side by side at y = 960, x = 340, 540, 740.
  void MakeGroup(Group& g, bool allowSwitchOff) {
    GameObject* holder = Box("tabs", root, {540, 960}, {600, 100});
    g.group = holder->AddComponent<ToggleGroup>();
    g.group->set_allowSwitchOff(allowSwitchOff);
    for (int i = 0; i < 3; ++i) {
      // Local x is -200, 0 and 200, which around the holder's centre of 540 gives 340, 540 and
      // 740. At 180 wide the tabs leave gaps of 20, so a tap on one centre cannot touch its
      // neighbour.
      GameObject* go = Child("tab" + std::to_string(i), holder, {-200.0f + 200 * i, 0}, {180, 100});
      AddImage(go);
      GameObject* check = Child("check", go, {0, 0}, {50, 50});
      auto* t = go->AddComponent<Toggle>();
      // The toggle's graphic is the small check, not the image on the tab itself, so the later
      // crossAlpha checks concern the check mark alone.
      t->set_graphic(AddImage(check));
      t->set_group(g.group);
      // The index is captured by value because the loop variable is gone when the listener runs.
      // Being added after set_group, the listener does not record anything that joining the group
      // might change.
      t->onValueChanged().AddListener([&g, i](bool on) { g.events.emplace_back(i, on); });
      g.toggles.push_back(t);
    }
  }
};

TEST_F(UiWidgets, ToggleGroupKeepsOneOnAndSwitchesByTap) {
  Group g;
  MakeGroup(g, false);
  Frame();  // the group's start turns the first one on
  EXPECT_TRUE(g.toggles[0]->isOn());
  EXPECT_EQ(g.events, (std::vector<std::pair<int, bool>>{{0, true}}));
  g.events.clear();
  Tap({540, 960});
  EXPECT_FALSE(g.toggles[0]->isOn());
  EXPECT_TRUE(g.toggles[1]->isOn());
  // The toggle that loses its place reports false before the new one reports true; listeners may
  // rely on that order.
  EXPECT_EQ(g.events, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
  EXPECT_EQ(g.toggles[0]->graphic()->crossAlpha(), 0);
  EXPECT_EQ(g.toggles[1]->graphic()->crossAlpha(), 1);
  g.events.clear();
  Tap({540, 960});  // the one on cannot be switched off
  // The setter is refused just as the tap is, and the empty event list shows that neither attempt
  // reported even a brief change.
  g.toggles[1]->set_isOn(false);
  EXPECT_TRUE(g.toggles[1]->isOn());
  EXPECT_TRUE(g.events.empty());
  // From code: fires; without notify: silent, and the group still follows.
  g.toggles[2]->set_isOn(true);
  EXPECT_EQ(g.events, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
  g.events.clear();
  // Silence covers both sides of the switch: neither toggle 0 going on nor toggle 2 being put off
  // by the group is reported.
  g.toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(g.events.empty());
  EXPECT_EQ(g.group->ActiveToggles(), std::vector<Toggle*>{g.toggles[0]});
}

TEST_F(UiWidgets, ToggleGroupAllowingSwitchOffLetsTheLastOneGo) {
  Group g;
  MakeGroup(g, true);
  Frame();
  // When switching off is allowed, the group's start leaves all three toggles off instead of
  // choosing the first.
  EXPECT_FALSE(g.group->AnyTogglesOn());
  Tap({740, 960});
  Tap({740, 960});
  EXPECT_EQ(g.events, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
  // A toggle leaving the group no longer switches the others.
  g.toggles[0]->set_isOn(true);
  // Toggle 0 is already on at this point, so it would go off when toggle 1 comes on if toggle 1
  // still counted as a member.
  g.toggles[1]->set_group(nullptr);
  g.toggles[1]->set_isOn(true);
  EXPECT_TRUE(g.toggles[0]->isOn());
}

TEST_F(UiWidgets, SliderFollowsThePointerAndMovesItsFill) {
  // A width of 400 centred on 540 puts the left edge at 340, so a pointer at 340 + d stands for
  // the fraction d / 400.
  GameObject* go = Box("slider", root, {540, 960}, {400, 40});
  AddImage(go);
  auto* s = go->AddComponent<Slider>();
  GameObject* area = Child("fillArea", go, {0, 0}, {400, 40});
  GameObject* fill = Child("fill", area, {0, 0}, {0, 0});
  s->set_fillRect(fill->transform());
  s->set_minValue(0);
  s->set_maxValue(10);
  std::vector<float> values;
  s->onValueChanged().AddListener([&](float v) { values.push_back(v); });
  auto& es = EventSystem::Get();
  // 300 / 400 is 0.75, which on the range 0 to 10 gives the value 7.5.
  es.PointerDown(At({340 + 300, 960}));  // 75 %
  Frame();
  EXPECT_NEAR(s->value(), 7.5f, 1e-3f);
  // The slider shows its value through the fill's anchors, as a fraction of the fill area. The
  // anchor therefore holds 0.75 and not 7.5.
  EXPECT_NEAR(fill->transform()->anchorMax().x, 0.75f, 1e-4f);
  // 20 / 400 is 0.05, so the value becomes 0.5. The release comes at the same point and adds no
  // further movement.
  es.PointerMove(At({340 + 20, 960}));  // drags with no threshold
  es.PointerUp(At({340 + 20, 960}));
  Frame();
  EXPECT_NEAR(s->value(), 0.5f, 1e-3f);
  // Switching to whole numbers rounds the present value at once, without waiting for the next
  // change: about 0.5 becomes 1.
  s->set_wholeNumbers(true);
  EXPECT_EQ(s->value(), 1);
  // 42 lies above the maximum and is clamped to 10, which is also the value the listener receives.
  s->set_value(42);
  EXPECT_EQ(s->value(), 10);
  s->SetValueWithoutNotify(3);
  EXPECT_EQ(values.back(), 10);
}

TEST_F(UiWidgets, ButtonListenersRunInOrderAndMayRemoveThemselves) {
  GameObject* go = Box("btn", root, {540, 960}, {200, 100});
  AddImage(go);
  auto* b = go->AddComponent<Button>();
  std::vector<int> order;
  // The id is known only once AddListener has returned, so the listener captures the variable by
  // reference and reads it when the click comes.
  int selfId = 0;
  b->onClick().AddListener([&] { order.push_back(1); });
  selfId = b->onClick().AddListener([&] {
    order.push_back(2);
    // Removing the running listener must not make the pass skip the one after it, hence 3 still
    // appears in the first click's order.
    b->onClick().RemoveListener(selfId);
    b->onClick().AddListener([&] { order.push_back(4); });  // waits for the next click
  });
  b->onClick().AddListener([&] { order.push_back(3); });
  TapObject(go);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  order.clear();
  b->Press();
  // Listener 2 is gone and the one it added stands at the end of the list, so the second press
  // gives 1, 3, 4.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
  b->onClick().RemoveAllListeners();
  EXPECT_EQ(b->onClick().GetListenerCount(), 0);
}

// The state shows when the groups over a button change, without waiting for
// a frame: a group's switch, a group going, the button moving under another
// group; and no button is visited by the frame loop for it.
TEST_F(UiWidgets, ButtonsShowTheirGroupsChangesAtOnce) {
  GameObject* panel = Box("panel", root, {540, 960}, {800, 800});
  auto* group = panel->AddComponent<CanvasGroup>();
  GameObject* go = Child("btn", panel, {0, 0}, {200, 100});
  auto* b = go->AddComponent<Button>();
  auto* img = AddImage(go);  // the graphic comes after the button, as builders often add it
  GameObject* locked = Box("locked", root, {540, 300}, {800, 200});
  locked->AddComponent<CanvasGroup>()->set_interactable(false);
  // Taken while one button exists. Twenty more follow, so an equal count after the next frame
  // proves that buttons do not join the late update list.
  const std::size_t visited = Scene::Get().ListedCount(kPhaseLateUpdate);
  for (int i = 0; i < 20; ++i) Child("more", panel, {0, 0}, {10, 10})->AddComponent<Button>();
  Frame();
  EXPECT_EQ(Scene::Get().ListedCount(kPhaseLateUpdate), visited);
  EXPECT_EQ(img->tint(), b->colors().normalColor);

  const Color disabled = b->colors().disabledColor;
  // From here to the group that ignores its parents, no frame is stepped between a change and its
  // check, so the tint must be updated within the setter call itself.
  group->set_interactable(false);
  EXPECT_EQ(img->tint(), disabled);
  // A disabled group stops counting although its interactable flag is still false; enabling it
  // again brings the flag back into force.
  group->set_enabled(false);
  EXPECT_EQ(img->tint(), b->colors().normalColor);
  group->set_enabled(true);
  EXPECT_EQ(img->tint(), disabled);
  group->set_interactable(true);
  EXPECT_EQ(img->tint(), b->colors().normalColor);

  go->transform()->SetParent(locked->transform());
  EXPECT_EQ(img->tint(), disabled);
  go->transform()->SetParent(panel->transform());
  EXPECT_EQ(img->tint(), b->colors().normalColor);
  GameObject* inner = Child("inner", panel, {0, 0}, {400, 400});
  auto* own = inner->AddComponent<CanvasGroup>();
  go->transform()->SetParent(inner->transform());
  // The button now sits under the inner group, which is itself interactable, yet the outer group's
  // switch still reaches it through the chain of parents.
  group->set_interactable(false);
  EXPECT_EQ(img->tint(), disabled);
  own->set_ignoreParentGroups(true);
  EXPECT_EQ(img->tint(), b->colors().normalColor) << "a group that ignores its parents cuts their switch off";

  // A button made disabled before its graphic exists shows it once it starts.
  GameObject* late = Child("late", panel, {0, 200}, {200, 100});
  auto* lb = late->AddComponent<Button>();
  // There is nothing to tint yet, so the state has to be kept and applied later, when the button
  // starts.
  lb->set_interactable(false);
  auto* limg = AddImage(late);
  Frame();
  EXPECT_EQ(limg->tint(), disabled);
}

TEST_F(UiWidgets, PressTransitionsTintOrScaleAndRestore) {
  GameObject* go = Box("btn", root, {540, 960}, {200, 100});
  auto* img = AddImage(go);
  auto* b = go->AddComponent<Button>();
  auto& es = EventSystem::Get();
  es.PointerDown(At({540, 960}));
  Frame();
  EXPECT_EQ(img->tint(), b->colors().pressedColor);
  es.PointerUp(At({540, 960}));
  Frame();
  EXPECT_EQ(img->tint(), b->colors().normalColor);
  b->set_interactable(false);
  EXPECT_EQ(img->tint(), b->colors().disabledColor);
  b->set_interactable(true);
  // Leaving the tint transition must clear the tint it had applied, otherwise the old state colour
  // would stay on the image.
  b->set_transition(Selectable::Transition::Scale);
  EXPECT_EQ(img->tint(), Color::White());
  // A scale other than 1 shows that the press works relative to the object's own scale: 2 shrinks
  // to 1.8, a factor of 0.9, and the release returns to 2 rather than to 1.
  go->transform()->set_localScale({2, 2, 1});
  es.PointerDown(At({540, 960}));
  Frame();
  EXPECT_NEAR(go->transform()->localScale().x, 1.8f, 1e-5f);
  es.PointerUp(At({540, 960}));
  Frame();
  EXPECT_NEAR(go->transform()->localScale().x, 2, 1e-5f);
}

TEST_F(UiWidgets, WidgetTweensDriveColourFillAndGroupAlpha) {
  GameObject* go = Box("bar", root, {540, 960}, {200, 20});
  auto* img = AddImage(go);
  img->set_type(Image::Type::Filled);
  img->set_fillAmount(0);
  auto* cg = go->AddComponent<CanvasGroup>();
  // The three tweens run side by side on one object for 0.5 seconds each, so a step of 1 second
  // carries them all past their end, where the exact target values must hold.
  DOFillAmount(img, 0.8f, 0.5f).SetEase(Ease::Linear);
  DOFade(cg, 0, 0.5f).SetEase(Ease::Linear);
  DOColor(img, {1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
  App::Get().StepSeconds(1);
  EXPECT_NEAR(img->fillAmount(), 0.8f, 1e-4f);
  EXPECT_NEAR(cg->alpha(), 0, 1e-4f);
  EXPECT_EQ(img->color(), (Color{1, 0, 0, 1}));
  auto* t = Child("label", go, {0, 0}, {200, 50})->AddComponent<Text>();
  DOText(t, "abc", 0.3f).SetEase(Ease::Linear);
  App::Get().StepSeconds(0.5);
  EXPECT_EQ(t->text(), "abc");
  // Destroying the widget kills its tweens.
  DOFade(img, 0, 1);
  // The fade asks for a full second, so it has to be gone because of the destruction and not
  // because its time ran out.
  Scene::Destroy(go);
  Frame(3);
  EXPECT_FALSE(Tweens::IsTweening(img));
}

}  // namespace
}  // namespace uitest
