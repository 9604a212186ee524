/*
 * Looks up named animation curves from a JSON data file and finds the hero of the open run screen.
 * Curve keeps one parsed table for the whole process and has Load refill it when the data folder's
 * generation number has changed. Load clears the table first, so a reference returned by Curve
 * holds only until a later call meets a new generation.
 */
#include "run/merchant/merchant_common.h"

#include <map>
#include <string>

#include "battle/sim/character_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel::Merchant {

namespace {

struct CurveBook {
  // Starts at the largest 64-bit value so that the first lookup sees a mismatch and loads the
  // file.
  std::uint64_t generation = ~std::uint64_t{0};
  std::map<std::string, engine::AnimationCurve, std::less<>> curves;
};

void Load(CurveBook& book) {
  book.curves.clear();
  // Recorded before the read, so a missing or malformed file is not read again on every lookup,
  // only after the generation changes.
  book.generation = engine::DataFolder::Generation();
  std::optional<nlohmann::json> json = engine::DataFolder::ReadJson(kCurvesPath);
  if (!json || !json->is_object()) {
    if (json) engine::log::Errorf("{}: 曲线表应是一个对象", kCurvesPath);
    return;
  }
  for (auto it = json->begin(); it != json->end(); ++it) {
    if (!it.value().is_array()) continue;
    std::vector<engine::Keyframe> keys;
    bool good = true;
    for (const nlohmann::json& key : it.value()) {
      if (!key.is_array() || key.size() != 4) {
        good = false;
        break;
      }
      engine::Keyframe k;
      float* parts[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
      for (std::size_t i = 0; i < 4; ++i) {
        if (!key[i].is_number()) good = false;
        else *parts[i] = key[i].get<float>();
      }
      keys.push_back(k);
    }
    // One bad key drops its whole curve but leaves the others; a later lookup of that name gets
    // the straight line.
    if (!good || keys.empty()) {
      engine::log::Errorf("{}: 曲线{}的关键帧应是四个数字", kCurvesPath, it.key());
      continue;
    }
    book.curves.emplace(it.key(), engine::AnimationCurve(std::move(keys)));
  }
}

}  // namespace

const engine::AnimationCurve& Curve(std::string_view name) {
  static CurveBook book;
  static const engine::AnimationCurve kLine = engine::AnimationCurve::Linear(0, 0, 1, 1);
  if (book.generation != engine::DataFolder::Generation()) Load(book);
  auto it = book.curves.find(name);
  if (it != book.curves.end()) return it->second;
  engine::log::Errorf("{}: 缺少曲线{}", kCurvesPath, name);
  // Reported once: the stand-in is remembered under the name.
  return book.curves.emplace(std::string(name), kLine).first->second;
}

::Ostrel::CharacterBase* SceneHero() {
  if (UIManager* ui = GameEntry::UI())
    if (UIBattleScene* scene = ui->GetUI<UIBattleScene>()) return scene->Player;
  return nullptr;
}

}  // namespace Ostrel::Merchant
