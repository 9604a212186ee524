/*
 * Runs equipment, pet and traveler records from console commands. A command calls a method on the
 * one driver of its kind held by Session(). The equipment and pet methods forward to the bound
 * record, then call Refresh to copy its values into plain fields, from which Readout builds the
 * reply; the traveler reply reads its record directly. A record has to be bound first, by the ID,
 * PetID or SetTravel command, or the update methods change nothing. The drivers are emptied at
 * registration and again whenever the root scene maker runs.
 */
#include "devtools/testing/test_behaviours.h"

#include <fmt/format.h>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/root_scene.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/traveler_tables.h"
#include "devtools/dev_commands.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"

namespace Ostrel {

// ---- Equipment

std::string EquipmentTest::guid() { return GameEntry::GameData()->GetString(kGuidKey); }
// Kept in the game data under one key and not in the driver, so emptying the drivers does not lose
// the GUID.
void EquipmentTest::set_guid(const std::string& value) { GameEntry::GameData()->SetString(kGuidKey, value); }

// The row is looked up before the GUID is touched, so an ID without a record leaves the kept GUID
// alone and Data null. An existing GUID is reused unless a new one is asked for, which lets a
// later Start come back to the same test item.
bool EquipmentTest::Bind(bool newGuid) {
  Data = GameEntry::Data()->GetEquipmentData(ID);
  if (!Data) return false;
  if (newGuid || guid().empty()) set_guid(engine::Guid::NewText());
  Data->Init(guid(), 0);
  Refresh();
  return true;
}

bool EquipmentTest::Start() { return Bind(false); }
bool EquipmentTest::New() { return Bind(true); }

// Like the four operations after it, does nothing until Bind has found a record; the console reply
// is then "no test item". Refresh has to come after the operation, or the reply would show the
// values from before it.
void EquipmentTest::LevelUp() {
  if (!Data) return;
  Data->DoLevelUp();
  Refresh();
}
void EquipmentTest::OnClickUp() {
  if (!Data) return;
  Data->DoOnClickLevelUp();
  Refresh();
}
void EquipmentTest::StateUp() {
  if (!Data) return;
  Data->DoStateUp();
  Refresh();
}
void EquipmentTest::QualityDown() {
  if (!Data) return;
  Data->DoQualityDown();
  Refresh();
}
void EquipmentTest::Reset() {
  if (!Data) return;
  Data->ResetLevel();
  Refresh();
}

// Works on the player's equipment and not on Data, so the readout fields stay those of the test
// item. An id without a record equips nothing.
void EquipmentTest::DoEquipment(EquipmentID id) {
  if (std::shared_ptr<EquipmentData> fresh = GameEntry::Data()->GetEquipmentData(id))
    GameEntry::PlayerData()->SetEquipment(fresh, true);
}

void EquipmentTest::Refresh() {
  if (!Data) return;
  const EquipmentData& d = *Data;
  power = static_cast<int>(d.Power());
  quality = d.QualityLv();
  // Turns stage and level within the stage into one running level, ten to a stage: stage 3 with
  // level 4 gives 4 + 30 - 10 = 24, out of a maxlevel of 30.
  level = d.StateLevel() + d.State() * 10 - 10;
  maxlevel = d.State() * 10;
  upgraderes = d.CurUpgradeRes();
  usedupgraderes = d.UsedUpgradeRes();
  evolutionRes = d.CurEvolutionRes();
  usedevolutionRes = d.UsedEvolutionRes();
  oneclickupgraderes = d.CurOneClickUpgradeRes();
  // The same sum without the -10, so it is true exactly when the level above is 100, as at stage
  // 10 with stage level 10: 10 + 100 = 110.
  ismaxlevel = d.StateLevel() + d.State() * 10 == 110;
  ismaxquality = d.IsMaxQuality();
  atk = d.CurAtk();
  def = d.CurDef();
  hp = d.CurHp();
  combo = d.CurCombo();
  counter = d.CurCounter();
  weaponcrit = d.CurWeaponCrit();
  skilldmg = d.CurSkillDMG();
  usedcombineequip = d.UsedCombineEquipments();
  // With no combine resource an empty reward is stored, so the field does not keep the one from an
  // earlier Refresh.
  usedcombineRes = d.UsedGeneralCombineRes().value_or(RewardData{});
  curgeneralcombineresid = d.GetRewardId();
}

// Prints the fields as the last Refresh left them; only the GUID is read afresh from the game
// data.
std::string EquipmentTest::Readout() const {
  if (!Data) return "no test item";
  return fmt::format("guid {} power {} quality {} level {}/{} upgrade {} (used {}) evolution {} (used {}) oneclick {} "
                     "atk {} def {} hp {} combo {} counter {} crit {} skill {} maxlevel {} maxquality {} combineres {}",
                     guid(), power, quality, level, maxlevel, upgraderes, usedupgraderes, evolutionRes,
                     usedevolutionRes, oneclickupgraderes, atk, def, hp, combo, counter, weaponcrit, skilldmg,
                     ismaxlevel, ismaxquality, curgeneralcombineresid);
}

// ---- Pets

bool PetTest::DoSetPet(::Ostrel::PetID id, int index) {
  ::Ostrel::PetData* pet = GameEntry::Data()->GetPetData(id);
  // An unknown id returns false before the player data is asked to change anything.
  return pet && GameEntry::PlayerData()->SetPet(pet, index);
}
void PetTest::DoUnloadPet(int index) { GameEntry::PlayerData()->UnloadPet(index); }
// Passes a fixed super level of 1 and does not count up, so repeating the command asks for the
// same level again.
void PetTest::SetSuperPet(::Ostrel::PetID id) {
  if (::Ostrel::PetData* pet = GameEntry::Data()->GetPetData(id)) pet->SetSuperLv(1);
}

// An ID without a pet clears PetData, so the pet tested before is let go. Refresh then returns
// early and leaves the old numbers in the fields, but Readout checks PetData first and does not
// print them.
void PetTest::TestPet() {
  PetData = GameEntry::Data()->GetPetData(PetID);
  Refresh();
}

// A record with an empty ID counts as no pet too, a stricter test than the plain null check in
// Refresh and Readout.
bool PetTest::HasPet() const {
  if (PetData && !PetData->ID.empty()) return true;
  engine::log::Error("为指定测试宠物ID");
  return false;
}

void PetTest::DoLevelUp() {
  if (!HasPet()) return;
  PetData->DoLevelUp();
  Refresh();
}
void PetTest::DoOnClickLevelUp() {
  if (!HasPet()) return;
  PetData->OnClickLevelUp();
  Refresh();
}
void PetTest::ResetPet() {
  if (!HasPet()) return;
  PetData->ResetPet();
  Refresh();
}
// Rolled lines go to the pet's temporary set; SetCultivation is the separate step that applies
// them. When the roll fails, the error is logged and the earlier temporary lines stay.
void PetTest::GetCultivation() {
  if (!HasPet()) return;
  std::vector<CultivationData> lines;
  if (!GameEntry::Pet()->TryGetCultivationDatas(lines)) {
    engine::log::Error("宠物灵石不足");
    return;
  }
  PetData->ChangeTempCultivationData(std::move(lines));
  Refresh();
}
void PetTest::SetCultivation() {
  if (!HasPet()) return;
  PetData->ChangeCultivationData();
  Refresh();
}
// The guid argument overrides the one in data, which lets the console pass an empty record. Only a
// current line with that GUID triggers the lock, so an unknown GUID changes nothing. Without a pet
// it returns without logging, unlike the methods that go through HasPet.
void PetTest::LockCultivation(CultivationData data, const std::string& guid) {
  if (!PetData) return;
  data.GUID = guid;
  for (const CultivationData& line : PetData->CultivationDatas())
    if (line.GUID == guid) PetData->LockCultivationData(data);
  Refresh();
}
// Mirrors LockCultivation: same GUID override, same match against the current lines.
void PetTest::UnlockCultivation(CultivationData data, const std::string& guid) {
  if (!PetData) return;
  data.GUID = guid;
  for (const CultivationData& line : PetData->CultivationDatas())
    if (line.GUID == guid) PetData->UnlockCultivationData(data);
  Refresh();
}

void PetTest::Refresh() {
  if (!PetData) return;
  const ::Ostrel::PetData& p = *PetData;
  usedselfcount = p.CurUsedSelfCount();
  usedpetcookiecount = p.CurUsedPetCookieCount();
  needselfcount = p.CurNeedSelfCount();
  needpetcookiecount = p.CurNeedPetCookieCount();
  selfcount = p.SelfCount();
  // The cookie count belongs to the player's data and not to the pet; the cast drops any fraction.
  petcookiecount = static_cast<int>(GameEntry::Data()->PetCookie());
  addatk = p.AddAtk;
  addhp = p.AddHp;
  adddef = p.AddDef;
  curatk = p.CurAtk();
  curhp = p.CurHp();
  curdef = p.CurDef();
  level = p.CurLevel();
  // Both line lists are held as the driver's own vectors, so they show the state at this Refresh
  // and not later changes.
  curcultivations = p.CultivationDatas();
  tempcultivations = p.TempCultivationDatas();
}

std::string PetTest::Readout() const {
  if (!PetData) return "no test pet";
  std::string lines;
  for (const CultivationData& c : curcultivations)
    lines += fmt::format(" [{} {}{}]", c.GUID, c.ValueUp, c.IsLock ? " locked" : "");
  return fmt::format(
      "{} level {} self {} (used {}, next {}) cookies {} (used {}, next {}) atk {} hp {} def {} add {}/{}/{} "
      "lines {} rolled {}{}",
      PetData->ID, level, selfcount, usedselfcount, needselfcount, petcookiecount, usedpetcookiecount,
      needpetcookiecount, curatk, curhp, curdef, addatk, addhp, adddef, curcultivations.size(), tempcultivations.size(),
      lines);
}

// ---- Travelers

void TravlerTest::SetTravel() {
  // An ID without a record leaves TravelerData null and the player's traveler as it was;
  // UpdateTravel and UpdateStar then do nothing.
  TravelerData = GameEntry::Data()->GetTravelerData(TravelerID);
  if (TravelerData) GameEntry::PlayerData()->SetTraveler(TravelerData);
}
// TravelerData is kept, so the update commands still act on the traveler set last.
void TravlerTest::UnloadTravel() { GameEntry::PlayerData()->UnloadTraveler(); }
void TravlerTest::UpdateTravel() {
  if (TravelerData) TravelerData->DoLevelUp();
}
void TravlerTest::UpdateStar() {
  if (TravelerData) TravelerData->DoStarUp();
}

// ---- Console

namespace {

struct Drivers {
  EquipmentTest equipment;
  PetTest pet;
  TravlerTest traveler;
};

// Built at the first call and shared by the commands, which is how a record bound by one command
// is there for the next.
Drivers& Session() {
  static Drivers d;
  return d;
}

// A lists the console argument types and is spelled out by the caller, while F is deduced. The
// callback holds its own copy of run and looks the session up when it runs. The name "LevelUp" is
// registered as "EquipmentTest.LevelUp".
template <class... A, class F>
void AddEquipment(DevCommands& c, std::string_view name, std::string help, F run) {
  c.Add<A...>("EquipmentTest." + std::string(name), std::move(help), [run](A... a) {
    run(Session().equipment, a...);
    return Session().equipment.Readout();
  });
}

template <class... A, class F>
void AddPet(DevCommands& c, std::string_view name, std::string help, F run) {
  c.Add<A...>("PetTest." + std::string(name), std::move(help), [run](A... a) {
    run(Session().pet, a...);
    return Session().pet.Readout();
  });
}

// Null until SetTravel has found a record: the TravelerID command alone does not bind one, so its
// reply still describes the traveler set before, if any.
std::string TravelerReadout() {
  const TravlerTest& t = Session().traveler;
  if (!t.TravelerData) return "no test traveler";
  return fmt::format("{} level {} star {}", t.TravelerData->ID, t.TravelerData->Level(), t.TravelerData->StarCount());
}

template <class... A, class F>
void AddTraveler(DevCommands& c, std::string_view name, std::string help, F run) {
  c.Add<A...>("TravlerTest." + std::string(name), std::move(help), [run](A... a) {
    run(Session().traveler, a...);
    return TravelerReadout();
  });
}

}  // namespace

// Empties the drivers at once and registers a maker that does so again, so no record pointer is
// carried over from an earlier root scene.
void AddTestBehaviourCommands(DevCommands& c) {
  Session() = Drivers{};
  // The records the drivers hold belong to one boot.
  AddRootSceneMaker([] { Session() = Drivers{}; });
  AddEquipment<EquipmentID>(c, "ID", "binds the equipment test to a row and starts it",
                            [](EquipmentTest& e, EquipmentID id) {
                              e.ID = id;
                              // The result of Start is dropped; a failed binding shows in the
                              // reply as "no test item".
                              e.Start();
                            });
  AddEquipment(c, "LevelUp", "levels the test item up", [](EquipmentTest& e) { e.LevelUp(); });
  AddEquipment(c, "OnClickUp", "one-click level-up of the test item", [](EquipmentTest& e) { e.OnClickUp(); });
  AddEquipment(c, "StateUp", "raises the test item's stage", [](EquipmentTest& e) { e.StateUp(); });
  AddEquipment(c, "QualityDown", "lowers the test item's quality", [](EquipmentTest& e) { e.QualityDown(); });
  AddEquipment(c, "Reset", "resets the test item's level", [](EquipmentTest& e) { e.Reset(); });
  // Uses the ID chosen by the last ID command, so that one comes first.
  AddEquipment(c, "New", "starts a new test item under a new GUID", [](EquipmentTest& e) { e.New(); });
  AddEquipment<EquipmentID>(c, "DoEquipment", "equips a fresh copy of a row",
                            [](EquipmentTest&, EquipmentID id) { EquipmentTest::DoEquipment(id); });

  AddPet<PetID>(c, "PetID", "puts a pet under test", [](PetTest& p, PetID id) {
    p.PetID = id;
    p.TestPet();
  });
  AddPet(c, "DoLevelUp", "levels the test pet up", [](PetTest& p) { p.DoLevelUp(); });
  AddPet(c, "DoOnClickLevelUp", "one-click level-up of the test pet", [](PetTest& p) { p.DoOnClickLevelUp(); });
  AddPet(c, "ResetPet", "resets the test pet", [](PetTest& p) { p.ResetPet(); });
  AddPet(c, "GetCultivation", "rolls cultivation lines", [](PetTest& p) { p.GetCultivation(); });
  AddPet(c, "SetCultivation", "applies the rolled lines", [](PetTest& p) { p.SetCultivation(); });
  // The empty braces stand for a default line; LockCultivation fills in the GUID.
  AddPet<std::string>(c, "LockCultivation", "locks the line of that GUID",
                      [](PetTest& p, const std::string& guid) { p.LockCultivation({}, guid); });
  AddPet<std::string>(c, "UnlockCultivation", "unlocks the line of that GUID",
                      [](PetTest& p, const std::string& guid) { p.UnlockCultivation({}, guid); });
  // Acts on the player's slots, while the reply describes the pet under test, which may be another
  // one.
  AddPet<PetID, int>(c, "DoSetPet", "puts a pet in a slot",
                     [](PetTest&, PetID id, int index) { PetTest::DoSetPet(id, index); });
  AddPet<int>(c, "DoUnloadPet", "empties a pet slot", [](PetTest&, int index) { PetTest::DoUnloadPet(index); });
  AddPet<PetID>(c, "SetSuperPet", "makes a pet super", [](PetTest&, PetID id) { PetTest::SetSuperPet(id); });

  // Only stores the choice; SetTravel does the lookup.
  AddTraveler<TravelerID>(c, "TravelerID", "chooses the traveler to test",
                          [](TravlerTest& t, TravelerID id) { t.TravelerID = id; });
  AddTraveler(c, "SetTravel", "sets the chosen traveler", [](TravlerTest& t) { t.SetTravel(); });
  AddTraveler(c, "UnloadTravel", "unloads the traveler", [](TravlerTest&) { TravlerTest::UnloadTravel(); });
  AddTraveler(c, "UpdateTravel", "levels the set traveler up", [](TravlerTest& t) { t.UpdateTravel(); });
  AddTraveler(c, "UpdateStar", "stars the set traveler up", [](TravlerTest& t) { t.UpdateStar(); });
}

}  // namespace Ostrel
