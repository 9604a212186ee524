/*
 * Builds the three widgets of the mine's grid and ties each to its cell in MiningManager. A
 * UIMiningItem is linked in SetData to the reward and bomb under it, hides them while its wall
 * stands and shows them once TryToNextState breaks it. Hits go through MiningPlay first, and the
 * widget then reads the new wall back from the manager. The widgets are pooled: OnRecycle stops
 * their tweens and restores what play has switched off, and SetData has to run before the next
 * use.
 */
#include "hub/mining/mining_widgets.h"

#include <fmt/format.h>

#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/mining_manager.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "hub/mining/mining_play.h"

namespace Ostrel::UI::UIMining {

namespace {

constexpr float kPopIn = 0.2f;
// Tints over the wall sprites by MiningWallID, so that stone, half gold and
// gold read apart at a glance (index 0 unused: a dug cell shows no wall).
constexpr engine::Color kWallTints[] = {{1, 1, 1, 1},        {0.72f, 0.7f, 0.68f, 1}, {0.95f, 0.82f, 0.45f, 1},
                                        {1, 0.78f, 0.2f, 1}, {0.6f, 0.56f, 0.45f, 1}, {0.78f, 0.66f, 0.3f, 1}};

// When the name is empty or no sprite is found, the image keeps the sprite it already had.
void SetIcon(engine::ui::Image* image, std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!image || !atlas || name.empty()) return;
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) image->set_sprite(sprite);
}

// Looping and play on awake are both off, so an effect stays silent until Replay starts it.
engine::fx::ParticleEffect* Effect(UINode& node, const char* name, engine::Color color) {
  engine::fx::ParticleEffect* fx = nullptr;
  node.Child(name, [&](UINode& e) {
    e.Stretch();
    fx = e.Add<engine::fx::ParticleEffect>();
    fx->set_duration(0.2f);
    fx->set_lifetime(0.4f);
    fx->set_loop(false);
    fx->set_playOnAwake(false);
    fx->set_color(color);
  });
  return fx;
}

// Particles live for 0.4 s, so a quick second hit can find the last burst still running; stopping
// and clearing first makes it start afresh.
void Replay(engine::fx::ParticleEffect* fx) {
  if (!fx) return;
  fx->Stop(true, true);
  fx->Clear();
  fx->Play();
}

// The pop-in of a widget, from nothing to full size, remembered for the widget.
void PopIn(PoolObj* widget) {
  engine::RectTransform* rt = widget->transform();
  rt->set_localScale(engine::Vec3{0, 0, 1});
  TweenCacheHelper::AsObjectCache(engine::DOScale(rt, engine::Vec3::One(), kPopIn), widget);
}

// Clears the tween remembered for the widget and kills what still runs on its transform, so that
// no pop-in goes on scaling a widget that is back in the pool.
void StopTweens(PoolObj* widget) {
  TweenCacheHelper::ClearObjectCache(widget);
  engine::DOKill(widget->transform());
}

}  // namespace

// ---- UIMiningItem

engine::GameObject* UIMiningItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kCellSize, kCellSize).Image().Button();
  auto* cell = root.Add<UIMiningItem>();
  root.Bind(cell->_selfImage).Bind(cell->_selfMyButton).Bind(cell->_selfRt);
  cell->StoneEffect = Effect(root, "StoneEffect", {0.75f, 0.68f, 0.6f, 1});
  cell->BombEffect = Effect(root, "BombEffect", {1, 0.55f, 0.15f, 1});
  // The listener looks up _action at the moment of the tap, so AddClickEvent can swap the handler
  // without touching the button.
  cell->_selfMyButton->onClick().AddListener([cell] {
    if (cell->_action) cell->_action(cell);
  });
  return root.go();
}

// A dug cell loses only its image, not its game object: BombEffect is a child of it and must still
// play when a blast crosses the cell.
void UIMiningItem::SetData(int wallId, int cy, int cx, UIMiningRewardItem* reward, UIMiningTnt* tnt) {
  index = wallId;
  rewardItem = reward;
  tntItem = tnt;
  y = cy;
  x = cx;
  if (wallId == 0) {
    // Dug out: what lies under it stays on show.
    if (_selfImage) _selfImage->set_enabled(false);
    return;
  }
  LoadSprite(wallId);
  if (rewardItem) rewardItem->gameObject()->SetActive(false);
  if (tntItem) tntItem->gameObject()->SetActive(false);
  if (_selfImage) _selfImage->set_enabled(true);
  gameObject()->SetActive(true);
}

