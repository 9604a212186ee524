/*
 * Builds the scene trees of the fighters and their placeholder figures and registers them by asset
 * name. RegisterFighterTemplates walks the tables and stores one builder per name; a tree is made
 * later, when its builder is called with a parent. Each builder adds its battle component to the
 * root first, then fills that component's pointers while it makes the children, and leaves the
 * skeleton, the look and the bone nodes to BuildFigure. Unmirrored figures face right, and the
 * monsters are mirrored to face left.
 */
#include "battle/hud/fighter_templates.h"

#include <cmath>

#include <string>

#include "battle/hud/battle_hud.h"
#include "battle/hud/ui_hp_component.h"
#include "battle/sim/artifacts.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/pets.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "data/data_manager.h"
#include "engine/anim/skeleton_data.h"
#include "engine/assets/templates.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

namespace {

using engine::Color;
using engine::Vec2;

// A fighter's height: its figure with the head at the figure's scale; the HP bar stands above.
constexpr float kFighterHeight = 290;

// Head, weapon and name plate of a placeholder figure, laid out on its body.
// The name's ink on the figure's body: white on the dark bodies, a dark ink
// on the light ones (gold, green, orange), where white would not read.
Color NameInk(Color body) {
  // Undoes the sRGB curve, because brightness adds up only in linear values. The weights below
  // then favour green, to which the eye responds most.
  auto lin = [](float c) { return c <= 0.04f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  const float luminance = 0.2126f * lin(body.r) + 0.7152f * lin(body.g) + 0.0722f * lin(body.b);
  // The hero's blue and the monster's red both come to about 0.20 and get white; the boss's orange
  // at about 0.34 and the pet's green at about 0.40 get the dark ink.
  return luminance > 0.28f ? Color{0.12f, 0.08f, 0.05f, 1} : Color{1, 1, 1, 1};
}

// All parts are sized from the skeleton's size, so one layout fits every figure. None of them
// takes raycasts, so a figure does not catch touches meant for something else.
void BuildLook(UINode& visual, Vec2 size, FigureKind kind, std::string_view nameKey, bool mirrored,
               const engine::anim::SkeletonData& data) {
  const Color body = FigureColor(kind);
  // Decides who holds a weapon: pets and artifacts get only body, head and name.
  const bool fighter = kind == FigureKind::Hero || kind == FigureKind::Monster || kind == FigureKind::Elite ||
                       kind == FigureKind::Boss;
  visual.Child("Body", [&](UINode& n) { n.Stretch().Image().Color(body).NoRaycast(); });
  const float head = size.x * 0.42f;
  visual.Child("Head", [&](UINode& n) {
    // Pivoted at its lower edge on the top of the body, then lowered by 35 percent of its own
    // height: on a body 100 wide the head measures 42 and sinks in by 14.7.
    n.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, -head * 0.35f).Size(head, head).Image();
    // Mixes the body's colour with 40 percent white, so that the head stands out from the body: a
    // red of 0.22 becomes 0.532.
    n.Color({body.r * 0.6f + 0.4f, body.g * 0.6f + 0.4f, body.b * 0.6f + 0.4f, 1}).NoRaycast();
    n.Child("Eye", [&](UINode& e) {
      // Right of the head's centre, which makes an unmirrored figure look to the right.
      e.Anchor(0.72f, 0.55f).Size(head * 0.18f, head * 0.18f).Image().Color({0.1f, 0.1f, 0.12f, 1}).NoRaycast();
    });
  });
  if (fighter) {
    // Held at the body's front edge, at the height of the weapon bone, pointing up and out.
    const Vec2 grip = data.BoneOffset("bone_wuqi").value_or(Vec2{size.x * 0.3f, size.y * 0.45f});
    visual.Child("Weapon", [&](UINode& n) {
      // The bone gives only the height. Sideways the weapon sits half the body's width from the
      // centre, on the right edge.
      n.Anchor(0.5f, 0).Pivot(0.5f, 0.1f).At(size.x * 0.5f, grip.y).Size(size.x * 0.1f, size.y * 0.6f).Image();
      n.Color({0.78f, 0.8f, 0.86f, 1}).NoRaycast();
      n.rect()->set_localEulerAngles({0, 0, -28});
    });
  }
  visual.Child("Name", [&](UINode& n) {
    n.Anchor(0.5f, 0.42f).Size(size.x * 0.94f, size.y * 0.3f).LocText(nameKey, 64).BestFit(24, 64).Bold();
    n.Color(NameInk(body)).NoRaycast();
    // The figure's mirror flips its visual; the name flips back so that it reads.
    if (mirrored) n.rect()->set_localScale({-1, 1, 1});
  });
}

// Hero and monster both call this, so each offers the same three effect names under "Character".
// Nothing plays on awake; otherwise a new fighter would start with all three running.
void AddParticles(UINode& node) {
  struct Particle {
    const char* name;
    Color color;
  };
  const Particle particles[] = {
      {"VFXHit", {1, 0.95f, 0.7f, 1}}, {"VFXPoison", {0.8f, 0.37f, 1, 1}}, {"VFXIce", {0.4f, 0.97f, 1, 1}}};
  for (const Particle& p : particles)
    node.Child(p.name, [&](UINode& n) {
      n.Size(120, 120).At(0, 100).With<engine::fx::ParticleEffect>([&](engine::fx::ParticleEffect& fx) {
        fx.set_color(p.color);
        fx.set_playOnAwake(false);
        fx.set_duration(0.5f);
      });
    });
}

// The first registration of a name wins and an empty name is ignored. So repeated calls change
// nothing, and a table row may leave an asset name blank.
void RegisterOnce(const std::string& name, engine::TemplateBuilder builder) {
  if (name.empty() || engine::Templates::Has(name)) return;
  engine::Templates::Register(name, std::move(builder));
}

engine::GameObject* BuildMonsterTemplate(engine::GameObject* parent, const std::string& name, const std::string& id,
                                         FigureKind kind) {
  // The pivot at the bottom centre puts the root's origin at the feet, so placing the monster
  // places its feet.
  auto root = Build(parent, name).Size(200, kFighterHeight).Pivot(0.5f, 0);
  auto* monster = root.Add<MonsterBase>();
  monster->ID = ParseIdOr<MonsterID>(id);
  monster->PlayAttackVFX = true;
  monster->PlayRageVFX = true;
  root.Child("Character",
             [&](UINode& c) {
               c.Stretch().Pivot(0.5f, 0);
               // The shadow under its feet goes when the dead monster has faded.
               c.Child("Shadow", [&](UINode& s) {
                 s.Anchor(0.5f, 0).Size(180, 26).Image().Color({0, 0, 0, 0.25f}).NoRaycast();
                 // The shadow is handed to the component here, while the tree is built, so the
                 // component must already be on the root.
                 monster->Items.push_back(s.go());
               });
               c.Child("Figure", [&](UINode& f) {
                 f.Anchor(0.5f, 0).Size(0, 0).Scale(CharacterBase::kFigureScale);
                 // The row's ID doubles as the text key of the name plate. The last argument
                 // mirrors the figure, so that it faces the hero on its left.
                 monster->SpAnim = BuildFigure(f, name, kind, id, true);
               });
               // The counterpart of the hero's AttackPos at +170: in front of a fighter that faces
               // left.
               c.Child("AttackPos", [](UINode& p) { p.Anchor(0.5f, 0).At(-170, 0).Size(10, 10); });
               AddParticles(c);
             })
      .Child("KnifeLauncher", [](UINode& k) { k.Anchor(0.5f, 0).At(-60, 120).Size(10, 10); })
      .Child("HpBar", [&](UINode& h) {
        // The bar's lower edge stands 10 above the top of the root, which is 300 above the feet.
        h.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, 10);
        monster->HpComponent = UIHpComponent::BuildHpBar(h, false);
      });
  return root.go();
}

