#!/usr/bin/env python3
"""Writes the run's message-card data: the lucky table of the card template
(assets/Templates/UILevelEventInfo.json: one row per outcome in type order,
a cumulative threshold on a 1..100 roll and the message keys of each
outcome) and, into the localization table, the texts of those messages and
of the cards' lines, the settlement, the revive and the resume prompt.
Run from anywhere; the output is committed. --check writes nothing and lists
the files that differ (exit 1)."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_localization as loc  # noqa: E402
import gen_output  # noqa: E402

TABLE = "assets/Templates/UILevelEventInfo.json"

# Thresholds: normal up to 30, bad luck to 45, minor win to 60, big win to
# 100. A big win re-tunes a card's table from a minor-win threshold of 60.
THRESHOLDS = {"Normal": 30, "BadLuck": 45, "MinorWin": 60, "BigWin": 100}
FIELDS = ["ExpKeys", "AtkKeys", "HpKeys", "DefKeys", "RecoveryHpKeys", "GetSkillKeys"]

# The messages of each outcome: (type, field) -> [(Chinese, English), ...].
MESSAGES = {
    ("Normal", "ExpKeys"): [
        ("你在路边的石碑上读到一段古老的战斗心得。", "You read old battle notes carved on a roadside stone."),
        ("一位老兵和你聊了一路，你学到了不少。", "An old soldier talks with you on the way; you learn a lot."),
        ("你在篝火旁复盘了昨天的战斗。", "By the campfire you go over yesterday's fight."),
    ],
    ("BadLuck", "HpKeys"): [
        ("你误食了毒蘑菇，身体虚弱了不少。", "You ate a poisonous mushroom and feel much weaker."),
        ("夜里着了凉，你的体魄下降了。", "You caught a chill in the night; your body weakens."),
    ],
    ("BadLuck", "RecoveryHpKeys"): [
        ("你被路边的荆棘划伤了。", "Roadside thorns cut you."),
        ("一块落石砸中了你。", "A falling rock hits you."),
    ],
    ("BadLuck", "AtkKeys"): [
        ("你的武器磕出了一个缺口。", "Your weapon gets a nick in its edge."),
        ("你扭伤了手腕，出手没那么有力了。", "You sprain your wrist; your blows are weaker."),
    ],
    ("BadLuck", "DefKeys"): [
        ("你的护甲带子断了一根。", "A strap of your armour snaps."),
        ("盔甲在雨中生了锈。", "Your armour rusts in the rain."),
    ],
    ("MinorWin", "HpKeys"): [
        ("你喝到了清甜的山泉，精神焕发。", "You drink from a sweet mountain spring and feel renewed."),
        ("一位旅人送了你一块强身的药饼。", "A traveller gives you a strengthening herb cake."),
    ],
    ("MinorWin", "AtkKeys"): [
        ("你捡到一块磨刀石，把武器磨得锋利。", "You find a whetstone and sharpen your weapon."),
        ("你在林间练习了新的招式。", "You practise a new move among the trees."),
    ],
    ("MinorWin", "DefKeys"): [
        ("铁匠帮你加固了护甲。", "A smith reinforces your armour."),
        ("你找到一面结实的小盾。", "You find a sturdy little shield."),
    ],
    ("MinorWin", "RecoveryHpKeys"): [
        ("你在温泉里好好休息了一会儿。", "You rest a while in a hot spring."),
        ("好心的村民为你包扎了伤口。", "Kind villagers bandage your wounds."),
    ],
    ("BigWin", "GetSkillKeys"): [
        ("你发现了一本遗落的秘籍，还有一袋金币！", "You find a lost manual of skills, and a bag of coins!"),
    ],
    ("BigWin", "RecoveryHpKeys"): [
        ("仙女为你祈福，你的伤势痊愈了，还得到一袋金币！",
         "A fairy blesses you: your wounds heal, and you get a bag of coins!"),
    ],
    ("BigWin", "HpKeys"): [
        ("你吃到了传说中的仙果，体魄大增，还捡到一袋金币！",
         "You eat a legendary fruit, grow much stronger and pick up a bag of coins!"),
    ],
    ("BigWin", "AtkKeys"): [
        ("你拔出了一把古剑，力量涌遍全身，剑旁还有一袋金币！",
         "You draw an ancient sword; power fills you, and a bag of coins lies beside it!"),
    ],
}

SHORT = {"Normal": "普通", "BadLuck": "霉运", "MinorWin": "小吉", "BigWin": "大吉"}
FIELD_SHORT = {"ExpKeys": "经验", "AtkKeys": "攻击", "HpKeys": "生命", "DefKeys": "防御", "RecoveryHpKeys": "恢复",
               "GetSkillKeys": "技能"}

# The texts of the cards' lines and of the run's end panels ("XX" is filled in by the code).
TEXTS = [
    ("天x", "第XX天", "Day XX"),
    ("经验+x", "经验+XX", "EXP +XX"),
    ("获得金币+x", "获得金币+XX", "Coins +XX"),
    ("攻击+x", "攻击+XX", "Attack +XX"),
    ("攻击-x", "攻击-XX", "Attack -XX"),
    ("防御+x", "防御+XX", "Defence +XX"),
    ("防御-x", "防御-XX", "Defence -XX"),
    ("生命+x", "生命+XX", "Max HP +XX"),
    ("生命-x", "生命-XX", "Max HP -XX"),
    ("恢复x生命", "恢复XX生命", "Healed XX HP"),
    ("失去x生命", "失去XX生命", "Lost XX HP"),
    ("你学习了技能x", "你学习了技能：XX", "You learned the skill XX"),
    ("你升到了x级", "你升到了XX级", "You reached level XX"),
    ("你打开了宝箱", "你打开了宝箱", "You opened the chest"),
    ("大吉老虎机1", "大吉！前方出现了一台幸运老虎机！", "Great luck! A lucky slot machine appears ahead!"),
    ("大吉挖宝1", "大吉！你发现了一张藏宝图！", "Great luck! You find a treasure map!"),
    ("大吉挖宝2", "大吉！地上露出了宝藏的一角！", "Great luck! A corner of buried treasure shows in the ground!"),
    ("霉运", "霉运", "Bad luck"),
    ("最高旅途", "最高旅途", "Best journey"),
    ("旅途天数", "旅途天数", "Days travelled"),
    ("胜利", "胜利", "Victory"),
    ("战斗失败", "战斗失败", "Defeated"),
    ("失败", "失败", "Defeat"),
    ("双倍领取", "双倍领取", "Claim x2"),
    ("已学技能", "已学技能", "Learned skills"),
    ("复活", "复活", "Revive"),
    ("是否复活", "是否观看广告复活？", "Watch an advert to revive?"),
    ("放弃", "放弃", "Give up"),
    ("继续冒险", "继续冒险", "Continue"),
    ("是否继续上次的冒险", "是否继续上次未完成的冒险？", "Continue your unfinished adventure?"),
    # The chapter box and the star challenge.
    ("章节宝箱", "章节宝箱", "Chapter box"),
    ("生存XX天", "生存XX天", "Survive XX days"),
    ("在章节XX中生存YY天才可领取", "在章节XX中生存YY天才可领取", "Survive YY days in chapter XX to claim"),
    ("所有章节宝箱已领取", "所有章节宝箱已领取", "Every chapter box has been claimed"),
    ("星级挑战", "星级挑战", "Star challenge"),
    ("星级奖励", "星级奖励", "Star rewards"),
    ("少于13回合通关", "少于13回合通关", "Win in under 13 rounds"),
    ("生命80%以上通关", "生命80%以上通关", "Win with 80% health or more"),
    # The merchant panels: slot machine, fortune wheel, roulette, mixed choice.
    ("转动", "转动", "Spin"),
    ("旋转中", "旋转中", "Spinning"),
    ("你可以转动幸运转盘", "你可以转动幸运转盘", "You may spin the lucky wheel"),
    ("观看广告", "观看广告", "Watch advert"),
    ("观看广告继续转动转盘", "观看广告继续转动转盘", "Watch an advert to spin once more"),
    ("幸运转盘无法继续转动了", "幸运转盘无法继续转动了", "The lucky wheel cannot spin any more"),
    ("花费", "花费", "Costs "),
    ("生命力", "生命力", " HP"),
    ("继续", "继续", "Continue"),
    ("技能", "技能", "Skill"),
    ("回满生命", "回满生命", "Full heal"),
    ("运气爆棚", "运气爆棚", "Great luck!"),
    ("运气不佳", "运气不佳", "Bad luck"),
    ("XX次小吉后解锁YY", "XX次小吉后解锁YY", "Unlocks after XX more minor wins YY"),
    ("选择", "选择", "Choose"),
    ("选择技能", "选择技能", "Choose a skill"),
    ("点击任意位置继续", "点击任意位置继续", "Tap anywhere to continue"),
    # The lucky counter and its big-luck draw.
    ("大吉抽奖", "大吉抽奖", "Great-luck draw"),
    ("恶魔", "恶魔", "Demon"),
    ("XX次大吉后解锁YY", "XX次大吉后解锁YY", "Unlocks after XX more great lucks YY"),
    ("剩余XX次转动次数", "剩余XX次转动次数", "Spins left: XX"),
]


def table_rows():
    rows = []
    for t in ("Normal", "BadLuck", "MinorWin", "BigWin"):
        row = {"Type": t, "Probability": THRESHOLDS[t]}
        for f in FIELDS:
            row[f] = [f"{SHORT[t]}_{FIELD_SHORT[f]}{i + 1}" for i in range(len(MESSAGES.get((t, f), [])))]
        rows.append(row)
    return rows


def text_rows():
    rows = []
    for (t, f), texts in MESSAGES.items():
        for i, (zh, en) in enumerate(texts):
            rows.append({"Key": f"{SHORT[t]}_{FIELD_SHORT[f]}{i + 1}", "Chinese": zh, "English": en})
    for key, zh, en in TEXTS:
        rows.append({"Key": key, "Chinese": zh, "English": en})
    return rows


def main(argv):
    args = gen_output.parse_args("gen_run_cards", __doc__, argv)
    out = gen_output.Output("gen_run_cards", args.check)
    body = ",\n".join("  " + json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in table_rows())
    out.write(TABLE, "[\n" + body + "\n]\n")
    rows = text_rows()
    loc.check_rows("gen_run_cards", rows)
    loc.put_rows(out, rows)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