// The tint does not depend on finding a table row. The bounds check keeps an id beyond kWallTints
// from reading past the array; such a wall keeps its last colour.
void UIMiningItem::LoadSprite(int wallId) {
  DataManager* data = GameEntry::Data();
  const MiningWallData* row = data ? data->GetMiningWallData(static_cast<MiningWallID>(wallId)) : nullptr;
  if (row) SetIcon(_selfImage, row->IconName);
  if (_selfImage && wallId > 0 && wallId < static_cast<int>(std::size(kWallTints)))
    _selfImage->set_color(kWallTints[wallId]);
}

// The blast effect plays before the dug test, so a blast shows on open cells too. With a pickaxe,
// wall 5 becomes 3 and the call returns true; the next strike brings it to 0 and uncovers what
// lies below. A bomb hit lowers the wall in the same way but returns false, as no pickaxe was
// spent.
bool UIMiningItem::TryToNextState(bool isBomb) {
  if (isBomb) PlayEffect(true);
  if (index == 0) return false;
  if (isBomb) {
    MiningPlay::BombHit(y, x);
  } else if (MiningPlay::Strike(y, x) != MiningPlay::Hit::Struck) {
    return false;
  }
  index = GameEntry::Mining()->GetWallID(y, x);
  if (index != 0) {
    LoadSprite(index);
  } else {
    if (_selfImage) _selfImage->set_enabled(false);
    // IsTaken also holds for a cell whose reward id is 空, so an empty cell uncovers nothing.
    if (rewardItem && !rewardItem->IsTaken()) rewardItem->gameObject()->SetActive(true);
    if (tntItem) tntItem->gameObject()->SetActive(true);
  }
  if (!isBomb) PlayEffect(false);
  return !isBomb;
}

void UIMiningItem::PlayEffect(bool isBomb) { Replay(isBomb ? BombEffect : StoneEffect); }

// Full scale is set first because a dug cell gets no pop-in and would otherwise keep the scale of
// one that was cut short.
void UIMiningItem::DoAnimation() {
  transform()->set_localScale(engine::Vec3::One());
  if (tntItem) tntItem->DoAnimation();
  if (rewardItem) rewardItem->DoAnimation();
  if (index != 0) PopIn(this);
}

// Only the links to the reward and the bomb are dropped; those widgets are not recycled here.
void UIMiningItem::OnRecycle() {
  StopTweens(this);
  if (_selfImage) _selfImage->set_enabled(true);
  transform()->set_localScale(engine::Vec3::One());
  rewardItem = nullptr;
  tntItem = nullptr;
  PoolObj::OnRecycle();
}

void UIMiningItem::OnDestroyed() {
  // The listener captures a raw pointer to this widget, so it must be gone before the widget is.
  if (_selfMyButton) _selfMyButton->onClick().RemoveAllListeners();
  StopTweens(this);
  _action = nullptr;
  PoolObj::OnDestroyed();
}

// ---- UIMiningTnt

engine::GameObject* UIMiningTnt::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kCellSize, kCellSize);
  auto* tnt = root.Add<UIMiningTnt>();
  root.Bind(tnt->_selfRt);
  tnt->BombEffect = Effect(root, "BombEffect", {1, 0.45f, 0.1f, 1});
  root.Child("Figure", [&](UINode& f) {
    f.Anchor(0.5f, 0.5f).Pivot(0.5f, 0.5f).Size(kCellSize - 20, kCellSize - 20);
    tnt->Figure = BuildFigure(f, "UIMiningTnt", FigureKind::Boss, "雷管", false);
    // The fully transparent image gives the button an area that takes taps without hiding the
    // figure.
    f.Image().Color({0, 0, 0, 0}).Button().Bind(tnt->_selfMyButton);
  });
  return root.go();
}

// Arms the bomb again by undoing what PlayEffect switched off.
void UIMiningTnt::SetData(int cy, int cx) {
  y = cy;
  x = cx;
  if (_selfMyButton) _selfMyButton->set_interactable(true);
  if (Figure) Figure->gameObject()->SetActive(true);
}

// Listeners add up here, unlike the single _action of the other two widgets. OnRecycle removes
// them, so the handler has to be added again for each use.
void UIMiningTnt::AddClickEvent(std::function<void()> action) {
  if (_selfMyButton) _selfMyButton->onClick().AddListener(std::move(action));
}

// Only the figure is hidden, since the effect hangs from the root and has to stay active to be
// seen. The hidden figure is also what IsArmed reads as gone off.
void UIMiningTnt::PlayEffect() {
  Replay(BombEffect);
  if (_selfMyButton) _selfMyButton->set_interactable(false);
  if (Figure) Figure->gameObject()->SetActive(false);
}

