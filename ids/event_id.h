/*
 * One macro list is expanded three times, into the enumeration, the count and the table of names,
 * so the three cannot drift apart. Number to name goes through a range check and then a direct
 * index; name to number scans the same table. The conversions are constexpr, so they also work at
 * compile time.
 */
#pragma once
// The broadcast events of the game bus, in their fixed order (the bus and
// the saved order of handlers rely on the numbers).
#include <cstddef>
#include <optional>
#include <string_view>

namespace Ostrel {

// An entry's place is its number: None is 0, EnableTestMode 1, LanguageChanged 2. Inserting,
// removing or moving an entry renumbers those after it, so a new event belongs at the end.
#define OSTREL_EVENT_IDS(X)     \
  X(None)                       \
  X(EnableTestMode)             \
  X(LanguageChanged)            \
  X(RefreshDataUI)              \
  X(RefreshBuildingUI)          \
  X(RefreshBuildingItemUI)      \
  X(RefreshStudyBuildItemUI)    \
  X(RefreshStudyItemUI)         \
  X(RefreshStaffUI)             \
  X(RefreshTaskUI)              \
  X(RefreshStudyBtnProgress)    \
  X(UnlockNewEquipment)         \
  X(DoStudy)                    \
  X(RefreshStudyUI)             \
  X(IAPResultBeform)            \
  X(IAPResultAfter)             \
  X(AddReward)                  \
  X(CompleteAllTask)            \
  X(RefreshDailyItem)           \
  X(RefreshOnlineItem)          \
  X(RecycleLv2SkillLifeCycle)   \
  X(ChangeSkillLifecycle)       \
  X(ChangeAttribute)            \
  X(ChangeRealAttribute)        \
  X(EquipmentLevelUp)           \
  X(HitCountUp)                 \
  X(NextDay)                    \
  X(ChangeBasicAttribute)       \
  X(AddBattleExp)               \
  X(GetNewSkill)                \
  X(SkillLevelUp)               \
  X(AddBattleGold)              \
  X(GameOver)                   \
  X(RefreshTalent)              \
  X(TalentStateUp)              \
  X(TalentRefreshUIBar)         \
  X(TalentShowUI)               \
  X(AddSkillIcon2UI)            \
  X(RefreshEquipmentData)       \
  X(ChangePower)                \
  X(ChangeEquip)                \
  X(ResetEquipmentLayout)       \
  X(BgMove)                     \
  X(RefreshCollection)          \
  X(CollectionUnLock)           \
  X(RefreshDailyTask)           \
  X(GetChapterReward)           \
  X(RefreshDailyReward)         \
  X(RefreshTotalLevelStarCount) \
  X(CheckRedPoint)              \
  X(RefreshPet)                 \
  X(RefreshPetUIItems)          \
  X(RefreshPetRaising)          \
  X(UnlockNewSystem)            \
  X(RefreshUIEvents)            \
  X(GradientNextLevel)          \
  X(RoleRoleCardFocus)          \
  X(RefreshArtifact)            \
  X(ArtifactDoUp)               \
  X(ShowCarnivalTipBubble)      \
  X(ChangeCarnivalActivity)     \
  X(ReflushCarnivalProgress)    \
  X(ReflushCarnival)            \
  X(ShowCarnivalEffect)         \
  X(EnableGachaMask)            \
  X(DisableGachaMask)           \
  X(GachaDoOneDraw)             \
  X(GachaDoTenDraw)             \
  X(GachaReflushCountBar)       \
  X(GachaReflushExchange)       \
  X(GachaReflushEventPanel)     \
  X(GachaReflushLimit)          \
  X(GachaReflush)               \
  X(GachaCheckBox)              \
  X(AddAdsTimes)                \
  X(RefreshTravel)              \
  X(AddBigLuckyCount)           \
  X(AddSmallLuckyCount)         \
  X(LockUILucky)                \
  X(AddLuckyDraw)

// No entry has a value of its own, so the numbers run from 0 without gaps and can index
// kEventIDNames directly.
enum class EventID : int {
#define OSTREL_EVENT_ENUM(name) name,
  OSTREL_EVENT_IDS(OSTREL_EVENT_ENUM)
#undef OSTREL_EVENT_ENUM
};

// Expands to 0 +1 +1 and so on, one for each entry with None included; the highest valid number is
// therefore kEventIDCount - 1.
inline constexpr int kEventIDCount = 0
#define OSTREL_EVENT_COUNT(name) +1
    OSTREL_EVENT_IDS(OSTREL_EVENT_COUNT)
#undef OSTREL_EVENT_COUNT
    ;

// Takes a plain int so that a raw number can be tested before it is cast. None (0) passes.
constexpr bool IsValidEventID(int value) { return value >= 0 && value < kEventIDCount; }

namespace detail {
// The text is the identifier itself, so renaming an entry also changes what ParseEventID accepts.
inline constexpr std::string_view kEventIDNames[] = {
#define OSTREL_EVENT_NAME(name) #name,
    OSTREL_EVENT_IDS(OSTREL_EVENT_NAME)
#undef OSTREL_EVENT_NAME
};
}  // namespace detail

// The value's name ("ChangePower"); "" for a number outside the enumeration.
constexpr std::string_view EventIDName(EventID id) {
  // An EventID can hold any int through a cast, so the number is checked before it indexes the
  // table.
  const int v = static_cast<int>(id);
  return IsValidEventID(v) ? detail::kEventIDNames[v] : std::string_view{};
}
// The value of that exact name.
constexpr std::optional<EventID> ParseEventID(std::string_view name) {
  // A linear, case-sensitive scan. "None" is found like the others and gives EventID::None, not an
  // empty result.
  for (int i = 0; i < kEventIDCount; ++i)
    if (detail::kEventIDNames[i] == name) return static_cast<EventID>(i);
  return std::nullopt;
}

}  // namespace Ostrel
