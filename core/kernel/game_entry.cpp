#include "core/kernel/game_entry.h"
#include "core/kernel/root_scene.h"

#include "core/kernel/game_manager.h"
#include "core/sdk/sdk_manager.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace Ostrel {

namespace {

constexpr int kTweenCapacity = 500;
constexpr int kSequenceCapacity = 125;
constexpr int kTargetFrameRate = 60;

engine::Weak<GameEntry> g_entry;

constexpr std::string_view kSlotNames[] = {
#define OSTREL_SLOT_NAME(Slot, Class, Layer) #Slot,
    OSTREL_MANAGERS(OSTREL_SLOT_NAME)
#undef OSTREL_SLOT_NAME
};

constexpr int kLastBuiltin = static_cast<int>(ManagerSlot::OSTREL_LAST_BUILTIN_MANAGER);

GameEntry::Creator g_creators[kManagerSlotCount] = {};

}  // namespace

// Whoever fills a slot first makes sure that an engine reset empties them all.
void GameEntry::ForgetSlotsOnReset() {
  static bool added = false;
  if (added) return;
  added = true;
  engine::App::Get().AddResetHook([] { ForgetSlots(); });
}

void GameEntry::SetCreator(ManagerSlot slot, Creator creator) { g_creators[static_cast<int>(slot)] = creator; }

std::vector<std::string_view> GameEntry::SlotsWithoutCreator() {
  std::vector<std::string_view> v;
  for (int i = 0; i < kManagerSlotCount; ++i)
    if (!g_creators[i]) v.push_back(kSlotNames[i]);
  return v;
}

void* GameEntry::CreateSlotForTests(ManagerSlot slot) {
  ForgetSlotsOnReset();
  const int i = static_cast<int>(slot);
  if (!slots_[i] && g_creators[i]) slots_[i] = g_creators[i]();
  return slots_[i];
}

GameEntry* GameEntry::Boot() {
  if (GameEntry* e = g_entry.Get()) return e;
  ForgetSlotsOnReset();
  auto* go = engine::GameObject::Create("GameEntry");
  auto* entry = go->AddComponent<GameEntry>();
  g_entry = entry;
  return entry;
}

GameEntry* GameEntry::Current() { return g_entry.Get(); }

void GameEntry::ResetForTests() {
  engine::App::Get().Reset();
  // Also when the reset hook was never added (nothing booted yet).
  ForgetSlots();
  g_entry.Reset();
}

void GameEntry::Awake() {
  engine::Tweens::SetCapacity(kTweenCapacity, kSequenceCapacity);
  engine::Time::set_targetFrameRate(kTargetFrameRate);
  // The asset loader needs no set-up of its own: its cache of per-owner
  // loaders is ready from the start and reads the data folder the program set.
  CreateManagers(0, kLastBuiltin + 1);
  if (SDKManager* sdk = SDK()) sdk->Init();
  CreateManagers(kLastBuiltin + 1, kManagerSlotCount);
  MakeRootScene();
}

void GameEntry::Start() {
  if (GameManager* gm = GM()) gm->Launcher();
}

// Each slot is filled the moment its manager exists, before the next manager
// is created: a later init hook may rely on every earlier slot.
void GameEntry::CreateManagers(int from, int to) {
  for (int i = from; i < to; ++i)
    if (g_creators[i]) slots_[i] = g_creators[i]();
}

const std::vector<std::string_view>& GameEntry::SlotCreationOrder() {
  static const std::vector<std::string_view> order(std::begin(kSlotNames), std::end(kSlotNames));
  return order;
}

std::vector<std::string_view> GameEntry::FilledSlots() {
  std::vector<std::string_view> v;
  for (int i = 0; i < kManagerSlotCount; ++i)
    if (slots_[i]) v.push_back(kSlotNames[i]);
  return v;
}

void GameEntry::ForgetSlots() {
  for (void*& s : slots_) s = nullptr;
}

}  // namespace Ostrel