template <class Companion>
engine::GameObject* BuildCompanionTemplate(engine::GameObject* parent, const std::string& name,
                                           const std::string& nameKey, FigureKind kind) {
  auto root = Build(parent, name).Size(100, 100).Pivot(0.5f, 0);
  auto* companion = root.Add<Companion>();
  root.Child("Figure", [&](UINode& f) {
    f.Anchor(0.5f, 0).Size(0, 0).Scale(CharacterBase::kFigureScale);
    companion->SpAnim = BuildFigure(f, name, kind, nameKey, false);
  });
  return root.go();
}

// The pet's class comes from its kind; the template outlives a table reload, so it keeps only values.
engine::GameObject* BuildPetTemplate(engine::GameObject* parent, const std::string& name, PetID id,
                                     const std::string& nameKey) {
  auto root = Build(parent, name).Size(100, 100).Pivot(0.5f, 0);
  // The concrete class depends on id, so only fields of PetBase are filled in here.
  PetBase* pet = AddPetComponent(root.go(), id);
  pet->AttackSkeletonVFXName = "PetHit";
  root.Child("Figure", [&](UINode& f) {
    f.Anchor(0.5f, 0).Size(0, 0).Scale(CharacterBase::kFigureScale);
    pet->SpAnim = BuildFigure(f, name, FigureKind::Pet, nameKey, false);
  });
  return root.go();
}

