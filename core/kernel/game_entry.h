#pragma once
// The entry object and the registry of managers. Boot() creates the entry
// object; its creation hook fixes the process-wide settings and creates every
// manager in the one fixed order (each init hook may use only the slots
// filled before it); its start hook hands over to the game flow.
#include <string_view>
#include <vector>

#include "core/kernel/managers.h"
#include "engine/scene/component.h"

namespace Ostrel {

#define OSTREL_DECLARE_MANAGER(Slot, Class, Layer) class Class;
OSTREL_MANAGERS(OSTREL_DECLARE_MANAGER)
#undef OSTREL_DECLARE_MANAGER

enum class ManagerSlot : int {
#define OSTREL_SLOT_ENUM(Slot, Class, Layer) Slot,
  OSTREL_MANAGERS(OSTREL_SLOT_ENUM)
#undef OSTREL_SLOT_ENUM
};
inline constexpr int kManagerSlotCount = 0
#define OSTREL_SLOT_COUNT(Slot, Class, Layer) +1
    OSTREL_MANAGERS(OSTREL_SLOT_COUNT)
#undef OSTREL_SLOT_COUNT
    ;

// Makes one manager (its init hook runs before it returns). The class's own
// static CreateInstance() does the work; only the registry calls it.
template <class T>
T* CreateManager() {
  return T::CreateInstance();
}

// The slot of each manager class.
template <class T>
struct ManagerSlotOf;
#define OSTREL_SLOT_OF(Slot, Class, Layer)                  \
  template <>                                               \
  struct ManagerSlotOf<Class> {                             \
    static constexpr ManagerSlot value = ManagerSlot::Slot; \
  };
OSTREL_MANAGERS(OSTREL_SLOT_OF)
#undef OSTREL_SLOT_OF

class GameEntry : public engine::Component {
 public:
  // Creates the entry object (and so the whole registry) once; later calls
  // return the same entry.
  static GameEntry* Boot();
  static GameEntry* Current();
  // Tears the whole game down (scene, managers, slots, bus) so that a test
  // can boot a fresh one in the same process. Registered creators stay.
  static void ResetForTests();

  // The creator of a slot, set by the library that defines its manager.
  using Creator = void* (*)();
  template <class T>
  static void SetCreator(ManagerSlot slot) {
    SetCreator(slot, [] { return static_cast<void*>(CreateManager<T>()); });
  }
  static void SetCreator(ManagerSlot slot, Creator creator);
  // Slots that no linked library can fill (empty when the whole game is registered).
  static std::vector<std::string_view> SlotsWithoutCreator();

  // Tests: the manager of the slot, made on its own with its creator (and
  // put in its slot) when the slot is empty. Null when no creator is set.
  static void* CreateSlotForTests(ManagerSlot slot);

  // Slot names in creation order, and those filled right now (tests).
  static const std::vector<std::string_view>& SlotCreationOrder();
  static std::vector<std::string_view> FilledSlots();

  // One accessor per slot: GameEntry::Data(), GameEntry::Tips(), ...
#define OSTREL_SLOT_ACCESSOR(Slot, Class, Layer) \
  static ::Ostrel::Class* Slot() { return static_cast<::Ostrel::Class*>(slots_[static_cast<int>(ManagerSlot::Slot)]); }
  OSTREL_MANAGERS(OSTREL_SLOT_ACCESSOR)
#undef OSTREL_SLOT_ACCESSOR

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void CreateManagers(int from, int to);
  static void ForgetSlots();
  static void ForgetSlotsOnReset();

  static inline void* slots_[kManagerSlotCount] = {};
};

// Registers the creators of this library's managers. Each library above
// has its own, which also registers those of the libraries below it.
void RegisterCoreManagers();

}  // namespace Ostrel
