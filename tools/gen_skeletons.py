#!/usr/bin/env python3
"""Writes the figure data of the animation stand-in, assets/Skeletons/<name>.json,
for every figure the battle names: the travelers (and the default figure), the
monsters, the pets (and their super forms), the artifacts, the weapon effects
and the three kinds of skeletal effect. Each file gives its animations a length
and the events a fight waits on ("hit", "hit1", "fire", "buff"), its size and
its bones. Run after the table generators (tools/regen_all.sh does); the output
is committed. --check writes nothing and lists the files that differ (exit 1)."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402

TABLES = "assets/JsonData"
OUT = None

# The default hero figure, used when the player has no traveler.
DEFAULT_TRAVELER = "Traveler_Vossberin"
# Monsters that shoot: their attack raises "fire" (the shot), the others "hit".
RANGED_MONSTERS = {"小混混", "弓箭手", "冒险家"}


def table(name):
    return json.loads(OUT.read(f"{TABLES}/{name}.json"))


def anim(duration, motion="none", events=()):
    a = {"duration": duration, "motion": motion}
    if events:
        a["events"] = [{"name": n, "time": t} for n, t in events]
    return a


def bones(w, h, weapon_x):
    return [
        {"name": "root", "x": 0, "y": 0},
        {"name": "vfxbone_bottom", "x": 0, "y": round(h * 0.05)},
        {"name": "vfxbone_middle", "x": 0, "y": round(h * 0.5)},
        {"name": "vfxbone_top", "x": 0, "y": h},
        {"name": "bone_wuqi", "x": weapon_x, "y": round(h * 0.45)},
    ]


def fighter_animations(idle, strike):
    """The round loop, attacks, hits, death and revive of a fighter."""
    return {
        "idle": anim(idle, "idle"),
        "idle_zhandou": anim(1.0, "idle"),
        "idle2": anim(1.0, "idle"),
        "walk": anim(0.8, "walk"),
        "run": anim(0.6, "walk"),
        "attack": anim(0.6, "attack", [(strike, 0.3)]),
        "skill": anim(1.0, "skill", [("hit", 0.5)]),
        "counterattack": anim(0.6, "attack", [("hit", 0.3)]),
        "supercounterattack": anim(0.8, "attack", [("hit", 0.4)]),
        "attacked": anim(0.3, "hit"),
        "die": anim(0.8, "die"),
        "resurrection": anim(1.0, "appear"),
    }


def write(name, size, bone_list, animations, slots=None, skins=None):
    doc = {"name": name, "size": list(size), "bones": bone_list}
    if slots:
        doc["slots"] = slots
    if skins:
        doc["skins"] = skins
    doc["animations"] = animations
    OUT.write(f"assets/Skeletons/{name}.json", dump(doc))


def dump(doc):
    """One line per bone and per animation, as the hand-kept files read."""
    one = lambda v: json.dumps(v, ensure_ascii=False)  # noqa: E731
    lines = ["{", f'  "name": {one(doc["name"])},', f'  "size": {one(doc["size"])},', '  "bones": [']
    lines += [f"    {one(b)}," for b in doc["bones"]]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("  ],")
    for key in ("slots", "skins"):
        if key in doc:
            lines.append(f'  "{key}": {one(doc[key])},')
    lines.append('  "animations": {')
    lines += [f"    {one(n)}: {one(a)}," for n, a in doc["animations"].items()]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["  }", "}"]
    return "\n".join(lines) + "\n"


def traveler(name):
    w, h = 300, 440
    a = fighter_animations(1.0, "hit")
    a.update({
        "exskill": anim(1.2, "skill", [("hit", 0.6), ("fire", 0.6)]),
        "get": anim(0.8, "appear"),
        "opening": anim(1.2, "appear"),
        "buff": anim(0.8, "skill", [("buff", 0.4)]),
    })
    slots = [f"sjg{i}" for i in range(2, 9)]
    write(name, (w, h), bones(w, h, round(w * 0.3)), a, slots,
          {"default": {}, "SP_steve": {"sjg2": "steve_blade"}, "SP_ares": {"sjg2": "ares_spear"}})


def monster(row):
    boss = row["Rare"] >= 2
    w, h = (400, 480) if boss else (320, 400)
    a = fighter_animations(1.2, "fire" if row["ID"] in RANGED_MONSTERS else "hit")
    # The monster's own hit effects, shown on its target.
    a["attackHIT"] = anim(0.5, "none", [("hit1", 0.25)])
    a["skillHIT"] = anim(0.6, "none", [("hit1", 0.3)])
    write(row["AssetName"], (w, h), bones(w, h, round(w * 0.3)), a)


def pet(name):
    w, h = 180, 180
    write(name, (w, h), bones(w, h, round(w * 0.3)), {
        "idle": anim(1.0, "idle"),
        "idle2": anim(1.0, "idle"),
        "walk": anim(0.8, "walk"),
        "run": anim(0.6, "walk"),
        "mention": anim(1.0, "idle"),
        "attack": anim(0.6, "attack", [("hit", 0.3)]),
    })


def artifact(name):
    w, h = 160, 220
    write(name, (w, h), bones(w, h, 0), {
        "idle": anim(1.0, "idle"),
        "idle2": anim(1.0, "idle"),
        "attack": anim(0.8, "attack", [("hit", 0.4)]),
        "attack2": anim(1.0, "attack", [("hit", 0.5)]),
        # The artifact screen's showcase.
        "ui_idle": anim(1.2, "idle"),
    })


# Effects: (name, length, events); statuses loop, so their length is one cycle.
FIGHTER_EFFECTS = [
    ("Hit", 0.4, []), ("Resurrection", 1.0, []), ("BloodReturning", 0.8, []),
    ("SpiritShield", 1.0, []), ("xianyudun", 1.0, []),
    ("Flame", 1.0, []), ("Dizziness", 1.0, []), ("Freeze2", 1.0, []), ("Freeze", 0.8, []),
    ("AttackDoubles", 1.0, [("buff", 0.5)]),
    ("Lightning", 0.6, [("hit1", 0.3)]), ("Deathlighting", 0.6, [("hit1", 0.3)]),
    ("SuperLightning", 0.7, [("hit1", 0.35)]), ("Thunderstorms", 1.0, [("hit1", 0.5)]),
    ("Sword", 0.6, [("hit1", 0.3)]), ("SuperSword", 0.7, [("hit1", 0.35)]),
    ("LightArrow", 0.5, [("hit1", 0.25)]), ("MagicArrow", 0.6, [("hit1", 0.3)]),
    ("ChillSpike", 0.6, [("hit1", 0.3)]), ("Firecracker", 0.8, [("hit1", 0.4)]),
    ("SoundFlame", 0.8, [("hit1", 0.4)]), ("SP_HolyLight", 1.0, [("hit1", 0.5)]),
]
PET_EFFECTS = [("PetHit", 0.5, [("hit1", 0.25)]), ("PetSkill", 0.8, [("hit1", 0.4)])]
WEAPON_EFFECTS = [("Sword", 0.5, []), ("SuperSword", 0.6, [])]
# The pet list's level-up flash.
PET_EFFECTS += [("lg4", 0.6, [])]
# A monster's hit effects come from its own data; these stand in until it plays one.
MONSTER_EFFECTS = [("attackHIT", 0.5, [("hit1", 0.25)]), ("skillHIT", 0.6, [("hit1", 0.3)])]


# The run screen's figures: each encounter actor by its class (the duel has
# two fighters), the falling skill box and the fight banner. Loops are one
# cycle long; the rest are the plays the screen waits for.
ACTORS = {
    "UIAngelEvent": [("idle01", 1.2), ("idle02", 1.2), ("end", 1.0)],
    "UIDevilEvent": [("kong", 0.5), ("appear", 1.0), ("idle", 1.2), ("end", 1.0)],
    "UIWizardEvent": [("idle", 1.2), ("end", 1.0), ("idle2", 1.2)],
    "UIDuelEvent_Left": [("attack", 0.8), ("skill", 1.0), ("die", 0.8), ("idle", 1.0)],
    "UIDuelEvent_Right": [("attack", 0.8), ("skill", 1.0), ("die", 0.8), ("idle", 1.0)],
    "UIMerchantEvent": [("idle", 1.2)],
    "UIElfEvent": [("idle", 1.0), ("end", 0.8)],
    "UITarotCardsEvent": [("idle", 1.2), ("idle2", 0.8)],
    "UIAdventureEvent": [("idle1", 1.2), ("idle2", 1.2)],
    "UIExcaliburEvent": [("idle0", 1.2), ("idle", 0.8), ("idle2", 1.2)],
    "UIOldManEvent": [("idle", 1.2), ("happy", 1.0)],
    "UIRedBirdEvent": [("idle", 1.2)],
    "UIGreenDevilEvent": [("idle", 1.2), ("end", 1.0)],
    "UIMultipleSkillEvent": [("idle", 1.2)],
    "UISaveTravelerEvent": [("laoidle", 1.2), ("laorun", 0.8)],
    "SkillBox": [("idle", 1.0)],
    "BattleTips": [("animation3", 1.2), ("animation4", 1.2), ("animation5", 1.0)],
    # The tower's reward box: closed, opening, open.
    "TowerBox": [("idle", 1.0), ("idle2", 0.8), ("idle3", 0.6)],
    # The hatching egg: one clip per best rarity drawn, longer as it rises.
    "PetEgg": [("1jie", 1.2), ("2jie", 1.3), ("3jie", 1.4), ("4jie", 1.6), ("5jie", 1.8), ("6jie+", 2.0)],
    # The forge's blacksmith: one round of hammering after every combine.
    "UIEquipSynthesisFarrier": [("hammer", 1.4)],
    # The equipment detail's lights at an upgrade: over two attribute lines
    # or one, and over the faceplate.
    "UIEquipDetailFlowLight": [("lg1", 0.8), ("lg3", 0.8)],
    "UIEquipDetailShine": [("lg2", 0.8)],
    # The mine: the pickaxe's swing (the hit lands at 0.5 s), the bomb, and
    # the end-reward chest with an idle per stage, a roll that keeps the
    # stage and a roll that raises it.
    "UIMiningPickaxe": [("animation", 0.8)],
    "UIMiningTnt": [("idle", 1.0)],
    "UIMiningEndReward": [(f"mianju{n}", 1.2) for n in range(1, 7)]
    + [(f"mianju{n}-{n}", 0.8) for n in range(1, 7)]
    + [(f"mianju{n}-{n + 1}", 1.0) for n in range(1, 6)],
    # The shop chest: its opening (the result rises when it completes), then open at rest.
    "ShopChest": [("open", 1.2), ("idle3", 1.0)],
    # The treasure chest, one skin a kind: it shakes shut, bursts open, hops
    # when picked, and rests grey while the treasury has nothing to give.
    "TreasureChest": [("idle", 1.0), ("idle2", 0.8), ("idle4", 0.6), ("animation", 1.2)],
}
MINING_SIZES = {"UIMiningPickaxe": (120, 120), "UIMiningTnt": (150, 150), "UIMiningEndReward": (300, 300)}
ACTOR_SLOTS = {"UITarotCardsEvent": ["card1", "card2", "card3"]}
ACTOR_SKINS = {
    "UISaveTravelerEvent": {"default": {}, "SP_steve": {"sjg2": "steve_blade"}, "SP_ares": {"sjg2": "ares_spear"}},
    "SkillBox": {"default": {}, "bx1": {}, "bx2": {}, "bx3": {}},
    # The advert egg and the bought one.
    "PetEgg": {"default": {}, "Egg1": {}, "Egg2": {}},
    # The adventurer box and the others.
    "ShopChest": {"default": {}, "bx2": {}, "bx3": {}},
    # Bronze, silver, gold, pet and diamond.
    "TreasureChest": {"default": {}, **{f"cp_bx{n}": {} for n in range(1, 6)}},
}


def actor(name, items):
    w, h = (320, 360) if name not in ("SkillBox", "BattleTips", "TowerBox", "PetEgg") else (200, 200)
    w, h = MINING_SIZES.get(name, (w, h))
    motions = {"hammer": "attack", "idle": "idle", "walk": "walk", "die": "die", "skill": "skill", "attack": "attack", "appear": "appear"}
    a = {n: anim(d, motions.get(n.rstrip("0123456789"), "idle")) for n, d in items}
    write(name, (w, h), bones(w, h, 0), a, ACTOR_SLOTS.get(name), ACTOR_SKINS.get(name))


def effects(name, items):
    size = (240, 240)
    write(name, size, bones(*size, 0), {n: anim(d, "none", ev) for n, d, ev in items})


def main(argv):
    global OUT
    args = gen_output.parse_args("gen_skeletons", __doc__, argv)
    OUT = gen_output.Output("gen_skeletons", args.check)
    for name in [DEFAULT_TRAVELER] + [r["AssetName"] for r in table("Traveler")]:
        traveler(name)
    for row in table("Monster"):
        monster(row)
    pets = []
    for row in table("Pet"):
        for name in (row["AssetName"], row["SuperAssetName"]):
            if name and name not in pets:
                pets.append(name)
    for name in pets:
        pet(name)
    for row in table("Artifact"):
        artifact(row["AssetName"])
    effects("UISkeletonVFX", FIGHTER_EFFECTS)
    effects("UIPetSkeletonVFX", PET_EFFECTS)
    effects("UIMonsterVFX", MONSTER_EFFECTS)
    effects("WeaponVFX", WEAPON_EFFECTS)
    # The flash of a bonus line when an album item takes a star.
    effects("UICollectibleVFX", [("lg3", 0.6, ())])
    for name, items in ACTORS.items():
        actor(name, items)
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