engine::GameObject* BuildTravelerTemplate(engine::GameObject* parent, const std::string& name,
                                          const std::string& nameKey) {
  // The figure sits on the root itself and gets no scale here, unlike those of pets and artifacts,
  // which hang on a child scaled by kFigureScale. With its zero size the root is a mere point at
  // the bottom centre of its parent.
  auto root = Build(parent, name).Anchor(0.5f, 0).Size(0, 0);
  auto* traveler = root.Add<TravelerBase>();
  traveler->Skeleton = BuildFigure(root, name, FigureKind::Hero, nameKey, false);
  return root.go();
}

// The artifact class of its kind on the root, its figure beneath.
engine::GameObject* BuildArtifactTemplate(engine::GameObject* parent, const std::string& name,
                                          const std::string& nameKey, ArtifactID id) {
  auto root = Build(parent, name).Size(100, 100).Pivot(0.5f, 0);
  // Added before the figure is built, because the callback below writes the figure into it.
  ArtifactBase* artifact = AddArtifactClass(*root.go(), id);
  root.Child("Figure", [&](UINode& f) {
    f.Anchor(0.5f, 0).Size(0, 0).Scale(CharacterBase::kFigureScale);
    artifact->SpAnim = BuildFigure(f, name, FigureKind::Artifact, nameKey, false);
  });
  return root.go();
}

}  // namespace

// NameInk picks its ink from these colours, so changing one may switch that kind's name between
// white and dark. Artifact shares its colour with the default, which also catches values outside
// the enum.
Color FigureColor(FigureKind kind) {
  switch (kind) {
    case FigureKind::Hero: return {0.22f, 0.47f, 0.92f, 1};
    case FigureKind::Monster: return {0.86f, 0.28f, 0.24f, 1};
    case FigureKind::Elite: return {0.62f, 0.3f, 0.85f, 1};
    case FigureKind::Boss: return {0.95f, 0.5f, 0.12f, 1};
    case FigureKind::Pet: return {0.3f, 0.75f, 0.35f, 1};
    case FigureKind::Artifact:
    default: return {0.95f, 0.78f, 0.2f, 1};
  }
}

// The order matters: the skeleton data is set first, because the look takes its size and weapon
// height from it, and the followers are refreshed last, when every bone node exists. The caller
// gets a pointer to the component that node now carries.
engine::anim::SkeletonFigure* BuildFigure(UINode& node, std::string_view skeleton, FigureKind kind,
                                          std::string_view nameKey, bool mirrored) {
  auto* figure = node.Add<engine::anim::SkeletonFigure>();
  figure->SetSkeletonData(skeleton);
  const engine::anim::SkeletonData& data = figure->skeletonData();
  const Vec2 size = data.size();
  // The visual first and the weapon effect second (the traveler figure's
  // layout), then one follower per bone.
  node.Child("Visual", [&](UINode& v) {
    v.rect()->Place({0.5f, 0.5f}, {0, 0}, size, {0.5f, 0});
    BuildLook(v, size, kind, nameKey, mirrored, data);
    figure->set_visual(v.go());
  });
  if (kind == FigureKind::Hero)
    node.Child("WeaponVFX", [&](UINode& w) {
      auto* vfx = w.Add<engine::anim::SkeletonFigure>();
      vfx->SetSkeletonData("WeaponVFX");
    });
  // Empty nodes that carry the names of their bones; the root bone gets none.
  for (const engine::anim::BoneData& bone : data.bones())
    if (bone.name != "root") node.Child(bone.name, [](UINode& b) { b.Size(4, 4); });
  // The negative scale turns the figure with everything on its visual. BuildLook has flipped the
  // name already, and the two flips cancel.
  if (mirrored) figure->set_scaleX(-1);
  figure->RefreshBoneFollowers();
  return figure;
}

