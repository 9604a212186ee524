#!/usr/bin/env python3
"""Writes the large regular tables of assets/JsonData: the challenge tower,
the dungeons, idle income, the artifact level track, the equipment and pet
upgrade curves, the talent stages, the adventurer pass and the affix table.
The values follow fixed formulas, so the output is the same on every run.
Run from anywhere; the output is committed. --check writes nothing and lists
the tables that differ (exit 1)."""
import json
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ids as ids  # noqa: E402
import gen_output  # noqa: E402

OUT = None  # the gen_output.Output of this run


def write(name, rows):
    body = ",\n".join("  " + json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows)
    OUT.write(f"assets/JsonData/{name}.json", "[\n" + body + "\n]\n")


def r2(x):
    return round(x, 2)


# Monsters by theme: five pools that the tower and dungeons walk through.
NORMAL = ids.MONSTER[:20]
ELITE = ids.MONSTER[20:]


# The tower multiplies the monsters' base values, which are sized for the
# first chapter; this keeps its floors where they were before that sizing.
TOWER_SCALE = 2


def tower():
    rows = []
    for floor in range(1, 1001):
        m1 = NORMAL[(floor - 1) % len(NORMAL)]
        monsters = [m1] if floor % 3 else [m1, NORMAL[(floor + 6) % len(NORMAL)]]
        if floor % 10 == 0:
            monsters = [ELITE[(floor // 10 - 1) % len(ELITE)]]
        row = {
            "ID": f"Floor1_{floor}", "Floor": floor, "Name": f"第{floor}层",
            "MonsterIds": monsters,
            "HpHardness": r2(TOWER_SCALE * (1 + 0.08 * (floor - 1))),
            "AtkHardness": r2(TOWER_SCALE * (1 + 0.05 * (floor - 1))),
            "RewardId": ["金币", "钻石"], "RewardCount": [200 + 20 * floor, 5 + floor // 10],
            "CompleteRewardId": [], "CompleteRewardCount": [],
        }
        if floor % 10 == 0:
            row["CompleteRewardId"] = ["装备强化石", "宠物饼干", "挑战之塔券"]
            row["CompleteRewardCount"] = [20 + floor // 5, 5 + floor // 20, 1]
        rows.append(row)
    write("ChallengeTower", rows)


# The challenge skills of each dungeon's monsters: the first from the first
# stage, the second from stage 50 on.
DUNGEON_SKILLS = {"太阳神庙": ["耐火之躯", "钢铁之躯"], "时空裂痕": ["技能抗性", "元素抗性"],
                  "火焰岛": ["元素抗性", "耐火之躯"], "英雄圣殿": ["钢铁之躯", "技能抗性"]}
DUNGEON_REWARD = {"太阳神庙": "金币", "时空裂痕": "装备强化石", "火焰岛": "宠物饼干", "英雄圣殿": "冒险者流沙"}


def dungeon():
    rows = []
    for d, name in enumerate(ids.DUNGEONS):
        for lv in range(1, ids.DUNGEON_STAGES + 1):
            monster = ELITE[d] if lv % 10 == 0 else NORMAL[(d * 5 + lv - 1) % len(NORMAL)]
            base = 1 + 0.12 * (lv - 1) + 0.5 * d
            main = DUNGEON_REWARD[name]
            rows.append({
                "ID": f"{name}{lv}", "Name": name, "MonsterId": monster,
                "AtkHardness": r2(base), "HpHardness": r2(base * 1.5), "Round": 15,
                "Miss": min(5 + lv // 10, 30), "NormalCombo": min(5 + lv // 5, 40), "NormalComboCount": 1 + lv // 50,
                "NormalDamageReduction": min(lv // 5, 30), "PetDamageReduction": min(lv // 5, 30),
                "Revenge": min(lv // 4, 40), "SkillCritRate": min(lv // 5, 30), "SkillDamageReduction": min(lv // 5, 30),
                "VampireAdd": min(lv // 10, 20), "VampireRate": min(lv // 10, 20), "ControlImmunity": min(lv // 5, 50),
                "CritRate": min(5 + lv // 5, 40), "DamageAdd": min(lv // 2, 80),
                "LocalizationKey": [f"{name}关卡描述"] + ([f"{name}首领描述"] if lv % 10 == 0 else []),
                "Skills": DUNGEON_SKILLS[name][:1 if lv < 50 else 2], "RewardIds": [main, "钻石"], "RewardCount": [
                    (1000 + 200 * lv) if main == "金币" else 5 + lv, 10 + lv // 5],
            })
    write("Dungeon", rows)


def idle_income():
    write("IdleIncome", [{"ID": f"Chapter{i}", "Coin": 20 + 6 * (i - 1), "Diamond": 2 + (i - 1) // 10}
                         for i in range(1, 121)])


ARTIFACT_EXTRA = ["暴击率", "连击率", "反击率", "闪避率", "暴击伤害", "技能伤害", "怒气技伤害", "普攻伤害",
                  "对首领伤害", "减伤", "宠物伤害", "汲取生命概率", "回复效果", "免控率", "增伤", "全局伤害"]


def artifact_lv():
    rows = []
    for i in range(1, 161):
        tier = (i - 1) // 10
        rows.append({
            "ID": f"ArtfactLevel{i}", "AssetName": f"UIArtifactLv_{tier + 1}",
            "HpUp": i, "AtkUp": i, "DefUp": i, "Cost": 5 + 5 * tier + (i - 1) % 10,
            "AttributeId": ARTIFACT_EXTRA[tier], "AttributeUp": 1 + (i - 1) % 10 // 3, "Type": "神器",
        })
    write("ArtifactLv", rows)


def equipment_upgrade():
    write("EquipmentUpgrade", [{"ID": f"Level{i}", "Count": 5 + 3 * (i - 1) + (i // 10) * 10} for i in range(1, 101)])


def pet_upgrade():
    # Per rarity 0..6: [copies, cookies, attack, defence, HP] for a stored level.
    rows = []
    for i in range(1, 101):
        row = {"ID": f"Level{i}"}
        for rare, col in enumerate(["NPet", "RPet", "SPet", "SRPet", "SSRPet", "URPet", "MRPet"]):
            scale = 1 + 0.5 * rare
            if i == 1:
                copies, cookies = 0, 0  # the shown level 1 was never paid for
            else:
                copies, cookies = (1 if i % 10 == 0 else 0), int((10 + 4 * i) * scale)
            row[col] = [copies, cookies, int(10 * i * scale), int(5 * i * scale), int(60 * i * scale)]
        rows.append(row)
    write("PetUpgrade", rows)


TALENT_EFFECT_BY_STAGE = ids.TALENT_EFFECT


def talent():
    rows = []
    for n in range(1, 74):
        state = min((n - 1) // 11, 6)
        step = 10 if n <= 33 else 15
        rows.append({
            "ID": f"State_{n}", "State": state, "Level": (n - 1) % 11 + 1 if state < 6 else n - 66,
            "UpgradeCount": step * 3, "UpgradePrice": float(100 * n * n),
            "BasicHpAdd": 10.0 + 2 * n, "BasicAtkAdd": 2.0 + 0.5 * n, "BasicDefAdd": 1.0 + 0.25 * n,
            "StateHpAdd": 100.0 + 20 * n, "StateAtkAdd": 20.0 + 5 * n, "StateDefAdd": 10.0 + 2 * n,
            "CoinReward": 1000.0 * n, "EffectId": TALENT_EFFECT_BY_STAGE[(n - 1) % len(TALENT_EFFECT_BY_STAGE)],
        })
    write("Talent", rows)


def passes():
    rows = []
    for i in range(1, 31):
        free = ("金币", 1000 * i) if i % 2 else ("钻石", 20 + 2 * i)
        paid = ("黑武士碎片", 10) if i % 5 == 0 else ("钻石", 50 + 5 * i)
        rows.append({"ID": f"TravelPassLv{i}", "TargetLv": i + 1,
                     "FreeRewardId": [free[0]], "FreeRewardCount": [free[1]],
                     "IAPRewardId": [paid[0], "冒险者流沙"], "IAPRewardCount": [paid[1], 20 * i]})
    write("Pass", rows)


def affix_value(name):
    """ValueUp of an affix: the last number of its name, else 1."""
    nums = re.findall(r"\d+", name)
    if not nums:
        return 1.0
    v = float(nums[-1])
    if re.search(r"(减|降低|减免|上限减)\d+$", name) or "上限减" in name or name.startswith("攻击减") or "值减" in name:
        v = -v
    return v


def affix_skill_type(index):
    # 1-157 generic, then weapon, pet, artifact and traveler affixes (SkillType values).
    if index <= 157:
        return 0
    if index <= 267:
        return 10
    if index <= 294:
        return 11
    if index <= 321:
        return 9
    return 12


def skill_affix_effect():
    write("SkillAffixEffect", [{"ID": n, "ValueUp": affix_value(n), "SkillType": affix_skill_type(i)}
                               for i, n in enumerate(ids.SKILL_AFFIX_EFFECT, 1)])


def skill_lifecycle():
    write("SkillLifecycle", [{"ID": n, "SkillAffixEffectDatas": [], "StartRound": 1, "ContinuesRound": 30,
                              "IntervalRound": 0, "TP": 100, "HitCount": 0, "HP": 50, "LightHitCount": 0}
                             for n in ids.SKILL_LIFECYCLE])


def main(argv):
    global OUT
    args = gen_output.parse_args("gen_tables", __doc__, argv)
    OUT = gen_output.Output("gen_tables", args.check)
    tower()
    dungeon()
    idle_income()
    artifact_lv()
    equipment_upgrade()
    pet_upgrade()
    talent()
    passes()
    skill_affix_effect()
    skill_lifecycle()
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
