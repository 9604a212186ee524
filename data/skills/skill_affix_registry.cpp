/*
 * Keeps one process-wide array of maker function pointers, indexed by slot, where an affix
 * identifier's value is its slot. SlotOf turns a name, bare or with the class prefix, into that
 * slot, and registration, lookup and replacement go through it. Boot fills the array by Install,
 * which registers a whole table and then freezes; after that Register refuses while lookups go on
 * working.
 */
#include "data/skills/skill_affix_registry.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>

#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Identifier values run from 1 to IdCount, so with 3 identifiers the stance takes slot 4 and the
// array has 5 elements.
constexpr int kStanceSlot = IdCount<SkillAffixEffectID>() + 1;

}  // namespace

// Not file-local: ScopeForTests::Saved, a member of a public class, holds one.
struct SkillAffixRegistryState {
  std::array<SkillAffixRegistry::Maker, kStanceSlot + 1> makers{};
  bool frozen = false;
  // The table handed over by Install, to recognise it when it comes again.
  bool installed = false;
  // Compared by address and length only, never read through again, so a second array with equal
  // contents counts as another table.
  const SkillAffixRegistry::Entry* table = nullptr;
  std::size_t tableSize = 0;
};

namespace {

// Initialised at compile time, so code that runs during the start-up of other static objects
// already finds a usable, empty registry.
constinit SkillAffixRegistryState g_state;

std::string_view BareName(std::string_view name) {
  if (name.starts_with(SkillAffixRegistry::kClassPrefix)) name.remove_prefix(SkillAffixRegistry::kClassPrefix.size());
  return name;
}

std::string_view SlotName(int slot) {
  return slot == kStanceSlot ? SkillAffixRegistry::kStanceName : IdName(static_cast<SkillAffixEffectID>(slot));
}

}  // namespace

int SkillAffixRegistry::SlotOf(std::string_view name) {
  name = BareName(name);
  // Tested before ParseId because this name has no identifier to parse to.
  if (name == kStanceName) return kStanceSlot;
  auto id = ParseId<SkillAffixEffectID>(name);
  if (!id || *id == SkillAffixEffectID::None) return -1;
  return static_cast<int>(*id);
}

bool SkillAffixRegistry::Install(std::span<const Entry> table) {
  if (g_state.frozen) {
    // The installed flag matters here: after a bare Freeze the stored table is null with size 0,
    // which an empty span could otherwise match.
    if (g_state.installed && g_state.table == table.data() && g_state.tableSize == table.size()) return true;
    engine::log::Error("词条效果表已封存, 不能再装入另一张表");
    return false;
  }
  bool ok = true;
  // Register stands left of && so that it runs for each entry even after a failure, and one pass
  // logs all refused entries.
  for (const Entry& e : table) ok = Register(e.name, e.maker) && ok;
  Freeze();
  g_state.installed = true;
  g_state.table = table.data();
  g_state.tableSize = table.size();
  // A gap makes the result false but undoes nothing: the registry stays frozen and the makers that
  // were accepted stay in use.
  if (const auto missing = Missing(); !missing.empty()) {
    engine::log::Errorf("{}个词条效果没有类: {}", missing.size(), fmt::join(missing, ", "));
    ok = false;
  }
  return ok;
}

bool SkillAffixRegistry::Register(std::string_view name, Maker maker) {
  if (g_state.frozen) {
    engine::log::Errorf("词条效果表已封存, 不能再注册{}", name);
    return false;
  }
  const int slot = SlotOf(name);
  if (slot < 0) {
    engine::log::Errorf("词条效果{}不是SkillAffixEffectID的值, 不能注册", name);
    return false;
  }
  if (!maker) {
    engine::log::Errorf("词条效果{}的构造函数为空", name);
    return false;
  }
  Maker& s = g_state.makers[static_cast<std::size_t>(slot)];
  if (s) {
    engine::log::Errorf("词条效果{}已注册过", name);
    return false;
  }
  s = maker;
  return true;
}

void SkillAffixRegistry::Freeze() { g_state.frozen = true; }

bool SkillAffixRegistry::Frozen() { return g_state.frozen; }

std::shared_ptr<SkillAffixEffectData> SkillAffixRegistry::Create(std::string_view name) {
  const int slot = SlotOf(name);
  if (slot < 0) return nullptr;
  Maker m = g_state.makers[static_cast<std::size_t>(slot)];
  return m ? m() : nullptr;
}

bool SkillAffixRegistry::Contains(std::string_view name) {
  const int slot = SlotOf(name);
  return slot >= 0 && g_state.makers[static_cast<std::size_t>(slot)] != nullptr;
}

std::size_t SkillAffixRegistry::Count() {
  std::size_t n = 0;
  for (Maker m : g_state.makers) n += m != nullptr;
  return n;
}

std::vector<std::string> SkillAffixRegistry::Names() {
  std::vector<std::string> names;
  for (int i = 1; i <= kStanceSlot; ++i)
    if (g_state.makers[static_cast<std::size_t>(i)]) names.emplace_back(SlotName(i));
  return names;
}

std::vector<std::string> SkillAffixRegistry::Missing() {
  std::vector<std::string> names;
  for (int i = 1; i <= kStanceSlot; ++i)
    if (!g_state.makers[static_cast<std::size_t>(i)]) names.emplace_back(SlotName(i));
  return names;
}

SkillAffixRegistry::Maker SkillAffixRegistry::SwapForTests(std::string_view name, Maker maker) {
  const int slot = SlotOf(name);
  if (slot < 0) return nullptr;
  Maker& s = g_state.makers[static_cast<std::size_t>(slot)];
  Maker old = s;
  s = maker;
  // Null means either that the name has no slot, in which case nothing was stored, or that its
  // slot was empty.
  return old;
}

struct SkillAffixRegistry::ScopeForTests::Saved {
  SkillAffixRegistryState state;
};

// The state is copied in the initialiser, before the body empties it. Scopes may nest, since each
// restores the state it found, as long as they end in reverse order.
SkillAffixRegistry::ScopeForTests::ScopeForTests() : saved_(std::make_unique<Saved>(Saved{g_state})) {
  g_state = SkillAffixRegistryState{};
}

SkillAffixRegistry::ScopeForTests::~ScopeForTests() { g_state = saved_->state; }

}  // namespace Ostrel