engine::GameObject* BuildHeroTemplate(engine::GameObject* parent) {
  // The same constant names the template in RegisterFighterTemplates and in the preview's request
  // to the pool, so the three must stay in step.
  auto root = Build(parent, std::string(PlayerInBattle::kTemplateName)).Size(200, kFighterHeight).Pivot(0.5f, 0);
  auto* hero = root.Add<PlayerInBattle>();
  root.Child("Character",
             [&](UINode& c) {
               // Its origin is the fighter's feet, where the traveler figure stands.
               c.Stretch().Pivot(0.5f, 0);
               c.Child("AttackPos", [](UINode& p) { p.Anchor(0.5f, 0).At(170, 0).Size(10, 10); });
               // The pets stand behind the hero, the main artifact floats above them.
               c.Child("PetPos1", [&](UINode& p) { p.Anchor(0.5f, 0).At(-125, 0).Size(10, 10).Bind(hero->PetPos[0]); });
               // The slots step back by 90, from -125 to -215 to -305, and the middle one is
               // raised by 40. Bind stores each anchor in PetPos, whose index is the pet's slot.
               c.Child("PetPos2",
                       [&](UINode& p) { p.Anchor(0.5f, 0).At(-215, 40).Size(10, 10).Bind(hero->PetPos[1]); });
               c.Child("PetPos3", [&](UINode& p) { p.Anchor(0.5f, 0).At(-305, 0).Size(10, 10).Bind(hero->PetPos[2]); });
               AddParticles(c);
               c.Child("VFXGetSkill", [&](UINode& n) {
                 n.Size(160, 160).At(0, 200).With<engine::fx::ParticleEffect>([&](engine::fx::ParticleEffect& fx) {
                   fx.set_color({1, 0.86f, 0.3f, 1});
                   fx.set_playOnAwake(false);
                   fx.set_duration(0.6f);
                   // The effect lives in the hero's own tree, so this plain pointer lasts as long
                   // as the hero does.
                   hero->VFXGetSkill = &fx;
                 });
               });
             })
      .Child("KnifeLauncher", [](UINode& k) { k.Anchor(0.5f, 0).At(60, 120).Size(10, 10); })
      .Child(std::string(PlayerInBattle::kArtifactAnchor),
             [](UINode& a) { a.Anchor(0.5f, 0).At(-120, 170).Size(10, 10); })
      .Child("HpBar", [&](UINode& h) {
        h.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, 10);
        hero->HpComponent = UIHpComponent::BuildHpBar(h, true);
      });
  return root.go();
}

// The preview calls this each time it opens, and names already taken are skipped. The fixed names
// go in before the tables, so a traveler row that uses the default asset name does not replace the
// built-in one.
void RegisterFighterTemplates() {
  RegisterBattleHudTemplates();
  RegisterOnce(std::string(PlayerInBattle::kTemplateName), &BuildHeroTemplate);
  RegisterOnce(std::string(TravelerBase::kDefaultAssetName), [](engine::GameObject* parent) {
    return BuildTravelerTemplate(parent, std::string(TravelerBase::kDefaultAssetName), "旅行者");
  });
  DataManager* data = GameEntry::Data();
  // Without data only the widgets, the hero and the default traveler are registered. A later call
  // with data adds the rest.
  if (!data) return;
  // The builders run after this loop has ended, so they capture copies of the row's values; a
  // reference to row would dangle once the tables are reloaded.
  for (const TravelerData& row : data->GetAllTravelerData())
    RegisterOnce(row.AssetName, [name = row.AssetName, key = row.Name](engine::GameObject* parent) {
      return BuildTravelerTemplate(parent, name, key);
    });
  for (const MonsterData& row : data->GetAllMonsterData()) {
    // Rare 1 gives Elite, 2 and above give Boss, and anything lower gives Monster. In this
    // template the kind sets the figure's colour.
    const FigureKind kind = row.Rare >= 2 ? FigureKind::Boss : row.Rare == 1 ? FigureKind::Elite : FigureKind::Monster;
    RegisterOnce(row.AssetName, [name = row.AssetName, id = row.ID, kind](engine::GameObject* parent) {
      return BuildMonsterTemplate(parent, name, id, kind);
    });
  }
  // One pet can have two figures that share its ID and name key. If either asset name is empty,
  // RegisterOnce skips it.
  for (const PetData& row : data->GetAllPetData())
    for (const std::string& asset : {row.AssetName, row.SuperAssetName})
      RegisterOnce(asset, [name = asset, id = row.GetPetId(), key = row.Name](engine::GameObject* parent) {
        return BuildPetTemplate(parent, name, id, key);
      });
  // The asset name picks the skeleton, while the id picks the component class when the template is
  // built.
  for (const ArtifactData& row : data->GetAllArtifactData())
    RegisterOnce(row.AssetName,
                 [name = row.AssetName, key = row.Name, id = row.GetArtifactID()](engine::GameObject* parent) {
                   return BuildArtifactTemplate(parent, name, key, id);
                 });
}

}  // namespace Ostrel