// IsArmed is not consulted here, so a caller has to ask it first to avoid setting off a spent
// bomb.
void UIMiningTnt::Invoke() {
  if (_selfMyButton) _selfMyButton->onClick().Invoke();
}

// activeSelf reads the figure's own flag, so a bomb whose root is hidden under a wall still counts
// as armed.
bool UIMiningTnt::IsArmed() const { return Figure && Figure->gameObject()->activeSelf(); }

void UIMiningTnt::DoAnimation() { PopIn(this); }

void UIMiningTnt::OnRecycle() {
  TweenCacheHelper::ClearObjectCache(this);
  PoolObj::OnRecycle();
  if (_selfMyButton) {
    _selfMyButton->onClick().RemoveAllListeners();
    _selfMyButton->set_interactable(true);
  }
  if (Figure) {
    Figure->gameObject()->SetActive(true);
    engine::DOKill(Figure->transform());
  }
}

void UIMiningTnt::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  if (_selfMyButton) _selfMyButton->onClick().RemoveAllListeners();
  if (Figure) engine::DOKill(Figure->transform());
  PoolObj::OnDestroyed();
}

// ---- UIMiningRewardItem

engine::GameObject* UIMiningRewardItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kCellSize, kCellSize).Image().Color(Palette::kCellPlate).Button();
  auto* item = root.Add<UIMiningRewardItem>();
  root.Bind(item->_selfMyButton).Bind(item->_selfRt);
  root.Child("Icon", [&](UINode& i) {
    // The icon and both texts ignore raycasts, so a tap on them reaches the button on the root.
    i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(110, 110).Image().NoRaycast().Bind(item->_selfImage);
  });
  root.Child("NameText", [&](UINode& t) {
    t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 4).Do([](UINode& n) { n.rect()->set_sizeDelta({-10, 40}); });
    t.Text("", 26).BestFit(12, 26).TextColor(Palette::kText).NoRaycast().Bind(item->NameText);
  });
  root.Child("CountText", [&](UINode& t) {
    t.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(90, 44).Text("", 32, engine::ui::TextAnchor::UpperRight);
    t.BestFit(14, 32).Bold().TextColor(Palette::kGold).NoRaycast().Bind(item->CountText);
  });
  item->_selfMyButton->onClick().AddListener([item] {
    if (item->_action) item->_action(item);
  });
  return root.go();
}

void UIMiningRewardItem::SetData(int itemId, int cy, int cx) {
  itemType = itemId;
  y = cy;
  x = cx;
  // Must follow the assignment of y and x, because the amount is looked up by cell.
  PushRewardData(itemId);
  SetIcon(_selfImage, rewardData.IconName);
  if (NameText)
    NameText->set_text(rewardData.LocalizationKey.empty() ? std::string()
                                                          : UtilExtension::AsLocalization(rewardData.LocalizationKey));
}

// An amount of 3 shows as x3; for 1 or less the text is cleared, which also wipes what an earlier
// use left.
void UIMiningRewardItem::PushRewardData(int itemId) {
  const int count = GameEntry::Mining()->GetCount(y, x);
  rewardData = MiningPlay::RewardOf(itemId, count);
  if (CountText) CountText->set_text(count > 1 ? fmt::format("x{}", count) : std::string());
}

bool UIMiningRewardItem::IsTaken() const { return itemType == static_cast<int>(MiningRewardID::空); }

// Marking the item as 空 makes IsTaken true, so the wall cell will not show it again. rewardData is
// left untouched by this, which is why it can still be returned after the cell's reward is used
// up; the result is to be granted once.
RewardData UIMiningRewardItem::Parse() {
  itemType = static_cast<int>(MiningRewardID::空);
  MiningManager* mine = GameEntry::Mining();
  mine->UseReward(y, x);
  mine->SaveMap();
  gameObject()->SetActive(false);
  return rewardData;
}

// Ids 0 and 空 have nothing to show and just stay at full size.
void UIMiningRewardItem::DoAnimation() {
  transform()->set_localScale(engine::Vec3::One());
  if (itemType > static_cast<int>(MiningRewardID::空)) PopIn(this);
}

// itemType and rewardData keep their old values in the pool until SetData overwrites them.
void UIMiningRewardItem::OnRecycle() {
  StopTweens(this);
  transform()->set_localScale(engine::Vec3::One());
  PoolObj::OnRecycle();
}

void UIMiningRewardItem::OnDestroyed() {
  if (_selfMyButton) _selfMyButton->onClick().RemoveAllListeners();
  _action = nullptr;
  StopTweens(this);
  PoolObj::OnDestroyed();
}

}  // namespace Ostrel::UI::UIMining
