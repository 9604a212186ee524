#pragma once
// The templates of the fighters and of their figures: the hero
// ("PlayerInBattle"), and every traveler, monster, pet and artifact figure
// the tables name, each under the asset name its row gives. A figure is the
// skeletal graphic of the stand-in with its effect bones, drawn as a
// placeholder that reads at a glance: a body in its kind's colour with a
// head, a weapon for fighters, and its name.
#include <string_view>

#include "engine/anim/skeleton_figure.h"
#include "engine/core/math.h"

namespace Ostrel {

class UINode;

enum class FigureKind { Hero, Monster, Elite, Boss, Pet, Artifact };
engine::Color FigureColor(FigureKind kind);

// A figure on node: the skeletal graphic of skeleton data `skeleton`, the
// bone anchors it names and its placeholder look, showing the text of
// nameKey. A mirrored figure faces left (its name still reads).
engine::anim::SkeletonFigure* BuildFigure(UINode& node, std::string_view skeleton, FigureKind kind,
                                          std::string_view nameKey, bool mirrored);

// The fighter template of the hero: "Character" (with "AttackPos", the pet
// anchors and the hit, poison and frost particles), "KnifeLauncher" and the
// HP bar. The traveler figure is pooled separately and set under "Character".
engine::GameObject* BuildHeroTemplate(engine::GameObject* parent);

// Registers the fighter and figure templates of the tables' rows (and the
// HUD's pooled widgets, RegisterBattleHudTemplates). Needs the tables loaded; names that have a
// template keep it, so calling again does nothing.
void RegisterFighterTemplates();

}  // namespace Ostrel
