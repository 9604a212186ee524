#pragma once
// The parts of a pet's card that the pet list and the pet preview share:
// the rarity bar, the skill frame, the stat bar, the 20-level milestone
// track, the statue or treasure mark, and the texts behind them (rarity
// words, counts against a need, cultivation lines, skill steps, odds).
// The list shows the owned pet's super-level looks and its statue; the
// preview shows the plain card.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class PetBase;
class UINode;
struct CultivationData;
struct PetData;
struct PetSkillData;

namespace petcard {

enum class Mode { List, Card };

inline constexpr std::array<std::string_view, 8> kRareKeys{"普通", "优秀", "稀有", "史诗",
                                                           "传说", "神话", "不朽", "至宝"};
// The rarity word of a rarity or quality 0..7 (clamped).
std::string_view RareKey(int rare);
// The first milestone shown for a shown level: the multiple of 20 at or below it.
int MilestoneBase(int curLevel);
float MilestoneFill(int curLevel);
// "owned/need", the owned part in the gains colour when it covers the need
// and the danger colour otherwise.
std::string CountText(long long owned, int need);
// "{v:F2}%".
std::string Percent(double value);
// A cultivation line: its stat's name, sep, "+v% " and "(share of its
// maximum %)", all in the colour of its quality.
std::string LineText(const CultivationData& line, std::string_view sep);
// Skill step i (0..4): the pet's skill text with "XX", "YY" and "ZZ" filled.
std::string SkillStepText(const PetSkillData& skill, bool super, int step);
// The pet list's order: rarity high to low, then the larger ID first.
std::vector<PetData*> SortedOwnedPets();

// The colour of a rarity or quality 0..7 (clamped), readable on the cards' plates.
engine::Color RareColor(int rare);

// A flash effect: a figure of the pets' effect skeleton whose glow shows
// only while one of its animations plays.
engine::anim::SkeletonFigure* BuildFlash(UINode& parent, std::string name);
// Plays the flash's animation once from the start; false when the skeleton has none of that name.
bool PlayFlash(engine::anim::SkeletonFigure* flash, std::string_view animation);

// Gives the host's pet figures back to their pool; then, for a pet, puts its
// figure (its super one from super level 1) on the host, idling.
PetBase* ShowFigure(engine::RectTransform* host, const PetData* pet);

class QualityBar : public engine::Component {
 public:
  Mode mode = Mode::List;
  const PetData* petData = nullptr;
  engine::ui::Image* Frame = nullptr;
  LocalizationText* QualtyText = nullptr;
  engine::GameObject* TreasuresFrame = nullptr;
  void SetData(const PetData* pet);
};

// The pet's icon in its frame and its level; a tap lists its skill steps.
class SkillShowContainer : public engine::Component {
 public:
  Mode mode = Mode::List;
  const PetData* petData = nullptr;
  MyButton* TresuresPetIconFrame = nullptr;
  engine::ui::Image* PetIcon = nullptr;
  engine::GameObject* Perfect = nullptr;
  MyText* PetLeveValuel = nullptr;
  void SetData(const PetData* pet);

 protected:
  void Start() override;
  void OnDestroy() override;
};

class PetAttributeBar : public engine::Component {
 public:
  Mode mode = Mode::List;
  MyText* LevelValue = nullptr;
  MyText* HPValue = nullptr;
  MyText* ATKValue = nullptr;
  MyText* DEFValue = nullptr;
  void SetData(const PetData* pet);
};

// One milestone of the track: its level, grey until reached.
class LevelIcon : public engine::Component {
 public:
  int level = 0;
  engine::ui::Image* Icon = nullptr;
  MyText* Value = nullptr;
  void SetData(int lv, bool reached);
  bool Reached() const { return reached_; }

 private:
  bool reached_ = false;
};

// The 20-level milestone track and the next passive step; its tip lists them all.
class UpgradeEffectsBar : public engine::Component {
 public:
  const PetData* petData = nullptr;
  MyButton* TipButton = nullptr;
  engine::ui::Image* LevelValueBar = nullptr;
  std::vector<LevelIcon*> LevelIconList;
  MyText* UpgradeEffectsDes = nullptr;
  void SetData(const PetData* pet);

 protected:
  void Start() override;
  void OnDestroy() override;
};

// List: the pet's statue album item, grey until the super level, a tap
// opens the album detail. Card: the pet's icon, the treasure mark.
class TreasuresShowContainer : public engine::Component {
 public:
  Mode mode = Mode::List;
  const PetData* petData = nullptr;
  engine::ui::Image* Container = nullptr;
  MyButton* TresuresPetIconFrame = nullptr;
  engine::ui::Image* PetIcon = nullptr;
  void SetData(const PetData* pet);
  bool IsGrey() const { return grey_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool grey_ = false;
};

// The builders of the parts, laid out for a card 1000 wide.
QualityBar* BuildQualityBar(UINode& parent, Mode mode);
SkillShowContainer* BuildSkillShow(UINode& parent, Mode mode);
PetAttributeBar* BuildAttributeBar(UINode& parent, Mode mode);
UpgradeEffectsBar* BuildUpgradeEffects(UINode& parent);
TreasuresShowContainer* BuildTreasures(UINode& parent, Mode mode);

}  // namespace petcard
}  // namespace Ostrel
