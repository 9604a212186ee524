#!/usr/bin/env python3
"""Writes the texts of the shipped tables into the localization table
assets/JsonData/Localization.json, in Chinese and English: the regular
families (tower floors, monster messages, pet and traveler texts, album
entries, ...) from the tables' rows, the rest from the lists below. Rows of
other generators and hand-kept rows stay where they are. Run after the table
generators (tools/regen_all.sh does); the output is committed. --check writes
nothing and lists the files that differ (exit 1)."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_localization as loc  # noqa: E402
import gen_output  # noqa: E402

TABLES = "assets/JsonData"
OUT = None


def table(name):
    return json.loads(OUT.read(f"{TABLES}/{name}.json"))


ROWS = []


def row(key, zh, en):
    ROWS.append({"Key": key, "Chinese": zh, "English": en})


# ---------------------------------------------------------------- names

MONSTER_EN = {
    "蜥蜴兵": "Lizard Soldier", "小混混": "Street Thug", "冒险家": "Rogue Adventurer", "弓箭手": "Archer",
    "独眼怪": "Cyclops", "青蛙剑客": "Frog Swordsman", "锤子骑士": "Hammer Knight", "鳄鱼恶霸": "Crocodile Bully",
    "老工匠": "Old Artisan", "鱼人": "Fishman", "螃蟹将军": "Crab General", "骨棒鲨鱼": "Bone-Club Shark",
    "疯狂渔夫": "Mad Fisherman", "海盗章鱼": "Pirate Octopus", "寒冰蝙蝠": "Ice Bat", "印地安鸟人": "Feathered Birdman",
    "白猿大王": "White Ape King", "冰霜女巫": "Frost Witch", "机械鼠": "Mecha Rat", "暴躁蝙蝠": "Grumpy Bat",
    "机械独眼怪": "Mecha Cyclops", "亡灵法师": "Necromancer", "地狱领主": "Hell Lord", "维京人": "Viking",
    "老虎": "Tiger",
}

EQUIPMENT_EN = {
    "寒冰泡泡": "Ice Bubble", "霜风号角": "Frostwind Horn", "生命符石": "Life Rune", "术法之戒": "Ring of Sorcery",
    "红耀戒指": "Crimson Ring", "守护指环": "Guardian Ring", "银鳞胸甲": "Silver-Scale Cuirass",
    "隐士斗篷": "Hermit's Cloak", "布质外衣": "Cloth Coat", "开天斧": "Sky-Splitter Axe", "双节棍": "Nunchaku",
    "巨人锤": "Giant Hammer", "马桶弓": "Toilet Bow", "流浪长弓": "Wanderer's Longbow", "红缨枪": "Red-Tassel Spear",
    "指虎": "Knuckle Duster", "勇士长刀": "Warrior's Blade", "勇士铁剑": "Warrior's Sword", "树杈": "Tree Branch",
    "时空怀表": "Time Watch", "贪婪之眼": "Eye of Greed", "光辉之证": "Proof of Glory", "陨石之戒": "Meteor Ring",
    "天火之戒": "Heavenfire Ring", "审判之戒": "Ring of Judgement", "海洋之心": "Heart of the Sea",
    "复活战袍": "Robe of Rebirth", "无限战甲": "Infinite Armour", "咸鱼剑": "Salted-Fish Sword",
    "电蚊拍": "Zapper Swatter", "辣椒双节棍": "Chili Nunchaku", "天使弓": "Angel Bow", "铁甲弓": "Ironclad Bow",
    "河豚锤": "Puffer Hammer", "星星拳套": "Star Gauntlets", "暗影长枪": "Shadow Lance", "裂空剑": "Sky-Rend Sword",
    "裁决之刃": "Verdict Blade",
}

PET_EN = {
    "浅蓝猫咪": "Blue Kitty", "小鹦鹉": "Little Parrot", "熊猫达达": "Panda Dada", "粉红猫咪": "Pink Kitty",
    "小黄鸭": "Yellow Duckling", "萝卜侠": "Radish Hero", "水晶蟹": "Crystal Crab", "双刀螳螂": "Twin-Blade Mantis",
    "白菜拳手": "Cabbage Boxer", "小幽灵": "Little Ghost", "飞天豚": "Flying Pig", "水母宝宝": "Baby Jellyfish",
    "小木乃伊": "Little Mummy", "寒冰雪宝": "Frost Snowball", "火焰火宝": "Flame Sprite", "泡泡蝾螈": "Bubble Newt",
    "招财猫": "Lucky Cat", "神话小宝": "Mythic Sprite", "极电飞鸟": "Thunderbird", "舞狮小猪": "Lion-Dance Piglet",
    "菲尔": "Phil", "艾拉": "Ella",
}

TRAVELER_EN = {"史蒂夫": "Steve", "阿瑞斯": "Ares", "大宗师": "Grandmaster", "斯巴达": "Spartan", "黑武士": "Dark Knight"}

ARTIFACT_EN = {"破魔刀": "Demonbane Blade", "破晓之剑": "Dawnbreaker", "巨神之握": "Titan's Grip",
               "雷霆裁决": "Thunder Verdict"}

# The rows of other tables already carry these names (hand-kept rows).
HAND_KEPT = {"小幽灵", "寒冰雪宝", "火焰火宝", "泡泡蝾螈", "招财猫", "神话小宝", "极电飞鸟", "舞狮小猪", "菲尔", "艾拉",
             "黑武士"}

# ---------------------------------------------------------------- attributes

# name -> (English name, Chinese description, English description)
ATTRIBUTES = {
    "力量": ("Strength", "每点力量提高攻击力。", "Each point raises ATK."),
    "体质": ("Constitution", "每点体质提高生命。", "Each point raises HP."),
    "耐力": ("Stamina", "每点耐力提高防御。", "Each point raises DEF."),
    "生命值百分比": ("HP %", "按百分比提高生命。", "Raises HP by a percentage."),
    "攻击力百分比": ("ATK %", "按百分比提高攻击力。", "Raises ATK by a percentage."),
    "防御百分比": ("DEF %", "按百分比提高防御。", "Raises DEF by a percentage."),
    "全局生命值百分比": ("Global HP %", "按百分比提高所有来源的生命。", "Raises HP from every source by a percentage."),
    "全局攻击力百分比": ("Global ATK %", "按百分比提高所有来源的攻击力。",
                  "Raises ATK from every source by a percentage."),
    "全局防御百分比": ("Global DEF %", "按百分比提高所有来源的防御。", "Raises DEF from every source by a percentage."),
    "暴击率": ("Crit rate", "攻击造成暴击的概率。", "Chance that an attack is a critical hit."),
    "武器暴击率": (None, "武器攻击造成暴击的概率。", "Chance that a weapon attack is a critical hit."),
    "普攻暴击率": ("Basic attack crit rate", "普通攻击造成暴击的概率。", "Chance that a basic attack is a critical hit."),
    "技能暴击率": ("Skill crit rate", "技能造成暴击的概率。", "Chance that a skill is a critical hit."),
    "持续伤害暴击率": ("DoT crit rate", "持续伤害造成暴击的概率。", "Chance that damage over time is critical."),
    "忽视暴击率": ("Crit resistance", "降低敌人对你暴击的概率。", "Lowers the enemy's chance to crit you."),
    "暴击伤害": ("Crit damage", "提高暴击造成的伤害。", "Raises the damage of critical hits."),
    "普攻暴击伤害": ("Basic attack crit damage", "提高普通攻击暴击的伤害。", "Raises the damage of basic attack crits."),
    "技能暴击伤害": ("Skill crit damage", "提高技能暴击的伤害。", "Raises the damage of skill crits."),
    "暴击伤害减免": ("Crit damage reduction", "减少受到的暴击伤害。", "Reduces the critical damage taken."),
    "飞刀暴击伤害": ("Knife crit damage", "提高飞刀暴击的伤害。", "Raises the damage of flying knife crits."),
    "连击率": (None, "攻击后再攻击一次的概率。", "Chance to attack again after an attack."),
    "忽视连击率": ("Combo resistance", "降低敌人连击的概率。", "Lowers the enemy's combo chance."),
    "连击伤害": ("Combo damage", "提高连击造成的伤害。", "Raises the damage of combo hits."),
    "连击伤害减免": ("Combo damage reduction", "减少受到的连击伤害。", "Reduces the combo damage taken."),
    "反击率": (None, "受到攻击后反击的概率。", "Chance to strike back when attacked."),
    "忽视反击率": ("Counter resistance", "降低敌人反击的概率。", "Lowers the enemy's counter chance."),
    "反击伤害": ("Counter damage", "提高反击造成的伤害。", "Raises the damage of counters."),
    "反击伤害减免": ("Counter damage reduction", "减少受到的反击伤害。", "Reduces the counter damage taken."),
    "增伤": ("Damage bonus", "提高造成的所有伤害。", "Raises all damage dealt."),
    "减伤": ("Damage reduction", "减少受到的所有伤害。", "Reduces all damage taken."),
    "普攻伤害": ("Basic attack damage", "提高普通攻击的伤害。", "Raises basic attack damage."),
    "普攻伤害减免": ("Basic attack damage reduction", "减少受到的普通攻击伤害。", "Reduces the basic attack damage taken."),
    "怒气技伤害": ("Rage skill damage", "提高怒气技的伤害。", "Raises rage skill damage."),
    "怒气技伤害减免": ("Rage skill damage reduction", "减少受到的怒气技伤害。", "Reduces the rage skill damage taken."),
    "全局伤害": ("Global damage", "提高所有来源造成的伤害。", "Raises the damage of every source."),
    "全局伤害减免": ("Global damage reduction", "减少所有来源受到的伤害。", "Reduces the damage taken from every source."),
    "技能伤害": (None, "提高技能造成的伤害。", "Raises skill damage."),
    "技能伤害减免": ("Skill damage reduction", "减少受到的技能伤害。", "Reduces the skill damage taken."),
    "持续伤害增伤": ("DoT damage", "提高中毒、燃烧等持续伤害。", "Raises poison, burn and other damage over time."),
    "持续伤害减免": ("DoT reduction", "减少受到的持续伤害。", "Reduces the damage over time taken."),
    "冰系伤害": ("Ice damage", "提高冰系技能的伤害。", "Raises the damage of ice skills."),
    "冰系伤害减免": ("Ice damage reduction", "减少受到的冰系伤害。", "Reduces the ice damage taken."),
    "火系伤害": ("Fire damage", "提高火系技能的伤害。", "Raises the damage of fire skills."),
    "火系伤害减免": ("Fire damage reduction", "减少受到的火系伤害。", "Reduces the fire damage taken."),
    "电系伤害": ("Lightning damage", "提高电系技能的伤害。", "Raises the damage of lightning skills."),
    "电系伤害减免": ("Lightning damage reduction", "减少受到的电系伤害。", "Reduces the lightning damage taken."),
    "剑气伤害": ("Sword wave damage", "提高剑气的伤害。", "Raises sword wave damage."),
    "剑气伤害减免": ("Sword wave reduction", "减少受到的剑气伤害。", "Reduces the sword wave damage taken."),
    "光枪伤害": ("Light spear damage", "提高光枪的伤害。", "Raises light spear damage."),
    "光枪伤害减免": ("Light spear reduction", "减少受到的光枪伤害。", "Reduces the light spear damage taken."),
    "飞刀伤害": ("Knife damage", "提高飞刀的伤害。", "Raises flying knife damage."),
    "飞刀伤害减免": ("Knife damage reduction", "减少受到的飞刀伤害。", "Reduces the flying knife damage taken."),
    "全局物理伤害": ("Global physical damage", "提高剑气、光枪和飞刀的伤害。",
                "Raises sword wave, light spear and knife damage."),
    "宠物伤害": ("Pet damage", "提高宠物造成的伤害。", "Raises the damage pets deal."),
    "宠物伤害减免": ("Pet damage reduction", "减少受到的宠物伤害。", "Reduces the damage taken from pets."),
    "史诗宠物伤害": ("Epic pet damage", "提高史诗宠物造成的伤害。", "Raises the damage epic pets deal."),
    "传说宠物伤害": ("Legendary pet damage", "提高传说宠物造成的伤害。", "Raises the damage legendary pets deal."),
    "神话宠物伤害": ("Mythic pet damage", "提高神话宠物造成的伤害。", "Raises the damage mythic pets deal."),
    "闪避率": ("Dodge rate", "完全躲开一次攻击的概率。", "Chance to avoid an attack entirely."),
    "忽视闪避率": ("Accuracy", "降低敌人闪避的概率。", "Lowers the enemy's dodge chance."),
    "汲取生命概率": ("Life drain chance", "攻击时汲取生命的概率。", "Chance to drain life when attacking."),
    "汲取生命效果": ("Life drain effect", "提高汲取生命的回复量。", "Raises the HP restored by life drain."),
    "免控率": ("Control immunity", "免疫眩晕和冰冻的概率。", "Chance to resist stuns and freezes."),
    "格挡": ("Block", "格挡时减少一半受到的伤害。", "A block halves the damage taken."),
    "对首领伤害": ("Boss damage", "提高对首领造成的伤害。", "Raises the damage dealt to bosses."),
    "速度": ("Speed", "速度更高的一方先出手。", "The faster fighter acts first."),
    "压制": ("Suppression", "提高对生命低于你的敌人的伤害。", "Raises damage against enemies with less HP than you."),
    "护盾加成": ("Shield bonus", "提高获得的护盾量。", "Raises the shields you gain."),
    "回复效果": ("Healing bonus", "提高生命回复的效果。", "Raises the HP you restore."),
    "最终生命": ("Final HP", "计算所有加成后的生命。", "HP after every bonus."),
    "最终防御": ("Final DEF", "计算所有加成后的防御。", "DEF after every bonus."),
    "最终攻击力": ("Final ATK", "计算所有加成后的攻击力。", "ATK after every bonus."),
    "怒气值回复": ("Rage regen", "每次行动回复的怒气。", "Rage restored with every action."),
    "连击次数上限": ("Max combo hits", "一回合内最多连击的次数。", "The most combo hits in one round."),
    "毒系伤害": ("Poison damage", "提高中毒造成的伤害。", "Raises poison damage."),
    "毒系伤害减免": ("Poison damage reduction", "减少受到的中毒伤害。", "Reduces the poison damage taken."),
    "冰冻概率": ("Freeze chance", "攻击使敌人冰冻的概率。", "Chance that an attack freezes the enemy."),
    "燃烧概率": ("Burn chance", "攻击使敌人燃烧的概率。", "Chance that an attack sets the enemy alight."),
    "复活次数": ("Revives", "每场冒险可复活的次数。", "How often you can revive in a run."),
    "挂机时间": ("Idle time", "离线收益累积的最长时间。", "The longest time idle income builds up."),
    "基础金币掉落": ("Base coin drop", "击败敌人掉落的金币。", "Coins dropped by defeated enemies."),
    "基础体力值": ("Base energy", "体力的上限。", "The energy cap."),
    "基础体力恢复速度": ("Energy regen time", "恢复一点体力所需的秒数。", "Seconds to restore one energy."),
    "基础挂机资源收益": ("Idle income", "挂机时每分钟获得的资源。", "Resources gained per idle minute."),
    "基础事件金币获取额": ("Event coin bonus", "提高奇遇事件获得的金币。", "Raises the coins from events."),
    "战斗金币获取额": ("Battle coin bonus", "提高战斗获得的金币。", "Raises the coins from battles."),
    "宝藏金币获取额": ("Treasure coin bonus", "提高宝藏获得的金币。", "Raises the coins from treasures."),
    "老虎机金币获取额": ("Slot coin bonus", "提高老虎机获得的金币。", "Raises the coins from the slot machine."),
    "额外传说技能出现概率": ("Legendary skill odds", "提高传说技能出现的概率。", "Raises the chance of legendary skills."),
    "额外神话技能出现概率": ("Mythic skill odds", "提高神话技能出现的概率。", "Raises the chance of mythic skills."),
    "对灼烧目标额外伤害": ("Damage vs burning", "提高对燃烧敌人的伤害。", "Raises damage against burning enemies."),
    "对冰冻目标额外伤害": ("Damage vs frozen", "提高对冰冻敌人的伤害。", "Raises damage against frozen enemies."),
    "镐头恢复速度": ("Pickaxe regen", "提高镐头恢复的速度。", "Raises how fast pickaxes return."),
    "特权卡每日收益": ("VIP card daily income", "特权卡每天发放的奖励。", "The VIP card's daily reward."),
    "局内经验获取效率": ("Run EXP bonus", "提高冒险中获得的经验。", "Raises the EXP gained in a run."),
    "斗魂伤害": ("Fighting spirit damage", "提高斗魂造成的伤害。", "Raises fighting spirit damage."),
    "护盾转化35攻击力": ("Shield to ATK", "护盾量的35%转化为攻击力。", "35% of your shield is added to ATK."),
}

ATTRIBUTE_TYPES = {
    "基础属性": "Base stats", "基础属性百分比": "Base stat %", "暴击": "Critical", "反击": "Counter",
    "基础伤害": "Damage", "元素伤害": "Elemental", "物理伤害": "Physical", "宠物": "Pets", "特殊效果": "Special",
    "隐藏": "Hidden", "最终属性": "Final stats",
}


def attributes():
    have = set(loc.english_table(OUT))
    for r in table("Attribute"):
        en, zh_des, en_des = ATTRIBUTES.get(r["Name"], (None, None, None))
        if r["Name"] not in have or r["Name"] in ATTRIBUTES and en:
            assert en, f"no English name for the attribute {r['Name']}"
            row(r["Name"], r["Name"], en)
        if zh_des:
            row(r["Des"], zh_des, en_des)
        else:
            assert r["Des"] in have, f"no description for the attribute {r['Name']}"
    for r in table("AttributeType"):
        if r["Name"] in ATTRIBUTE_TYPES:
            row(r["Name"], r["Name"], ATTRIBUTE_TYPES[r["Name"]])


# ---------------------------------------------------------------- challenge tower and monsters


def tower():
    for r in table("ChallengeTower"):
        row(r["Name"], r["Name"], f"Floor {r['Floor']}")


# Opening lines by rarity, then the line when the monster is beaten.
MONSTER_LINES = {
    0: ("{zh}挡住了去路！", "A {en} blocks the way!"),
    1: ("精英{zh}向你发起挑战！", "The elite {en} challenges you!"),
    2: ("首领{zh}降临了！", "The boss {en} has arrived!"),
}


def monsters():
    for r in table("Monster"):
        zh, en = r["ID"], MONSTER_EN[r["ID"]]
        lines = MONSTER_LINES[min(r["Rare"], 2)]
        for k in r["EventKeys"]:
            english = lines[1].format(en=en)
            if english.startswith("A ") and en[:1] in "AEIOU":
                english = "An " + english[2:]
            row(k, lines[0].format(zh=zh), english)
        for k in r["EventEndKeys"]:
            row(k, f"{zh}被击败了！", f"The {en} is defeated!")


# ---------------------------------------------------------------- equipment, pets, travelers, artifacts


def equipment():
    for r in table("Equipment"):
        row(r["Name"], r["Name"], EQUIPMENT_EN[r["Name"]])
    for r in table("EquipmentRageSkill"):
        weapon = r["ID"][:-2]
        target_zh, target_en = ("所有敌人", "all enemies") if r["IsAOE"] else ("敌人", "the enemy")
        row(r["Des"], f"释放{weapon}之怒，对{target_zh}造成攻击力XX的伤害，并附加YY的额外伤害。",
            f"Unleashes the {EQUIPMENT_EN[weapon]}'s fury: XX of ATK as damage to {target_en}, plus YY extra damage.")


# Pet flavour lines, Chinese and English.
PET_LINES = {
    "浅蓝猫咪": ("爱晒太阳的蓝色小猫，打起架来毫不含糊。", "A sun-loving blue kitten that fights without a second thought."),
    "小鹦鹉": ("会学舌的小鹦鹉，总在你耳边出主意。", "A chatty parrot that always has advice for you."),
    "熊猫达达": ("憨厚的熊猫，是你冒险路上的第一个伙伴。", "A gentle panda, your first companion on the road."),
    "粉红猫咪": ("粉红色的猫咪，爪子比看上去锋利得多。", "A pink cat whose claws are sharper than they look."),
    "小黄鸭": ("从浴缸里跳出来的勇敢小鸭。", "A brave duckling that hopped out of the bathtub."),
    "萝卜侠": ("行侠仗义的萝卜，从不畏惧强敌。", "A chivalrous radish that never fears a strong foe."),
    "水晶蟹": ("背着水晶的螃蟹，坚硬的外壳能挡住重击。", "A crab with a crystal shell that shrugs off heavy blows."),
    "双刀螳螂": ("手持双刀的螳螂，出手快如闪电。", "A mantis with twin blades, quick as lightning."),
    "白菜拳手": ("菜园里最强的拳手，一拳一个小怪。", "The toughest boxer in the garden: one punch, one monster."),
    "小幽灵": ("调皮的小幽灵，喜欢在夜里吓唬敌人。", "A playful ghost that loves to scare enemies at night."),
    "飞天豚": ("会飞的小猪，从天而降撞向敌人。", "A flying pig that dives onto its enemies."),
    "水母宝宝": ("软绵绵的水母，触手带着电流。", "A soft jellyfish with electric tentacles."),
    "小木乃伊": ("从古墓中醒来的小木乃伊，绷带里藏着诅咒。", "A little mummy from an old tomb, with curses in its wraps."),
    "寒冰雪宝": ("由冰雪凝成的小精灵，所到之处寒气逼人。", "A sprite of snow and ice that chills everything nearby."),
    "火焰火宝": ("跳动的火焰精灵，脾气和火一样急。", "A flickering fire sprite with a temper to match."),
    "泡泡蝾螈": ("吐着泡泡的蝾螈，泡泡里藏着惊喜。", "A newt blowing bubbles full of surprises."),
    "招财猫": ("招手就有金币来的幸运猫。", "A lucky cat: one wave and the coins roll in."),
    "神话小宝": ("来自神话中的小家伙，力量深不可测。", "A tiny being out of legend, with power beyond measure."),
    "极电飞鸟": ("驾驭雷电的神鸟，振翅便是霹雳。", "A sacred bird of thunder; each wingbeat is a bolt."),
    "舞狮小猪": ("会舞狮的小猪，带来好运和欢笑。", "A piglet that dances the lion dance, bringing luck and laughs."),
    "菲尔": ("神秘的守护者菲尔，只追随真正的勇者。", "Phil, a mysterious guardian who follows only true heroes."),
    "艾拉": ("传说中的守护者艾拉，光芒照亮黑暗。", "Ella, a guardian of legend whose light pierces the dark."),
}


def pets():
    skills = {r["ID"]: r for r in table("PetSkill")}
    for r in table("Pet"):
        name, en = r["Name"], PET_EN[r["Name"]]
        if name not in HAND_KEPT:
            row(name, name, en)
        row(r["DescribeKey"], *PET_LINES[name])
        s = skills[r["PetSkill"]]
        target_zh, target_en = ("所有敌人", "all enemies") if s["IsAOE"] else ("一个敌人", "one enemy")
        zh = f"每2回合攻击{target_zh}，造成攻击力XX的伤害"
        en_text = f"Every 2 rounds hits {target_en} for XX of ATK"
        if len(s["Value"]) >= 1:
            zh += "，主角攻击力提高YY"
            en_text += "; hero ATK +YY"
        if len(s["Value"]) >= 2:
            zh += "，主角生命提高ZZ"
            en_text += ", hero HP +ZZ"
        row(s["Des"], zh + "。", en_text + ".")
        row(s["SuperDes"], "超级形态：" + zh + "。", "Super form: " + en_text[0].lower() + en_text[1:] + ".")
        lines = [("{zh}加入战斗，协助主角攻击。", "{en} joins the fight and attacks beside you."),
                 ("{zh}的技能伤害随等级提升。", "{en}'s skill damage grows with its level."),
                 ("觉醒后，{zh}的技能效果大幅增强。", "Awakened, {en}'s skill grows much stronger.")]
        for i, k in enumerate(r["SkillKey"]):
            zl, el = lines[min(i, len(lines) - 1)]
            row(k, zl.format(zh=name), el.format(en=en))


# Traveler skills: the technique names (in the catalogue's names) and what they do.
TRAVELER_SKILL_TEXT = {
    "快攻猛击": ("普攻有概率连续打出两次。", "Basic attacks may strike twice."),
    "身强体壮1": ("生命提高10%。", "HP +10%."), "身强体壮2": ("生命提高20%。", "HP +20%."),
    "身强体壮3": ("生命提高30%。", "HP +30%."),
    "充分学习1": ("冒险中获得的经验提高10%。", "Run EXP +10%."), "充分学习2": ("冒险中获得的经验提高20%。", "Run EXP +20%."),
    "坚毅不倒1": ("战斗结束时回复10%生命。", "Restores 10% HP after each battle."),
    "坚毅不倒2": ("战斗结束时回复20%生命。", "Restores 20% HP after each battle."),
    "闪避之力": ("闪避后下次攻击伤害提高。", "After a dodge the next attack hits harder."),
    "怒气攻击1": ("怒气技伤害提高15%。", "Rage skill damage +15%."), "怒气攻击2": ("怒气技伤害提高30%。", "Rage skill damage +30%."),
    "怒气攻击3": ("怒气技伤害提高50%。", "Rage skill damage +50%."),
    "怒火积蓄1": ("开场获得20怒气。", "Starts each battle with 20 rage."),
    "怒火积蓄2": ("开场获得40怒气。", "Starts each battle with 40 rage."),
    "防御姿态": ("受到的伤害降低10%。", "Damage taken -10%."),
    "破绽一击1": ("普攻有概率无视敌人20%防御。", "Basic attacks may ignore 20% of the enemy's DEF."),
    "破绽一击2": ("普攻有概率无视敌人40%防御。", "Basic attacks may ignore 40% of the enemy's DEF."),
    "战意不息1": ("每次普攻提高1%攻击力，可叠加。", "Each basic attack adds 1% ATK, stacking."),
    "战意不息2": ("每次普攻提高2%攻击力，可叠加。", "Each basic attack adds 2% ATK, stacking."),
    "战意不息3": ("每次普攻提高3%攻击力，可叠加。", "Each basic attack adds 3% ATK, stacking."),
    "气势凝聚1": ("开场攻击力提高10%。", "ATK +10% at the start of battle."),
    "战意不灭": ("普攻和怒气技积累战意，提高伤害。", "Basic attacks and rage skills build war spirit for more damage."),
    "强攻之力1": ("连击、反击和暴击的伤害提高10%。", "Combo, counter and crit damage +10%."),
    "强攻之力2": ("连击、反击和暴击的伤害提高20%。", "Combo, counter and crit damage +20%."),
    "斯巴达战吼1": ("回合结束时发出战吼，提高攻击力。", "A war cry at round end raises ATK."),
    "斯巴达战吼2": ("战吼效果提高，并回复少量生命。", "A stronger war cry that also restores some HP."),
    "铁血觉醒1": ("释放技能后获得护盾。", "Gains a shield after each technique."),
    "铁血觉醒2": ("释放技能后获得更强的护盾。", "Gains a stronger shield after each technique."),
    "斗战不息": ("每场战斗开始时提高全部属性。", "All stats rise at the start of each battle."),
    "原力斩1": ("反击前有概率发动原力斩。", "May unleash a force slash before a counter."),
    "原力斩2": ("原力斩伤害提高。", "Force slash deals more damage."),
    "原力斩3": ("原力斩可触发超级反击。", "Force slash can trigger a super counter."),
    "黑甲增幅1": ("防御提高15%。", "DEF +15%."),
    "原力裁决1": ("攻击积累原力，满层时造成巨额伤害。", "Attacks build force; at full stacks it deals huge damage."),
    "原力裁决2": ("原力裁决所需层数减少。", "Force judgement needs fewer stacks."),
}

TRAVELER_LINES = {
    "史蒂夫": ("剑术", "Swordplay", "体魄", "Body", "学识", "Learning"),
    "阿瑞斯": ("闪避", "Evasion", "怒气", "Rage", "坚韧", "Grit"),
    "大宗师": ("守御", "Guard", "破绽", "Openings", "战意", "War Spirit"),
    "斯巴达": ("战意", "War Spirit", "强攻", "Assault", "战吼", "War Cry"),
    "黑武士": ("斗志", "Will", "原力", "The Force", "黑甲", "Black Armour"),
}

# The evolved skill of each traveler, level by level.
NEW_SKILLS = {
    "气势凝聚2": ("气势凝聚", "Gathered Momentum", "开场攻击力提高{v}%", "ATK +{v}% at the start of battle"),
    "战神庇佑1": ("战神庇佑", "War God's Favour", "普攻和怒气技伤害提高{v}%", "Basic attack and rage skill damage +{v}%"),
    "战神庇佑2": ("战神庇佑", "War God's Favour", "每回合开始时攻击力提高{v}%", "ATK +{v}% at each round start"),
    "战神庇佑3": ("战神庇佑", "War God's Favour", "暴击伤害提高{v}%", "Crit damage +{v}%"),
    "黑甲增幅2": ("黑甲增幅", "Black Armour Boost", "防御提高{v}%", "DEF +{v}%"),
}


def travelers():
    for r in table("Traveler"):
        name = r["Name"]
        if name not in HAND_KEPT:
            row(name, name, TRAVELER_EN[name])
        words = TRAVELER_LINES[name]
        for i, k in enumerate(r["SkillName"]):
            row(k, words[2 * i], words[2 * i + 1])
        for skill_id, k in zip(r["Skills"], r["SkillDes"]):
            row(k, *TRAVELER_SKILL_TEXT[skill_id])
        zh_name, en_name, zh_t, en_t = NEW_SKILLS[r["NewSkillId"]]
        # Levels 1 and 2 are the catalogue skill's own descriptions (gen_skill_data).
        for lv, k in enumerate(r["NewSkillDes"], 1):
            if lv >= 3:
                row(k, zh_t.format(v=10 * lv) + "。", en_t.format(v=10 * lv) + ".")
        for lv, k in enumerate(r["NewSkillPreviewDes"], 1):
            row(k, f"{zh_name}{lv}级：" + zh_t.format(v=10 * lv), f"{en_name} Lv{lv}: " + en_t.format(v=10 * lv))


# The ultimate of each artifact, level by level: (Chinese, English) with {v} the number.
ARTIFACT_SKILLS = {
    "破魔刀": (("神器每回合斩击敌人，造成攻击力120%的伤害。", "Each round the artifact slashes the enemy for 120% of ATK."),
            ("神器斩击造成攻击力{v}%的伤害", "The artifact's slash deals {v}% of ATK")),
    "破晓之剑": (("剑气命中时积累破晓之力，满层后释放光剑。", "Sword waves build dawn power; at full power a light blade strikes."),
             ("光剑造成攻击力{v}%的伤害", "The light blade deals {v}% of ATK")),
    "巨神之握": (("飞刀命中时有概率召唤巨神之手重击敌人。", "Knife hits may summon the titan's hand to crush the enemy."),
             ("巨神之手造成攻击力{v}%的伤害", "The titan's hand deals {v}% of ATK")),
    "雷霆裁决": (("闪电命中时积累雷霆之力，满层后降下裁决之雷。", "Lightning builds thunder; at full charge the verdict strikes."),
             ("裁决之雷造成攻击力{v}%的伤害", "The verdict bolt deals {v}% of ATK")),
}


def artifacts():
    by_skill = {a["SkillId"]: a for a in table("Artifact")}
    for r in table("ArtifactSkill"):
        a = by_skill[r["ID"]]["Name"]
        (zh, en), (uzh, uen) = ARTIFACT_SKILLS[a]
        key = r["SkillDes"][0]
        row(key, zh, en)
        row(key + "1", "五星：" + zh.rstrip("。") + "，伤害翻倍。", "Five stars: " + en.rstrip(".") + ", at double damage.")
        for lv, k in enumerate(r["UltimateDes"], 1):
            v = 100 + 50 * lv
            row(k, uzh.format(v=v) + "。", uen.format(v=v) + ".")
            row(k + "1", "五星：" + uzh.format(v=2 * v) + "。", "Five stars: " + uen.format(v=2 * v).lower() + ".")


# ---------------------------------------------------------------- album

# Plain album items: English name, Chinese and English story.
ALBUM_ITEMS = {
    "古铜罗盘": ("Bronze Compass", "指针永远指向下一场冒险。", "Its needle always points to the next adventure."),
    "精灵之羽": ("Elf Feather", "精灵赠予旅人的羽毛，轻如微风。", "A feather elves give to travellers, light as a breeze."),
    "龙鳞碎片": ("Dragon Scale Shard", "远古巨龙留下的鳞片，依旧滚烫。", "A scale left by an ancient dragon, still warm."),
    "星辰沙漏": ("Starry Hourglass", "沙粒是坠落的星光。", "Its sand is fallen starlight."),
    "月光宝石": ("Moonstone", "只在月圆之夜发光的宝石。", "A gem that glows only under a full moon."),
    "勇者头盔": ("Hero's Helm", "无数勇者戴过的头盔，布满刀痕。", "A helm worn by many heroes, scarred by blades."),
    "智者卷轴": ("Sage's Scroll", "写满智者箴言的古老卷轴。", "An old scroll full of a sage's sayings."),
    "炎之心": ("Heart of Flame", "永不熄灭的火焰之心。", "A heart of fire that never goes out."),
    "冰霜之泪": ("Frost Tear", "冰雪女王落下的一滴眼泪。", "A single tear shed by the Snow Queen."),
    "雷鸣号角": ("Thunder Horn", "吹响时天空雷声大作。", "When blown, the sky roars with thunder."),
    "大地之石": ("Earth Stone", "蕴含大地之力的沉重石块。", "A heavy stone holding the strength of the earth."),
    "风之铃": ("Wind Chime", "无风时也会轻轻作响。", "It chimes softly even without wind."),
    "海妖之歌": ("Siren Song", "贝壳中回荡着海妖的歌声。", "A shell that echoes with a siren's song."),
    "黄金圣杯": ("Golden Grail", "传说能实现一个愿望的圣杯。", "A grail said to grant a single wish."),
    "暗影面具": ("Shadow Mask", "戴上它便能融入黑暗。", "Wear it and melt into the dark."),
    "神木之枝": ("Sacred Branch", "神木上折下的枝条，生机盎然。", "A branch from the sacred tree, full of life."),
    "凤凰羽毛": ("Phoenix Feather", "凤凰涅槃时留下的羽毛。", "A feather left when the phoenix was reborn."),
    "天使之环": ("Angel's Halo", "天使遗落人间的光环。", "A halo an angel left on earth."),
    "恶魔之角": ("Demon's Horn", "击败恶魔后得到的战利品。", "A trophy taken from a defeated demon."),
}

# Deeds of the album achievements (by kind): Chinese, English.
DEEDS = {
    "游历": ("完成游历", "Go on journeys"), "消耗金币": ("消耗金币", "Spend coins"), "消耗灵石": ("消耗灵石", "Spend spirit stones"),
    "消耗镐头": ("消耗镐头", "Use pickaxes"), "获得金币": ("获得金币", "Earn coins"), "小吉事件": ("遇到小吉", "Meet good luck"),
    "大吉事件": ("遇到大吉", "Meet great luck"), "击败精英首领": ("击败精英和首领", "Defeat elites and bosses"),
    "获得恶魔技能": ("获得恶魔技能", "Gain devil skills"), "获得天使技能": ("获得天使技能", "Gain angel skills"),
    "挑战塔": ("挑战之塔通关", "Clear tower floors"), "奇遇": ("经历奇遇", "Live through adventures"),
    "宠物升级": ("升级宠物", "Level up pets"), "获得紫色装备": ("获得紫色装备", "Get purple equipment"),
    "获得宝藏最高奖励": ("赢得宝藏大奖", "Win the top treasure prize"), "挖矿层数": ("挖矿深入地下", "Dig deeper in the mine"),
    "宠物培育出至宝属性": ("培育出至宝属性", "Raise a treasure trait"), "黑市购买": ("在黑市购物", "Shop at the black market"),
}

ACHIEVEMENT_EN = {
    "游历之星": "Star Traveller", "挥金如土": "Big Spender", "灵石大师": "Spirit Stone Master", "矿工之魂": "Miner's Soul",
    "财源滚滚": "Rolling in Coins", "小吉常在": "Always Lucky", "大吉大利": "Great Fortune", "首领猎手": "Boss Hunter",
    "恶魔契约": "Devil's Pact", "天使眷顾": "Angel's Grace", "登塔勇士": "Tower Climber", "奇遇不断": "Endless Adventures",
    "宠物训练师": "Pet Trainer", "紫装收藏家": "Purple Collector", "宝藏之王": "Treasure King", "深层矿工": "Deep Miner",
    "至宝培育师": "Treasure Breeder", "黑市常客": "Black Market Regular", "远行者": "Wayfarer", "守财奴": "Miser",
    "精英克星": "Elite Bane", "高塔征服者": "Tower Conqueror", "冒险旅人": "Adventurer", "宠物大师": "Pet Master",
    "装备达人": "Gear Expert",
}

SUITS = {
    "远古遗物": "Ancient Relics", "元素之力": "Elemental Power", "英雄传说": "Legends of Heroes", "星辰秘宝": "Starlit Treasures",
    "自然馈赠": "Nature's Gifts", "深海宝藏": "Deep-Sea Treasure", "天空之城": "City in the Sky", "沙漠奇珍": "Desert Rarities",
    "冰雪王国": "Snow Kingdom", "矿工荣耀": "Miner's Glory", "冒险足迹": "Adventure Trail",
}


def album():
    ach = {r["ID"]: r for r in table("CollectionAchievement")}
    for r in ach.values():
        zh, en = DEEDS[r["Type"]]
        row(r["Des"], zh, en)
    for r in table("CollectionAlbum"):
        name, story = r["Name"], r["Des"]
        if r.get("AchievementId"):
            a = r["AchievementId"]
            en = ACHIEVEMENT_EN[a] + " Badge"
            zh_s, en_s = f"授予{a}的徽章，见证了不懈的努力。", f"Awarded to the {ACHIEVEMENT_EN[a]}, proof of tireless effort."
        elif r.get("WeaponId"):
            w = r["WeaponId"]
            en = EQUIPMENT_EN[w] + " Keepsake"
            zh_s, en_s = f"珍藏版的{w}，只有真正的主人才能唤醒它的力量。", \
                f"A keepsake {EQUIPMENT_EN[w]}; only its true owner can wake its power."
        elif name.endswith("雕像"):
            p = name[:-2]
            en = PET_EN[p] + " Statue"
            zh_s, en_s = f"为纪念{p}而雕刻的雕像，散发着神秘的力量。", f"A statue carved in honour of {PET_EN[p]}, glowing with power."
        elif name.endswith("玩偶"):
            p = name[:-2]
            en = PET_EN[p] + " Plush"
            zh_s, en_s = f"{p}模样的玩偶，抱着它就像它在身边。", f"A plush {PET_EN[p]}; hold it and it feels close by."
        else:
            en, zh_s, en_s = ALBUM_ITEMS[name]
        row(name, name, en)
        row(story, zh_s, en_s)
    for r in table("CollectionSuit"):
        row(r["Name"], r["Name"], SUITS[r["Name"]])


# ---------------------------------------------------------------- features and live events

SYSTEMS = {
    "商店": ("商店已开启，快去抽取装备吧！", "The shop is open: draw some equipment!"),
    "装备": ("装备已开启，穿上装备变得更强！", "Equipment unlocked: gear up and grow stronger!"),
    "天赋": ("天赋已开启，用金币修炼天赋！", "Talents unlocked: train them with coins!"),
    "新手礼包": ("新手礼包已开启，超值好礼等你领取！", "The starter pack is here, full of goodies!"),
    "背包": ("背包已开启，查看你的物品。", "Bag unlocked: check your items."),
    "嘉年华": ("七日嘉年华开始了，完成任务赢大奖！", "The seven-day carnival has begun: win big prizes!"),
    "特权卡": ("特权卡已开启，每天领取额外奖励。", "VIP cards unlocked: extra rewards every day."),
    "挑战之塔": ("挑战之塔已开启，一层层向上攀登！", "The Challenge Tower is open: climb it floor by floor!"),
    "宠物": ("宠物已开启，孵化伙伴一起战斗！", "Pets unlocked: hatch companions to fight beside you!"),
    "任务": ("任务已开启，完成任务领取奖励。", "Tasks unlocked: complete them for rewards."),
    "黑市": ("黑市已开启，每天都有特价商品。", "The black market is open with daily deals."),
    "签到": ("签到已开启，每天登录领取奖励。", "Daily rewards unlocked: log in every day."),
    "倍速战斗": ("倍速战斗已开启，战斗更快结束。", "Battle speed unlocked: fights end sooner."),
    "藏品宝箱": ("藏品宝箱已开启，打开宝箱收集藏品！", "Album chests unlocked: open them to collect!"),
    "藏品": ("藏品已开启，收集藏品提升属性。", "The album is open: collect items for stats."),
    "游历": ("游历已开启，派出队伍探索世界。", "Journeys unlocked: send a party to explore."),
    "星级挑战": ("星级挑战已开启，挑战关卡赢取星星。", "Star challenges unlocked: earn stars in levels."),
    "哥布林矿工": ("哥布林矿工已开启，挖掘地下的宝藏！", "The goblin mine is open: dig for treasure!"),
    "活动": ("活动已开启，参加活动赢取奖励。", "Events unlocked: join them for rewards."),
    "特惠好礼": ("特惠好礼已开启，逐档领取超值奖励。", "Special offers unlocked: claim them tier by tier."),
    "神器": ("神器已开启，唤醒远古神器的力量！", "Artifacts unlocked: awaken their ancient power!"),
    "硬币抽奖": ("硬币抽奖已开启，转动扭蛋赢大奖！", "The coin gacha is open: spin for big prizes!"),
    "冒险者": ("冒险者已开启，招募强大的伙伴！", "Adventurers unlocked: recruit strong allies!"),
    "冒险者通行证": ("冒险者通行证已开启，升级领取奖励。", "The adventurer pass is open: level up for rewards."),
}

# Adventure events: two announcements each.
EVENTS = {
    "天使": (("一位天使从天而降，愿意赐福于你。", "An angel descends and offers you a blessing."),
           ("圣光笼罩四周，天使正在等待你的选择。", "Holy light surrounds you; the angel awaits your choice.")),
    "契约签订": (("恶魔递来一份契约，力量的代价是什么？", "A devil offers a pact. What will power cost?"),
             ("契约上的字迹闪着红光。", "The writing on the pact glows red.")),
    "女巫": (("林中的女巫正在熬制神秘的药水。", "A witch in the woods is brewing a strange potion."),
           ("女巫笑着说：尝一口吧。", "The witch grins: \"Have a sip.\"")),
    "决战擂台": (("擂台上的挑战者正等着你。", "A challenger waits for you in the arena."),
             ("观众的欢呼声响彻擂台。", "The crowd's cheers fill the arena.")),
    "幸运转盘": (("路边出现了一个幸运转盘。", "A lucky wheel stands by the road."),
             ("转一转，好运就会降临。", "Give it a spin and luck may find you.")),
    "小仙灵": (("一只小仙灵在你身边飞舞。", "A little fairy flutters around you."),
            ("小仙灵想送你一件礼物。", "The fairy wants to give you a gift.")),
    "怪物游荡": (("一只游荡的怪物挡住了去路。", "A wandering monster blocks the path."),
             ("远处传来怪物的低吼。", "A monster growls in the distance.")),
    "营地": (("你发现了一处营地，可以稍作休整。", "You find a camp where you can rest a while."),
           ("营火温暖，伙伴们正在休息。", "The campfire is warm; your companions rest.")),
    "占卜塔罗牌": (("占卜师摊开塔罗牌，为你预言命运。", "A fortune teller spreads her tarot cards for you."),
              ("选一张牌吧，命运就在其中。", "Pick a card; your fate lies within.")),
    "冒险之门": (("一扇神秘的门出现在面前。", "A mysterious door appears before you."),
             ("门后是宝藏还是危险？", "Treasure or danger behind the door?")),
    "石中剑": (("一把宝剑插在巨石之中。", "A sword is stuck fast in a great stone."),
            ("只有真正的勇者才能拔出它。", "Only a true hero can pull it free.")),
    "智慧老者": (("一位老者坐在路边，似乎有话要说。", "An old man by the road seems to have something to say."),
             ("老者愿意传授你他的智慧。", "The old man offers to share his wisdom.")),
    "云游商人": (("云游商人摆出了稀有的货物。", "A wandering merchant lays out rare goods."),
             ("商人说：好东西不等人。", "The merchant says: \"Good things don't wait.\"")),
    "恶魔竞技场": (("恶魔竞技场的大门向你敞开。", "The gates of the demon arena open for you."),
              ("恶魔们等着看你的表现。", "The demons wait to see what you can do.")),
    "河蚌": (("河边有一只巨大的河蚌。", "A giant clam lies by the river."),
           ("河蚌里似乎藏着珍珠。", "There may be a pearl inside.")),
    "绿洲": (("沙漠中出现了一片绿洲。", "An oasis appears in the desert."),
           ("清凉的泉水让你精神一振。", "The cool spring refreshes you.")),
    "冰屋": (("雪地里有一座温暖的冰屋。", "There is a warm igloo in the snow."),
           ("冰屋的主人邀请你进去坐坐。", "The igloo's owner invites you in.")),
    "树屋": (("高高的树上有一座树屋。", "A tree house sits high in the branches."),
           ("树屋里传来欢快的笑声。", "Happy laughter comes from the tree house.")),
    "史蒂夫": (("一位剑士被怪物围困，正在呼救。", "A swordsman surrounded by monsters calls for help."),
            ("救下他，他或许会成为你的伙伴。", "Save him and he may join you.")),
    "阿瑞斯": (("一位战士被囚禁在笼中。", "A warrior is locked in a cage."),
            ("打开笼子，战士愿意追随你。", "Open the cage and the warrior will follow you.")),
}

TASKS = {
    "登录游戏": ("登录游戏", "Log in"), "消耗体力": ("消耗XX点体力", "Spend XX energy"),
    "装备强化": ("强化装备XX次", "Upgrade equipment XX times"), "参加挑战之塔": ("挑战之塔挑战XX次", "Challenge the tower XX times"),
    "开启宝箱": ("开启宝箱XX次", "Open chests XX times"), "抽取装备": ("抽取装备XX次", "Draw equipment XX times"),
    "开启宠物蛋": ("开启宠物蛋XX次", "Open pet eggs XX times"), "宠物升级": ("升级宠物XX次", "Level up pets XX times"),
    "黑市": ("在黑市购买XX次", "Buy at the black market XX times"), "参与章节": ("参与章节XX次", "Play chapters XX times"),
    "升级天赋": ("升级天赋XX次", "Upgrade talents XX times"), "消耗钻石": ("消耗XX颗钻石", "Spend XX diamonds"),
}

CARNIVAL = {
    "消耗体力XX次": "Spend energy XX times", "参加挑战之塔XX次": "Challenge the tower XX times",
    "开启宝箱XX次": "Open chests XX times", "抽取装备XX次": "Draw equipment XX times",
    "开启宠物蛋XX次": "Open pet eggs XX times", "黑市XX次": "Shop at the black market XX times",
    "宠物升级XX次": "Level up pets XX times", "装备强化XX次": "Upgrade equipment XX times",
    "藏品升星XX次": "Star up album items XX times", "充值XX次": "Top up XX times", "挑战副本XX次": "Clear dungeons XX times",
}

GACHA_TASKS = {
    "参与章节XX次": "Play chapters XX times", "通过太阳神庙XX次": "Clear the Sun Temple XX times",
    "通过时空裂痕XX次": "Clear the Time Rift XX times", "通过火焰岛XX次": "Clear Fire Island XX times",
    "通过英雄圣殿XX次": "Clear the Hero Sanctum XX times",
}

TALENTS = {
    "自愈": ("Self-Healing", "每回合回复少量生命。", "Restores a little HP every round."),
    "荒野求生": ("Wilderness Survival", "生命低时受到的伤害降低。", "Take less damage while HP is low."),
    "变通": ("Adaptability", "技能刷新次数增加。", "More skill rerolls."),
    "幸运儿": ("Lucky One", "遇到吉事的概率提高。", "Good luck events come more often."),
    "第六感": ("Sixth Sense", "闪避率提高。", "Dodge rate rises."),
    "宝藏猎人": ("Treasure Hunter", "宝箱奖励提高。", "Chests give more."),
    "求知欲": ("Curiosity", "冒险中获得的经验提高。", "Gain more EXP in runs."),
    "淘金者": ("Gold Digger", "获得的金币提高。", "Earn more coins."),
    "强壮": ("Sturdy", "生命上限提高。", "Max HP rises."),
    "精力旺盛": ("Energetic", "体力上限提高。", "The energy cap rises."),
    "冒险家": ("Adventurer", "奇遇事件的奖励提高。", "Adventure events give more."),
}

GRADIENT = {"钥匙特惠": "Key Deals", "宠物好礼": "Pet Gifts", "冒险者": "Adventurers"}

# Systems whose name no other text gives (their icons show it).
SYSTEM_NAMES = {"新手礼包": "Starter Pack", "活动": "Events", "藏品宝箱": "Album Chests"}


def live():
    for r in table("GameSystem"):
        row(r["Des"], *SYSTEMS[r["ID"]])
    for r in table("AdventureEvent"):
        for k, text in zip(r["Des"], EVENTS[r["ID"]]):
            row(k, *text)
    for r in table("Task"):
        row(r["Des"], *TASKS[r["ID"]])
    for r in table("CarnivalTask"):
        row(r["KeyText"], r["KeyText"], CARNIVAL[r["KeyText"]])
    have = loc.english_table(OUT)
    for r in table("GachaEventTask"):
        if r["TaskKey"] in GACHA_TASKS:
            row(r["TaskKey"], r["TaskKey"], GACHA_TASKS[r["TaskKey"]])
        elif r["TaskKey"] not in CARNIVAL:
            assert r["TaskKey"] in have, f"no text for the gacha task {r['TaskKey']}"
    for r in table("TalentEffect"):
        en, zh_d, en_d = TALENTS[r["Name"]]
        row(r["Name"], r["Name"], en)
        row(r["Des"], zh_d, en_d)
    for r in table("GradientPanel"):
        row(r["Name"], r["Name"], GRADIENT[r["Name"]])
    for zh, en in SYSTEM_NAMES.items():
        row(zh, zh, en)


def figure_names():
    """The names the battle's placeholder figures show: the monsters (one may
    share its name with a text above) and the default hero."""
    keys = {r["Key"] for r in ROWS}
    for r in table("Monster"):
        if r["ID"] not in keys:
            row(r["ID"], r["ID"], MONSTER_EN[r["ID"]])
    row("旅行者", "旅行者", "Traveler")


def main(argv):
    global OUT
    args = gen_output.parse_args("gen_texts", __doc__, argv)
    OUT = gen_output.Output("gen_texts", args.check)
    for family in (attributes, tower, monsters, equipment, pets, travelers, artifacts, album, live):
        family()
    figure_names()
    loc.check_rows("gen_texts", ROWS)
    loc.put_rows(OUT, ROWS)
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
