#!/usr/bin/env python3
"""Writes the SkillID enumeration ids/skill_id.h and puts the skills' names
and descriptions into the localization table.

The skill catalogue assets/JsonData/SkillData.json is not written here: it
is the skill editors' file, edited in the game and committed as saved, and
the data check guards it. This script keeps the catalogue it was first made
from (every SkillID skill and every skill a table names: artifact skills and
ultimates, traveler skills, each with the lifecycles and affixes its effect
classes act in), from which the enumeration and the texts follow. The
output is the same on every run; run from anywhere and commit it. It reads
the affix table that gen_tables.py writes. --check writes nothing and lists
the files that differ (exit 1)."""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import gen_ids as ids  # noqa: E402
import gen_localization as loc  # noqa: E402
import gen_output  # noqa: E402

TABLES = "assets/JsonData"

SKILL_IDS = [
    "怒攻强化", "怒攻恢复", "怒攻护盾", "普攻强化", "普攻护盾", "反击强化", "汲取生命", "反击率强化", "开场反击", "炼毒",
    "开场怒气", "恢复强化", "濒危恢复", "回春决", "背水一战", "连招恢复", "硬皮", "闪避", "反击精通", "五毒攻击",
    "武神令牌", "武林秘籍", "濒危闪避", "怒气精通", "攻击翻倍", "怒气掌握", "功夫大师", "狂暴之力", "缩小打击", "濒危护盾",
    "普攻剑气", "怒攻剑气", "恢复剑气", "超级剑气", "越战越勇", "越战越硬", "超级恢复", "玻璃大炮", "坚不可摧", "鞭炮",
    "怒气连发", "浴火重生", "反击之魂", "连击", "重击", "双重连招", "连击精通", "暴击精通", "连击之魂", "三项之力",
    "怒攻闪电", "普攻闪电", "连招闪电", "回合闪电", "五雷轰顶", "天雷", "闪电精通", "闪电撕裂着", "风暴闪电", "双重闪电",
    "超级闪电", "怒气掌法", "毒气掌", "恢复掌法", "闪电掌法", "掌法", "掌法冷却", "掌法精通", "如来神掌", "掌法掌握",
    "掌法连发", "冰冷", "畏寒", "连招冰刺", "怒攻冰刺", "普攻冰刺", "冰霜之触", "极寒冰刺", "燃烧易伤", "火焰护体",
    "回合火焰波", "天火", "怒攻火焰波", "魔术烟火", "燃烧精通", "三重燃烧", "砰砰法师", "炽焰爆发", "反击光箭", "怒攻光箭",
    "开场光箭", "火焰光箭", "魔箭", "光箭护盾", "连击强化", "光箭精通", "回合光箭", "超级攻击", "大攻击", "攻击",
    "超级防御", "大防御", "防御", "超级生命", "大生命", "生命", "寒冰泡泡紫", "寒冰泡泡橙", "寒冰泡泡红", "霜风号角紫",
    "霜风号角橙", "霜风号角红", "生命符石紫", "生命符石橙", "生命符石红", "术法之戒紫", "术法之戒红", "红耀戒指紫", "红耀戒指橙", "红耀戒指红",
    "守护指环紫", "守护指环橙", "守护指环红", "银鳞胸甲紫", "银鳞胸甲橙", "银鳞胸甲红", "隐士斗篷紫", "隐士斗篷橙", "隐士斗篷红", "布质外衣紫",
    "布质外衣橙", "布质外衣红", "开天斧蓝", "普攻额外回复10怒气", "开天斧红", "怒气技伤害35", "双节棍红", "巨人锤红", "马桶弓红", "流浪长弓红",
    "红缨枪红", "指虎红", "勇士长刀紫", "勇士长刀红", "勇士铁剑红", "攻击时有35概率追加1道剑气", "击败目标恢复5生命", "时空怀表蓝", "时空怀表橙", "时空怀表红",
    "贪婪之眼蓝", "贪婪之眼橙", "贪婪之眼红", "光辉之证蓝", "光辉之证橙", "光辉之证红", "陨石之戒蓝", "陨石之戒橙", "陨石之戒红", "天火之戒蓝",
    "天火之戒橙", "天火之戒红", "审判之戒蓝", "审判之戒橙", "审判之戒红", "海洋之心蓝", "海洋之心红", "复活战袍蓝", "复活战袍橙", "复活战袍红",
    "无限战甲蓝", "无限战甲橙", "无限战甲红", "初始怒气加50", "普攻额外回复25怒气", "怒气技增伤50", "咸鱼剑红", "每回合释放1道闪电", "电蚊拍红", "每回合释放1道火焰波",
    "辣椒双节棍红", "每回合打出一道掌法", "天使弓橙", "天使弓红", "铁甲弓绿", "铁甲弓红", "河豚锤绿", "河豚锤橙", "河豚锤红", "星星拳套绿",
    "星星拳套橙", "星星拳套红", "暗影长枪绿", "暗影长枪橙", "暗影长枪红", "裂空剑绿", "裂空剑橙", "裂空剑红", "裁决之刃绿", "裁决之刃橙",
    "裁决之刃红", "全局攻击10", "闪电伤害25", "技能伤害25", "全局攻击15", "暴击伤害30", "反击伤害30", "全局生命10", "全局生命15", "全局生命25",
    "全局攻击25", "技能伤害35", "闪电伤害35", "冰刺伤害25", "电系伤害25", "燃烧伤害35", "火系伤害25", "飞刀伤害35", "开天斧怒气", "双节棍怒气",
    "巨人锤怒气", "马桶弓怒气", "流浪长弓怒气", "红缨枪怒气", "指虎怒气", "勇士长刀怒气", "勇士铁剑怒气", "树杈怒气", "咸鱼剑怒气", "电蚊拍怒气",
    "辣椒双节棍怒气", "天使弓怒气", "铁甲弓怒气", "河豚锤怒气", "星星拳套怒气", "暗影长枪怒气", "裂空剑怒气", "裁决之刃怒气", "连击伤害30", "浅蓝猫咪技能",
    "小鹦鹉技能", "熊猫达达技能", "粉红猫咪技能", "小黄鸭技能", "萝卜侠技能", "水晶蟹技能", "双刀螳螂技能", "白菜拳手技能", "小幽灵技能", "飞天豚技能",
    "水母宝宝技能", "小木乃伊技能", "寒冰雪宝技能", "火焰火宝技能", "泡泡蝾螈技能", "招财猫技能", "神话小宝技能", "极电飞鸟技能", "舞狮小猪技能", "菲尔技能",
    "艾拉技能", "神话小宝雕像技能0", "极电飞鸟雕像技能0", "舞狮小猪雕像技能0", "菲尔雕像技能0", "艾拉雕像技能0",
]

# SkillType values.
NORMAL, LEGEND, MYTH, ANGEL, DEVIL, CHALLENGE, EGG, LUCKY, MOUNT, ARTIFACT, WEAPON, PET, TRAVELER, AWAKENING = range(14)

# Lifecycle shorthands.
L = {
    "G": "获得技能时", "RS": "回合开始时", "CB": "连击时", "HC": "伤害达到指定次数时", "CT": "反击时", "DE": "死亡时",
    "HP": "血量首次小于指定百分百时", "BA": "普攻时", "BAC": "普攻暴击时", "RG": "释放怒气技时", "TK": "受击时", "DG": "闪避时",
    "LT": "触发闪电时", "LTC": "闪电达到指定次数时", "KN": "触发飞刀时", "IC": "触发冰刺时", "SW": "触发剑气时", "SP": "触发光枪时",
    "RE": "回合结束时", "KL": "击败敌人时", "BE": "战斗结束时", "EQ": "装备穿戴时", "DR": "结算伤害时", "AC": "属性改变时",
    "PR": "宠物回合时", "AA": "神器攻击时", "AW": "神器穿戴时", "BC": "反击前", "CS": "技能释放后",
}
DEFAULTS = {"StartRound": 1, "ContinuesRound": 30, "IntervalRound": 0, "TP": 100, "HitCount": 0, "HP": 50,
            "LightHitCount": 0}


def R(moment, *affixes, **numbers):
    """One lifecycle: a moment, its affixes, and the numbers that differ from the defaults."""
    for k in numbers:
        assert k in DEFAULTS, k
    return (L[moment], list(affixes), numbers)


# Generic skills: name -> (types, level-1 lifecycles, level-2 lifecycles or None, prerequisites).
LIGHTNING = ["怒攻闪电", "普攻闪电", "连招闪电", "回合闪电", "五雷轰顶", "超级闪电"]
PALM = ["掌法"]
ICE = ["连招冰刺", "怒攻冰刺", "普攻冰刺"]
FIRE = ["火焰护体", "回合火焰波", "天火", "怒攻火焰波"]
SPEAR = ["反击光箭", "怒攻光箭", "开场光箭", "回合光箭", "魔箭"]
SWORD = ["普攻剑气", "怒攻剑气"]
POISON = ["炼毒"]

GENERIC = {
    "怒攻强化": ([NORMAL], [R("G", "怒气技伤害10")], [R("G", "怒气技伤害50")], []),
    "怒攻恢复": ([NORMAL], [R("RG", "回复生命10")], [R("RG", "回复生命20")], []),
    "怒攻护盾": ([NORMAL], [R("RG", "获得护盾10")], [R("RG", "获得护盾15")], []),
    "普攻强化": ([NORMAL], [R("G", "普攻伤害10")], [R("G", "普攻伤害20")], []),
    "普攻护盾": ([NORMAL], [R("BA", "获得护盾5", TP=30)], [R("BA", "获得护盾15", TP=30)], []),
    "反击强化": ([NORMAL], [R("G", "反击伤害10")], [R("G", "反击伤害20")], []),
    "汲取生命": ([NORMAL], [R("BA", "汲取生命值10", TP=10)], [R("BA", "汲取生命值10", TP=20)], []),
    "反击率强化": ([NORMAL], [R("G", "反击率10")], [R("G", "反击率20")], []),
    "开场反击": ([LEGEND], [R("RS", "反击率100", ContinuesRound=2)], [R("RS", "反击率100", ContinuesRound=3)], []),
    "炼毒": ([NORMAL], [R("BA", "使敌人中毒", TP=30)], [R("BA", "使敌人中毒2层", TP=30)], []),
    "开场怒气": ([NORMAL], [R("RS", "怒气50")], [R("RS", "怒气50")], []),
    "恢复强化": ([NORMAL], [R("G", "生命恢复率5")], [R("G", "生命恢复率10")], []),
    "濒危恢复": ([LEGEND], [R("RS", "生命小于30每回合恢复10生命持续3回合")],
             [R("RS", "生命小于30每回合恢复15生命持续3回合")], []),
    "回春决": ([NORMAL], [R("RE", "回复生命10", TP=50)], [R("RE", "回复生命20", TP=50)], []),
    "背水一战": ([LEGEND], [R("HP", "增加伤害40", HP=30)], [R("HP", "攻击力20", HP=30)], []),
    "连招恢复": ([NORMAL], [R("HC", "回复生命10", HitCount=3)], [R("HC", "回复生命10", HitCount=2)], []),
    "硬皮": ([NORMAL], [R("G", "减伤10")], [R("G", "减伤30")], []),
    "闪避": ([NORMAL], [R("G", "闪避率5")], [R("G", "闪避率10")], []),
    "反击精通": ([LEGEND], [R("CT", "汲取生命率10")], [R("CT", "汲取生命率20")], []),
    "五毒攻击": ([LEGEND], [R("DR", "对于中毒状态的敌人伤害加30")], [R("DR", "对于中毒状态的敌人伤害加45")], POISON),
    "武神令牌": ([LEGEND], [R("G", "攻击力10", "防御10")], [R("G", "攻击力20", "防御20")], []),
    "武林秘籍": ([LEGEND], [R("G", "连击率10", "反击率10")], [R("G", "连击率20", "反击率20")], []),
    "濒危闪避": ([NORMAL], [R("HP", "闪避率20", HP=30)], [R("HP", "闪避率30", HP=30)], []),
    "怒气精通": ([LEGEND], [R("G", "怒气技伤害50")], [R("G", "怒气技伤害100")], []),
    "攻击翻倍": ([MYTH], [R("RS", "攻击翻倍", ContinuesRound=2)], [R("RS", "攻击翻倍", ContinuesRound=3)], []),
    "怒气掌握": ([NORMAL], [R("BA", "回复10怒气")], [R("BA", "回复25怒气")], []),
    "功夫大师": ([LEGEND], [R("G", "连击率10", "暴击率10")], [R("G", "连击率20", "暴击率20")], []),
    "狂暴之力": ([DEVIL], [R("G", "攻击力30", "生命上限减10")], [R("G", "攻击力50", "生命上限减20")], []),
    "缩小打击": ([LEGEND], [R("BA", "使敌人缩小", TP=20)], [R("BA", "使敌人缩小", TP=40)], []),
    "濒危护盾": ([NORMAL], [R("HP", "获得护盾30", HP=50)], [R("HP", "获得护盾45", HP=50)], []),
    "普攻剑气": ([NORMAL], [R("BA", "触发1道剑气", TP=20)], [R("BA", "触发1道剑气", TP=40)], []),
    "怒攻剑气": ([NORMAL], [R("RG", "触发1道剑气")], [R("RG", "触发1道剑气", "触发1道剑气")], []),
    "恢复剑气": ([LEGEND], [R("SW", "回复生命20", TP=30)], [R("SW", "回复生命35", TP=30)], SWORD),
    "超级剑气": ([MYTH], [R("BA", "触发1道剑气", TP=50)], [R("BA", "触发1道剑气", TP=80)], SWORD),
    "越战越勇": ([LEGEND], [R("RS", "攻击力20")], [R("RS", "攻击力20"), R("G", "攻击力10")], []),
    "越战越硬": ([LEGEND], [R("RS", "防御20")], [R("RS", "防御20"), R("G", "防御10")], []),
    "超级恢复": ([LEGEND], [R("G", "回复生命100")], [R("G", "生命恢复率10")], []),
    "玻璃大炮": ([DEVIL], [R("G", "攻击力40", "生命上限减20")], [R("G", "攻击力50", "生命上限减10")], []),
    "坚不可摧": ([LEGEND], [R("G", "防御30", "减伤10")], [R("G", "防御50", "减伤30")], []),
    "鞭炮": ([NORMAL], [R("RS", "发射一枚鞭炮")], [R("RS", "发射一枚鞭炮", StartRound=2)], []),
    "怒气连发": ([MYTH], [R("RG", "怒气技释放2次")], None, []),
    "浴火重生": ([MYTH], [R("G", "复活")], None, []),
    "反击之魂": ([LEGEND], [R("G", "反击率20", "反击伤害25")], [R("CT", "生命小于50时回复生命")], []),
    "连击": ([NORMAL], [R("G", "连击率10")], [R("G", "连击率20")], []),
    "重击": ([NORMAL], [R("G", "暴击率10"), R("BAC", "暴击伤害10")], [R("G", "暴击率20"), R("BAC", "暴击伤害20")], []),
    "双重连招": ([MYTH], [R("G", "连击次数加1")], None, []),
    "连击精通": ([LEGEND], [R("CB", "攻击力10")], [R("CB", "攻击力20")], []),
    "暴击精通": ([LEGEND], [R("BAC", "暴击伤害10")], [R("BAC", "暴击伤害20")], []),
    "连击之魂": ([LEGEND], [R("G", "连击伤害15")], [R("G", "连击伤害25")], []),
    "三项之力": ([MYTH], [R("G", "暴击率10", "连击率10", "反击率10")], [R("G", "暴击率20", "连击率20", "反击率20")], []),
    "怒攻闪电": ([NORMAL], [R("RG", "释放2道闪电")], [R("RG", "释放3道闪电")], []),
    "普攻闪电": ([NORMAL], [R("BA", "释放2道闪电", TP=20)], [R("BA", "释放2道闪电", TP=40)], []),
    "连招闪电": ([NORMAL], [R("HC", "释放2道闪电", HitCount=3)], [R("HC", "释放2道闪电", HitCount=2)], []),
    "回合闪电": ([NORMAL], [R("RS", "释放1道闪电")], [R("RS", "释放2道闪电")], []),
    "五雷轰顶": ([MYTH], [R("RS", "释放5道闪电", ContinuesRound=0)], [R("RS", "释放5道闪电", ContinuesRound=2)], []),
    "天雷": ([LEGEND], [R("LT", "产生雷暴", TP=10)], [R("LT", "产生雷暴", TP=20)], LIGHTNING),
    "闪电精通": ([LEGEND], [R("G", "闪电伤害30")], [R("G", "闪电伤害60")], LIGHTNING),
    "闪电撕裂着": ([LEGEND], [R("LTC", "怒气值减50", LightHitCount=3)], [R("LTC", "怒气值减50", LightHitCount=2)],
              LIGHTNING),
    "风暴闪电": ([MYTH], [R("G", "雷暴伤害50")], None, ["天雷"]),
    "双重闪电": ([LEGEND], [R("G", "闪电伤害30")], [R("G", "闪电伤害30")], LIGHTNING),
    "超级闪电": ([MYTH], [R("RS", "释放3道闪电")], [R("RG", "释放3道闪电")], []),
    "怒气掌法": ([NORMAL], [R("KN", "回复15怒气", TP=30)], [R("KN", "回复15怒气", TP=60)], PALM),
    "毒气掌": ([NORMAL], [R("KN", "使敌人中毒", TP=30)], [R("KN", "使敌人中毒", TP=60)], PALM),
    "恢复掌法": ([NORMAL], [R("KN", "回复生命10", TP=30)], [R("KN", "回复生命10", TP=50)], PALM),
    "闪电掌法": ([LEGEND], [R("KN", "释放1道闪电", TP=20)], [R("KN", "释放1道闪电", TP=40)], PALM),
    "掌法": ([NORMAL], [R("RS", "射出1只飞刀")], [R("RS", "射出2只飞刀")], []),
    "掌法冷却": ([LEGEND], [R("G", "飞刀伤害20")], None, PALM),
    "掌法精通": ([LEGEND], [R("G", "飞刀伤害30")], [R("G", "飞刀伤害60")], PALM),
    "如来神掌": ([MYTH], [R("G", "飞刀伤害150")], None, PALM),
    "掌法掌握": ([LEGEND], [R("KN", "飞刀伤害逐渐递增")], [R("G", "飞刀伤害20")], PALM),
    "掌法连发": ([MYTH], [R("G", "飞刀伤害20")], None, PALM),
    "冰冷": ([NORMAL], [R("IC", "攻击减10")], [R("IC", "攻击减20")], ICE),
    "畏寒": ([LEGEND], [R("DR", "对于冰霜状态的敌人伤害加10")], [R("DR", "对于冰霜状态的敌人伤害加20")], ICE),
    "连招冰刺": ([NORMAL], [R("HC", "触发1道冰刺", HitCount=3)], [R("HC", "触发1道冰刺", HitCount=2)], []),
    "怒攻冰刺": ([NORMAL], [R("RG", "触发1道冰刺")], [R("RG", "触发1道冰刺", "触发1道冰刺")], []),
    "普攻冰刺": ([NORMAL], [R("BA", "触发1道冰刺", TP=20)], [R("BA", "触发1道冰刺", TP=40)], []),
    "冰霜之触": ([LEGEND], [R("G", "冰刺触发冰冻")], None, ICE),
    "极寒冰刺": ([MYTH], [R("IC", "冰刺秒杀小怪", TP=5)], [R("IC", "冰刺秒杀小怪", TP=10)], ICE),
    "燃烧易伤": ([LEGEND], [R("DR", "对于燃烧状态的敌人伤害加10")], [R("DR", "对于燃烧状态的敌人伤害加20")], FIRE),
    "火焰护体": ([NORMAL], [R("TK", "触发1道火焰波", TP=20)], [R("TK", "触发1道火焰波", TP=40)], []),
    "回合火焰波": ([NORMAL], [R("RS", "触发1道火焰波")], [R("RS", "触发2道火焰波")], []),
    "天火": ([MYTH], [R("RS", "触发3道火焰波")], [R("RS", "触发5道火焰波")], []),
    "怒攻火焰波": ([NORMAL], [R("RG", "触发2道火焰波")], [R("RG", "触发3道火焰波")], []),
    "魔术烟火": ([LEGEND], [R("RS", "发射一枚鞭炮", StartRound=3)], [R("RS", "触发1道火焰波")], []),
    "燃烧精通": ([LEGEND], [R("G", "燃烧伤害30")], [R("G", "燃烧伤害60")], FIRE),
    "三重燃烧": ([LEGEND], [R("G", "触发3层燃烧")], [R("G", "触发4层燃烧")], FIRE),
    "砰砰法师": ([LEGEND], [R("G", "火焰波触发燃烧")], [R("G", "燃烧层数无上限")], FIRE),
    "炽焰爆发": ([MYTH], [R("G", "燃烧伤害200", "燃烧持续回合数减2")], None, FIRE),
    "反击光箭": ([NORMAL], [R("CT", "召唤1把光枪", TP=30)], [R("CT", "召唤2把光枪", TP=30)], []),
    "怒攻光箭": ([NORMAL], [R("RG", "召唤2把光枪")], [R("RG", "召唤3把光枪")], []),
    "开场光箭": ([LEGEND], [R("RS", "召唤3把光枪")], [R("RS", "召唤5把光枪")], []),
    "火焰光箭": ([LEGEND], [R("SP", "触发1道火焰波", TP=30)], [R("SP", "触发1道火焰波", TP=60)], SPEAR),
    "魔箭": ([NORMAL], [R("CT", "召唤2把光枪", TP=50)], [R("RG", "召唤3把光枪")], []),
    "光箭护盾": ([NORMAL], [R("SP", "获得护盾10", TP=30)], [R("SP", "获得护盾10", TP=60)], SPEAR),
    "连击强化": ([NORMAL], [R("G", "连击率10", "连击伤害15")], [R("G", "连击率20", "连击伤害25")], []),
    "光箭精通": ([LEGEND], [R("G", "光枪伤害30")], [R("G", "光枪伤害60")], SPEAR),
    "回合光箭": ([NORMAL], [R("RS", "召唤1把光枪")], [R("RS", "召唤1把光枪", "召唤1把光枪")], []),
    "超级攻击": ([MYTH, ANGEL], [R("G", "攻击力30")], None, []),
    "大攻击": ([LEGEND, ANGEL], [R("G", "攻击力20")], None, []),
    "攻击": ([NORMAL, ANGEL], [R("G", "攻击力10")], None, []),
    "超级防御": ([MYTH, ANGEL], [R("G", "防御30")], None, []),
    "大防御": ([LEGEND, ANGEL], [R("G", "防御20")], None, []),
    "防御": ([NORMAL, ANGEL], [R("G", "防御10")], None, []),
    "超级生命": ([MYTH, ANGEL], [R("G", "生命30")], None, []),
    "大生命": ([LEGEND, ANGEL], [R("G", "生命20")], None, []),
    "生命": ([NORMAL, ANGEL], [R("G", "生命10")], None, []),
}

# Skills of the kinds that no SkillID names: more devil bargains, the
# challenge skills the dungeon stages list, and the egg, lucky and mount
# boons. Each also belongs to an offered kind so that a run can draw it.
EXTRA = {
    "恶魔之力": ([DEVIL], [R("G", "技能伤害40", "普攻伤害减20")], [R("G", "技能伤害40", "普攻伤害减10")], []),
    "血之契约": ([DEVIL], [R("G", "普攻伤害40", "技能伤害减30")], [R("G", "普攻伤害40", "技能伤害减10")], []),
    "怒火契约": ([DEVIL], [R("RS", "怒气100"), R("RG", "怒气技伤害减30")], [R("RS", "怒气100")], []),
    "舍身反击": ([DEVIL], [R("G", "反击伤害100"), R("HP", "增加受到伤害30")], [R("G", "反击伤害100", "伤害减30")], []),
    "技能抗性": ([CHALLENGE, LEGEND], [R("G", "全局技能伤害减免15")], [R("G", "全局技能伤害减免15"), R("RG", "怒气技伤害减25")], []),
    "元素抗性": ([CHALLENGE, LEGEND], [R("G", "剑气飞刀火电系伤害减30")], None, []),
    # Handicaps of the challenges, not offered to the hero among the normal skills.
    "耐火之躯": ([CHALLENGE], [R("G", "燃烧伤害减25")], None, []),
    "钢铁之躯": ([CHALLENGE], [R("G", "普攻伤害减30")], [R("G", "普攻伤害减30", "伤害减10")], []),
    "蛋壳护盾": ([EGG, NORMAL], [R("G", "护盾量30")], [R("G", "护盾量30", "伤害减5")], []),
    "蛋黄滋补": ([EGG, LEGEND], [R("G", "生命50")], None, []),
    "幸运一击": ([LUCKY, NORMAL], [R("G", "技能伤害10")], [R("G", "技能伤害25")], []),
    "好运连连": ([LUCKY, LEGEND], [R("G", "暴击率10", "闪避率5")], [R("G", "暴击率20", "闪避率10")], []),
    "战马冲锋": ([MOUNT, MYTH], [R("G", "怒气技伤害20")], [R("G", "怒气技伤害35")], []),
    "铁骑守护": ([MOUNT, LEGEND], [R("G", "防御20")], [R("G", "防御30")], []),
}

# Gear, pet, artifact and traveler affixes: the moments their classes hook.
# Account passives and markers sit in the wear moment, which nothing fires.
AFFIX_MOMENTS = {
    # round start
    **{a: ["RS"] for a in ["天火之戒蓝", "守护指环紫", "审判之戒蓝", "陨石之戒蓝", "红耀戒指紫", "术法之戒紫", "海洋之心蓝", "每回合打出一道掌法",
                           "每回合释放1道火焰波", "每回合释放1道闪电", "裁决之刃橙", "无限战甲蓝"]},
    "布质外衣紫": ["RE"],
    "审判之戒红": ["G", "AC"], "陨石之戒红": ["G", "AC"],
    "无限战甲红": ["HP"], "隐士斗篷紫": ["HP"],
    "复活战袍蓝": ["G", "DE"],
    **{a: ["BA"] for a in ["光辉之证蓝", "寒冰泡泡紫", "暗影长枪绿", "生命符石紫", "回复10怒气", "裁决之刃红"]},
    "贪婪之眼蓝": ["BA", "DR"],
    **{a: ["BAC"] for a in ["勇士长刀紫", "流浪长弓红", "铁甲弓绿", "马桶弓红"]},
    **{a: ["CB"] for a in ["勇士铁剑红", "裂空剑绿"]},
    **{a: ["CT"] for a in ["指虎红", "星星拳套绿", "河豚锤绿", "红缨枪红"]},
    **{a: ["RG"] for a in ["双节棍红", "巨人锤红", "开天斧红", "开天斧蓝"]},
    "铁甲弓红": ["KN"],
    **{a: ["TK"] for a in ["河豚锤橙", "银鳞胸甲紫"]},
    # The gauntlets soften a hit in its settling, before the HP bar takes it.
    **{a: ["DR"] for a in ["星星拳套红", "时空怀表蓝", "霜风号角紫", "辣椒双节棍红"]},
    # artifacts
    "破魔刀技能": ["AW"], "破晓之剑技能": ["SW"], "破晓之剑奥义3": ["CB"], "破晓之剑奥义5": ["RS"],
    "巨神之握技能": ["KN"], "雷霆裁决技能": ["LT"], "雷霆裁决奥义3": ["LT"],
    **{a: ["AA"] for a in ["破魔刀奥义1", "破晓之剑奥义1", "巨神之握奥义1", "雷霆裁决奥义1"]},
    # travelers
    "快攻猛击": ["BA"], "闪避之力": ["DG"], "防御姿态": ["G"], "战意不灭": ["BA", "RG"], "斗战不息": ["G"],
    **{a: ["BA"] for a in ["身强体壮1", "身强体壮2", "身强体壮3", "破绽一击1", "破绽一击2", "战意不息1", "战意不息2", "战意不息3"]},
    **{a: ["G"] for a in ["充分学习1", "充分学习2", "怒火积蓄1", "怒火积蓄2", "气势凝聚1", "气势凝聚2", "黑甲增幅1", "黑甲增幅2"]},
    **{a: ["BE"] for a in ["坚毅不倒1", "坚毅不倒2"]},
    **{a: ["RG"] for a in ["怒气攻击1", "怒气攻击2", "怒气攻击3"]},
    **{a: ["CB", "CT", "BAC"] for a in ["强攻之力1", "强攻之力2"]},
    "战神庇佑1": ["BA", "RG"], "战神庇佑2": ["BA", "RG", "RS"], "战神庇佑3": ["BA", "RG", "RS"],
    **{a: ["RE"] for a in ["斯巴达战吼1", "斯巴达战吼2"]},
    **{a: ["CS"] for a in ["铁血觉醒1", "铁血觉醒2"]},
    **{a: ["BC"] for a in ["原力斩1", "原力斩2"]},
    "原力斩3": ["BC", "CT"],
    "原力裁决1": ["BA", "CT", "RG", "CS", "RE"], "原力裁决2": ["BA", "CT", "RG", "CS", "RE"],
}

# Gear skills whose affix has another name (and its numbers).
GEAR_SPECIAL = {
    "普攻额外回复10怒气": [R("BA", "回复10怒气")],
    "普攻额外回复25怒气": [R("BA", "回复25怒气")],
    "攻击时有35概率追加1道剑气": [R("BA", "触发1道剑气", TP=35)],
    "击败目标恢复5生命": [R("KL", "回复生命5")],
    "无限战甲红": [R("HP", "无限战甲红", HP=30)],
    "隐士斗篷紫": [R("HP", "隐士斗篷紫", HP=40)],
    "寒冰泡泡紫": [R("BA", "寒冰泡泡紫", TP=15)],
    "生命符石紫": [R("BA", "生命符石紫", TP=10)],
    "暗影长枪绿": [R("BA", "暗影长枪绿", TP=20)],
    "马桶弓红": [R("BAC", "马桶弓红", TP=50)],
    "开天斧红": [R("RG", "开天斧红", TP=30)],
    "开天斧蓝": [R("RG", "开天斧蓝", TP=50)],
}

# Artifact skills (named by the Artifact table) and the markers they carry.
ARTIFACTS = ["破魔刀", "破晓之剑", "巨神之握", "雷霆裁决"]
ARTIFACT_MARKS = {"破晓之剑技能": ["破晓之剑技能1"], "巨神之握技能": ["巨神之握技能1"], "雷霆裁决技能": ["雷霆裁决技能1"]}

# Traveler skills named by the Traveler table that are not SkillIDs.
TRAVELER_SKILLS = ["快攻猛击", "闪避之力", "防御姿态", "战意不灭", "斗战不息", "身强体壮1", "身强体壮2", "身强体壮3", "充分学习1",
                   "充分学习2", "坚毅不倒1", "坚毅不倒2", "怒气攻击1", "怒气攻击2", "怒气攻击3", "怒火积蓄1", "怒火积蓄2", "破绽一击1",
                   "破绽一击2", "战意不息1", "战意不息2", "战意不息3", "气势凝聚1", "气势凝聚2", "强攻之力1", "强攻之力2", "战神庇佑1",
                   "战神庇佑2", "战神庇佑3", "斯巴达战吼1", "斯巴达战吼2", "铁血觉醒1", "铁血觉醒2", "原力斩1", "原力斩2", "原力斩3",
                   "原力裁决1", "原力裁决2", "黑甲增幅1", "黑甲增幅2"]

# Skills offered only after the player has passed that many levels.
LEVEL_CONDITION = {"五雷轰顶": 1, "天火": 1, "如来神掌": 2, "炽焰爆发": 2, "极寒冰刺": 2, "双重连招": 1, "怒气连发": 1,
                   "风暴闪电": 2, "三项之力": 1}

# The frame of a skill: its kind's frame, ending in the quality digit that the
# skill cards read (1 normal, 2 legend, 3 myth).
TIER_OF_TYPE = {NORMAL: 1, LEGEND: 2, MYTH: 3, ARTIFACT: 3, WEAPON: 2, PET: 2, TRAVELER: 2}
FRAME_KIND = {NORMAL: "Normal", LEGEND: "Legend", MYTH: "Myth", ANGEL: "Angel", DEVIL: "Devil", CHALLENGE: "Challenge",
              EGG: "Egg", LUCKY: "Lucky", MOUNT: "Mount", ARTIFACT: "Artifact", WEAPON: "Weapon", PET: "Pet",
              TRAVELER: "Traveler"}
# The kind whose frame a skill shows: the first special kind it has, else its first kind
# (the angel's stat blessings are the plain stat skills and keep their frames).
FRAME_FIRST = [DEVIL, CHALLENGE, EGG, LUCKY, MOUNT]
# Devil bargains by strength.
DEVIL_TIER = {"狂暴之力": 2, "玻璃大炮": 3, "恶魔之力": 2, "血之契约": 2, "怒火契约": 3, "舍身反击": 3}
COLOUR_TIER = {"绿": 1, "蓝": 1, "紫": 2, "橙": 2, "红": 3}


def frame_of(name, types):
    kinds = types or [NORMAL]
    kind = next((k for k in FRAME_FIRST if k in kinds), kinds[0])
    plain = [TIER_OF_TYPE[t] for t in kinds if t in (NORMAL, LEGEND, MYTH)]
    if kind == DEVIL:
        tier = DEVIL_TIER[name]
    elif plain:
        tier = max(plain)
    elif kind == WEAPON and name[-1] in COLOUR_TIER:
        tier = COLOUR_TIER[name[-1]]
    else:
        tier = TIER_OF_TYPE.get(kind, 2)
    return f"SkillFrame_{FRAME_KIND[kind]}{tier}"


AFFIX_VALUE = {}


def affix_row(name):
    return {"ValueUp": AFFIX_VALUE[name]["ValueUp"], "SkillType": AFFIX_VALUE[name]["SkillType"], "ID": name}


def lifecycle(row):
    moment, affixes, numbers = row
    out = {"SkillAffixEffectDatas": [affix_row(a) for a in affixes]}
    for k, v in DEFAULTS.items():
        out[k] = numbers.get(k, v)
    out["ID"] = moment
    return out


def own_affix_rows(name, tp=None):
    moments = AFFIX_MOMENTS.get(name, ["EQ"])
    extra = {"TP": tp} if tp is not None else {}
    return [R(m, name, **extra) for m in moments]


# How much a skill helps a fresh hero through the first chapter on its own,
# 0 to 9, added to its tier's 10 x tier as its Power (the rating a player
# reads; the game's logic does not). Measured with the balance bench's skill
# probe: each skill given to the hero at the start of 20 seeded runs; the
# skills not listed did no better than none.
SKILL_RATING = {
    "开场反击": 9, "攻击翻倍": 9, "越战越勇": 8, "超级剑气": 8, "回春决": 7, "怒气掌握": 6, "回合闪电": 6, "回合光箭": 6, "蛋黄滋补": 6,
    "反击之魂": 6, "大生命": 5, "魔术烟火": 5, "超级闪电": 5, "鞭炮": 4, "开场怒气": 4, "武林秘籍": 4, "大攻击": 4, "缩小打击": 4, "三项之力": 4,
    "五雷轰顶": 4, "超级生命": 4, "超级攻击": 4, "回合火焰波": 3, "普攻剑气": 3, "火焰护体": 3, "炼毒": 3, "连击": 3, "普攻护盾": 3, "开场光箭": 3,
    "越战越硬": 3, "背水一战": 3, "功夫大师": 3, "浴火重生": 3, "炽焰爆发": 3, "普攻闪电": 2, "闪避": 2, "反击率强化": 2, "怒攻剑气": 2,
    "濒危闪避": 2, "幸运一击": 2, "武神令牌": 2, "燃烧精通": 2, "怒气连发": 2, "天火": 2, "硬皮": 1, "连击强化": 1, "掌法": 1, "濒危护盾": 1,
    "普攻冰刺": 1, "重击": 1, "反击光箭": 1, "汲取生命": 1, "攻击": 1, "生命": 1, "掌法冷却": 1, "冰霜之触": 1, "大防御": 1, "好运连连": 1,
    "坚不可摧": 1, "砰砰法师": 1, "掌法精通": 1, "双重闪电": 1, "光箭精通": 1, "天雷": 1, "怒气精通": 1, "风暴闪电": 1, "掌法连发": 1, "如来神掌": 1,
    "双重连招": 1, "超级防御": 1,
}


def skill(name, types, lv1, lv2, belong=(), priority=1.0, condition=0, only=False):
    frame = frame_of(name, types)
    tier = int(frame[-1])
    return {
        "ID": name,
        "IconName": "Skill_" + name,
        "IconFrameName": frame,
        "CanLevelUp": lv2 is not None,
        "Level": 1,
        "Types": types,
        "BelongIDs": list(belong),
        "Priority": float(priority),
        "KDB": float(tier),
        "LevelCondition": condition,
        "Power": float(10 * tier + SKILL_RATING.get(name, 0)),
        "IsOnly": only,
        "Lv1Stats": {"SkillLifecycleDatas": [lifecycle(r) for r in lv1]},
        "Lv2Stats": {"SkillLifecycleDatas": [lifecycle(r) for r in (lv2 or [])]},
        "HasGet": False,
        "DesBySelf": "",
    }


def catalogue():
    skills = []
    for i, name in enumerate(SKILL_IDS, 1):
        if name in GENERIC:
            types, lv1, lv2, belong = GENERIC[name]
            condition = LEVEL_CONDITION.get(name, 0)
            only = lv2 is None and name not in ("攻击", "防御", "生命", "大攻击", "大防御", "大生命", "超级攻击", "超级防御", "超级生命")
            skills.append(skill(name, types, lv1, lv2, belong, priority=1.0, condition=condition, only=only))
        elif name.endswith("怒气") and i >= 219:
            skills.append(skill(name, [WEAPON], [R("RG", name)], None, priority=5.0, only=True))
        elif name.endswith("技能") or "雕像技能" in name:
            skills.append(skill(name, [PET], [R("PR", name, IntervalRound=2)], None, priority=3.0, only=True))
        else:
            rows = GEAR_SPECIAL.get(name) or own_affix_rows(name)
            skills.append(skill(name, [WEAPON], rows, None, priority=4.0, only=True))
    for a in ARTIFACTS:
        base = a + "技能"
        rows = own_affix_rows(base)
        for m in ARTIFACT_MARKS.get(base, []):
            rows[0][1].append(m)
        skills.append(skill(base, [ARTIFACT], rows, None, priority=6.0, only=True))
        for k in range(1, 6):
            ult = f"{a}奥义{k}"
            moments = AFFIX_MOMENTS.get(ult, ["AA"])
            skills.append(skill(ult, [ARTIFACT, AWAKENING], [R(m, ult) for m in moments], None, priority=6.0, only=True))
    for t in TRAVELER_SKILLS:
        skills.append(skill(t, [TRAVELER], own_affix_rows(t), None, priority=7.0, only=True))
    for name, (types, lv1, lv2, belong) in EXTRA.items():
        skills.append(skill(name, types, lv1, lv2, belong, only=lv2 is None))
    return skills


def check(skills, dungeons):
    affixes = set(ids.SKILL_AFFIX_EFFECT)
    seen = set()
    for s in skills:
        assert s["ID"] not in seen, s["ID"]
        seen.add(s["ID"])
        for stats in ("Lv1Stats", "Lv2Stats"):
            for lc in s[stats]["SkillLifecycleDatas"]:
                assert lc["ID"] in ids.SKILL_LIFECYCLE, (s["ID"], lc["ID"])
                for a in lc["SkillAffixEffectDatas"]:
                    assert a["ID"] in affixes, (s["ID"], a["ID"])
        for b in s["BelongIDs"]:
            assert b in SKILL_IDS, (s["ID"], b)
    assert set(SKILL_IDS) <= seen
    carried = {a["ID"] for s in skills for st in ("Lv1Stats", "Lv2Stats") for lc in s[st]["SkillLifecycleDatas"]
               for a in lc["SkillAffixEffectDatas"]}
    assert affixes <= carried, f"affixes on no skill: {sorted(affixes - carried)}"
    for kind in range(AWAKENING + 1):
        assert any(kind in s["Types"] for s in skills), f"no skill of the kind {kind}"
    for s in skills:
        assert s["IconFrameName"][-1] in "123", s["ID"]
    for d in dungeons:  # the stage monsters' challenge skills
        for n in d["Skills"]:
            assert n in seen, (d["ID"], n)
    for name in GEAR_SPECIAL:
        assert name in SKILL_IDS, name


def write_header(out):
    lines = ["#pragma once", gen_output.generated_mark("gen_skill_data.py", "its list"),
             "// The skills the code refers to by number.", '#include "ids/id_enum.h"', "", "namespace Ostrel {", "",
             "#define OSTREL_SKILL_IDS(X) \\"]
    for n in SKILL_IDS:
        lines.append(f'  X({n}, "{n}") \\')
    lines += ["", "OSTREL_DEFINE_ID(SkillID, OSTREL_SKILL_IDS)", "", "}  // namespace Ostrel"]
    out.write("ids/skill_id.h", "\n".join(lines) + "\n")


# English texts of the localization rows: skill names, and descriptions made
# from each level's moments and affixes.
GENERIC_EN = {
    "怒攻强化": "Rage Boost", "怒攻恢复": "Rage Recovery", "怒攻护盾": "Rage Shield", "普攻强化": "Strike Boost",
    "普攻护盾": "Strike Shield", "反击强化": "Counter Boost", "汲取生命": "Life Drain", "反击率强化": "Counter Rate Boost",
    "开场反击": "Opening Counter", "炼毒": "Poison Craft", "开场怒气": "Opening Rage", "恢复强化": "Recovery Boost",
    "濒危恢复": "Last-Stand Recovery", "回春决": "Rejuvenation", "背水一战": "Back to the Wall", "连招恢复": "Combo Recovery",
    "硬皮": "Tough Skin", "闪避": "Dodge", "反击精通": "Counter Mastery", "五毒攻击": "Five-Venom Strike",
    "武神令牌": "War God Token", "武林秘籍": "Martial Manual", "濒危闪避": "Last-Stand Dodge", "怒气精通": "Rage Mastery",
    "攻击翻倍": "Double Attack", "怒气掌握": "Rage Control", "功夫大师": "Kung Fu Master", "狂暴之力": "Berserk Power",
    "缩小打击": "Shrinking Blow", "濒危护盾": "Last-Stand Shield", "普攻剑气": "Strike Sword Wave",
    "怒攻剑气": "Rage Sword Wave", "恢复剑气": "Healing Sword Wave", "超级剑气": "Super Sword Wave",
    "越战越勇": "Braver in Battle", "越战越硬": "Tougher in Battle", "超级恢复": "Super Recovery", "玻璃大炮": "Glass Cannon",
    "坚不可摧": "Indestructible", "鞭炮": "Firecracker", "怒气连发": "Rage Barrage", "浴火重生": "Rebirth from Fire",
    "反击之魂": "Soul of Counter", "连击": "Combo", "重击": "Heavy Blow", "双重连招": "Double Combo",
    "连击精通": "Combo Mastery", "暴击精通": "Crit Mastery", "连击之魂": "Soul of Combo", "三项之力": "Triple Power",
    "怒攻闪电": "Rage Lightning", "普攻闪电": "Strike Lightning", "连招闪电": "Combo Lightning",
    "回合闪电": "Round Lightning", "五雷轰顶": "Five Thunders", "天雷": "Heavenly Thunder", "闪电精通": "Lightning Mastery",
    "闪电撕裂着": "Lightning Ripper", "风暴闪电": "Storm Lightning", "双重闪电": "Double Lightning",
    "超级闪电": "Super Lightning", "怒气掌法": "Rage Palm", "毒气掌": "Poison Palm", "恢复掌法": "Healing Palm",
    "闪电掌法": "Lightning Palm", "掌法": "Palm Strike", "掌法冷却": "Palm Cooldown", "掌法精通": "Palm Mastery",
    "如来神掌": "Buddha Palm", "掌法掌握": "Palm Control", "掌法连发": "Palm Barrage", "冰冷": "Chill",
    "畏寒": "Fear of Cold", "连招冰刺": "Combo Ice Spike", "怒攻冰刺": "Rage Ice Spike", "普攻冰刺": "Strike Ice Spike",
    "冰霜之触": "Frost Touch", "极寒冰刺": "Deep-Freeze Spike", "燃烧易伤": "Burn Vulnerability",
    "火焰护体": "Flame Guard", "回合火焰波": "Round Fire Wave", "天火": "Heavenfire", "怒攻火焰波": "Rage Fire Wave",
    "魔术烟火": "Magic Fireworks", "燃烧精通": "Burn Mastery", "三重燃烧": "Triple Burn", "砰砰法师": "Boom Mage",
    "炽焰爆发": "Blaze Burst", "反击光箭": "Counter Light Arrow", "怒攻光箭": "Rage Light Arrow",
    "开场光箭": "Opening Light Arrow", "火焰光箭": "Fire Light Arrow", "魔箭": "Magic Arrow",
    "光箭护盾": "Light Arrow Shield", "连击强化": "Combo Boost", "光箭精通": "Light Arrow Mastery",
    "回合光箭": "Round Light Arrow", "超级攻击": "Super Attack", "大攻击": "Great Attack", "攻击": "Attack",
    "超级防御": "Super Defence", "大防御": "Great Defence", "防御": "Defence", "超级生命": "Super Life",
    "大生命": "Great Life", "生命": "Life",
    "恶魔之力": "Demon Power", "血之契约": "Blood Pact", "怒火契约": "Pact of Fury", "舍身反击": "Reckless Counter",
    "技能抗性": "Skill Resistance", "元素抗性": "Element Resistance", "耐火之躯": "Fireproof Body",
    "钢铁之躯": "Body of Steel", "蛋壳护盾": "Eggshell Shield", "蛋黄滋补": "Yolk Tonic", "幸运一击": "Lucky Strike", "好运连连": "Lucky Streak",
    "铁骑守护": "Iron Steed Guard",
    "战马冲锋": "Cavalry Charge",
}
ITEM_EN = {
    "寒冰泡泡": "Ice Bubble", "霜风号角": "Frostwind Horn", "生命符石": "Life Rune", "术法之戒": "Ring of Sorcery",
    "红耀戒指": "Crimson Ring", "守护指环": "Guardian Ring", "银鳞胸甲": "Silver-Scale Breastplate",
    "隐士斗篷": "Hermit's Cloak", "布质外衣": "Cloth Coat", "开天斧": "Sky-Splitting Axe", "辣椒双节棍": "Chili Nunchaku",
    "双节棍": "Nunchaku", "巨人锤": "Giant Hammer", "马桶弓": "Toilet Bow", "流浪长弓": "Wanderer's Longbow",
    "红缨枪": "Red-Tassel Spear", "指虎": "Knuckle Duster", "勇士长刀": "Warrior's Long Blade",
    "勇士铁剑": "Warrior's Iron Sword", "树杈": "Tree Branch", "时空怀表": "Space-Time Pocket Watch",
    "贪婪之眼": "Eye of Greed", "光辉之证": "Proof of Radiance", "陨石之戒": "Meteor Ring", "天火之戒": "Ring of Heavenfire",
    "审判之戒": "Ring of Judgement", "海洋之心": "Heart of the Ocean", "复活战袍": "Resurrection Robe",
    "无限战甲": "Infinite Armour", "咸鱼剑": "Salted-Fish Sword", "电蚊拍": "Electric Fly Swatter", "天使弓": "Angel Bow",
    "铁甲弓": "Iron-Armour Bow", "河豚锤": "Pufferfish Hammer", "星星拳套": "Star Gauntlets", "暗影长枪": "Shadow Lance",
    "裂空剑": "Sky-Rending Sword", "裁决之刃": "Blade of Judgement",
    "浅蓝猫咪": "Light-Blue Kitty", "小鹦鹉": "Little Parrot", "熊猫达达": "Panda Dada", "粉红猫咪": "Pink Kitty",
    "小黄鸭": "Little Yellow Duck", "萝卜侠": "Radish Hero", "水晶蟹": "Crystal Crab", "双刀螳螂": "Twin-Blade Mantis",
    "白菜拳手": "Cabbage Boxer", "小幽灵": "Little Ghost", "飞天豚": "Flying Pig", "水母宝宝": "Baby Jellyfish",
    "小木乃伊": "Little Mummy", "寒冰雪宝": "Frosty Snowball", "火焰火宝": "Blazing Flameling", "泡泡蝾螈": "Bubble Newt",
    "招财猫": "Lucky Cat", "神话小宝": "Mythic Tot", "极电飞鸟": "Thunderbird", "舞狮小猪": "Lion-Dance Piglet",
    "菲尔": "Phil", "艾拉": "Ella",
    "破魔刀": "Demon-Breaker Blade", "破晓之剑": "Dawn Sword", "巨神之握": "Titan's Grip", "雷霆裁决": "Thunder Judgement",
    "快攻猛击": "Quick Strike", "闪避之力": "Power of Dodging", "防御姿态": "Defence Stance", "战意不灭": "Undying Will",
    "斗战不息": "Endless Fighting", "身强体壮": "Strong Body", "充分学习": "Thorough Learning", "坚毅不倒": "Steadfast",
    "怒气攻击": "Rage Attack", "怒火积蓄": "Stored Fury", "破绽一击": "Weak-Point Strike", "战意不息": "Unceasing Will",
    "气势凝聚": "Gathered Momentum", "强攻之力": "Power of Assault", "战神庇佑": "War God's Blessing",
    "斯巴达战吼": "Spartan War Cry", "铁血觉醒": "Iron-Blood Awakening", "原力斩": "Force Slash",
    "原力裁决": "Force Judgement", "黑甲增幅": "Black Armour Boost",
}
COLOUR_EN = {"绿": "Green", "蓝": "Blue", "紫": "Purple", "橙": "Orange", "红": "Red"}
MOMENT_EN = {
    "获得技能时": "On gain", "回合开始时": "At round start", "连击时": "On combo", "伤害达到指定次数时": "At the hit count",
    "反击时": "On counter", "死亡时": "On death", "血量首次小于指定百分百时": "When HP first drops below the threshold",
    "普攻时": "On basic attack", "普攻暴击时": "On basic attack crit", "技能暴击时": "On skill crit",
    "释放怒气技时": "On rage skill", "受击时": "When hit", "闪避时": "On dodge", "触发闪电时": "On lightning",
    "闪电达到指定次数时": "At the lightning count", "触发飞刀时": "On flying knife", "触发冰刺时": "On ice spike",
    "触发火焰波时": "On fire wave", "触发剑气时": "On sword wave", "触发光枪时": "On light spear", "回合结束时": "At round end",
    "击败敌人时": "On defeating an enemy", "战斗结束时": "At battle end", "装备穿戴时": "While worn", "宠物携带时": "While carried",
    "结算伤害时": "When damage is settled", "属性改变时": "When an attribute changes", "宠物攻击时": "On pet attack",
    "宠物回合时": "In the pet phase", "神器攻击时": "On artifact attack", "神器穿戴时": "While in use", "反击前": "Before a counter",
    "技能释放后": "After a technique", "获得护盾时": "On gaining a shield",
}
# Affix terms, matched longest first; digits pass through.
TERM_EN = {
    "生命小于30每回合恢复": "below 30% HP heal ", "生命持续3回合": "% HP per round for 3 rounds",
    "对于中毒状态的敌人伤害加": "damage vs poisoned +", "对于冰霜状态的敌人伤害加": "damage vs frozen +",
    "对于燃烧状态的敌人伤害加": "damage vs burning +", "生命小于50时回复生命": "heal when below 50% HP",
    "全局技能伤害减免": "global skill damage reduction ", "剑气飞刀火电系伤害减": "sword, knife, fire and electric damage -",
    "暴击率": "crit rate +", "暴击伤害": "crit damage +", "反击率": "counter rate +", "反击伤害": "counter damage +",
    "防御": "DEF +", "飞刀伤害逐渐递增": "knife damage grows", "飞刀伤害": "knife damage +", "攻击力": "ATK +",
    "怒气技伤害减": "rage skill damage -", "怒气技伤害": "rage skill damage +", "怒气技增伤": "rage skill damage +",
    "怒气值减": "enemy rage -", "怒气技释放2次": "rage skill twice", "初始怒气加": "starting rage +",
    "回复生命": "heal HP ", "获得护盾": "shield ", "汲取生命率": "drain rate +", "汲取生命值": "drain life ",
    "技能伤害减": "skill damage -", "技能伤害": "skill damage +", "减伤": "damage reduction +", "攻击减": "enemy ATK -",
    "连击率": "combo rate +", "连击伤害": "combo damage +", "连击次数加1": "one more combo hit",
    "普攻伤害减": "basic attack damage -", "普攻伤害": "basic attack damage +", "闪避率": "dodge rate +",
    "闪电伤害": "lightning damage +", "伤害减": "damage -", "生命上限减": "max HP -", "生命恢复率": "recovery rate +",
    "增加受到伤害": "damage taken +", "增加伤害": "damage +", "燃烧伤害减": "burn damage -", "燃烧伤害": "burn damage +",
    "光枪伤害": "light spear damage +", "雷暴伤害": "thunderstorm damage +", "全局攻击": "global ATK +",
    "全局生命": "global HP +", "冰刺伤害": "ice spike damage +", "火系伤害": "fire damage +", "电系伤害": "electric damage +",
    "护盾量": "shield amount +", "攻击翻倍": "double attack", "怒气": "rage +", "复活": "revive",
    "释放": "cast ", "道闪电": " lightning bolts", "使敌人中毒2层": "2 poison stacks", "使敌人中毒": "poison the enemy",
    "产生雷暴": "thunderstorm", "射出": "throw ", "只飞刀": " flying knives", "冰刺触发冰冻": "ice spikes freeze",
    "冰刺秒杀小怪": "ice spikes slay small monsters", "触发": "trigger ", "道冰刺": " ice spikes",
    "燃烧持续回合数减2": "burn lasts 2 rounds less", "燃烧层数无上限": "no burn stack limit", "层燃烧": " burn stacks",
    "火焰波触发燃烧": "fire waves burn", "道火焰波": " fire waves", "道剑气": " sword waves", "召唤": "summon ",
    "把光枪": " light spears", "使敌人缩小": "shrink the enemy", "发射一枚鞭炮": "one firecracker",
    "每回合打出一道掌法": "a palm strike every round", "每回合释放1道火焰波": "a fire wave every round",
    "每回合释放1道闪电": "a lightning bolt every round", "回复": "recover ", "雕像技能": " statue skill ",
    "技能": " skill ", "奥义": " ultimate ", "生命": "max HP +",
    "击败目标恢复5生命": "heal 5% HP on each kill", "攻击时有35概率追加1道剑气": "35% chance of an extra sword wave",
    "普攻额外回复10怒气": "basic attacks recover 10 more rage", "普攻额外回复25怒气": "basic attacks recover 25 more rage",
    "回复10怒气": "recover 10 rage", "回复15怒气": "recover 15 rage", "回复25怒气": "recover 25 rage",
}
TERMS = sorted({**TERM_EN, **{k: v + " " for k, v in ITEM_EN.items()}}.items(), key=lambda kv: -len(kv[0]))


def to_english(text):
    if text in GENERIC_EN:
        return GENERIC_EN[text]
    if text[-1] in COLOUR_EN and text[:-1] in ITEM_EN:
        return f"{ITEM_EN[text[:-1]]} ({COLOUR_EN[text[-1]]})"
    if text.endswith("怒气") and text[:-2] in ITEM_EN:
        return ITEM_EN[text[:-2]] + " Rage Skill"
    out, i = "", 0
    while i < len(text):
        for zh, en in TERMS:
            if text.startswith(zh, i):
                out += en
                i += len(zh)
                break
        else:
            out += text[i]
            i += 1
    out = " ".join(out.split())
    # One of a counted thing is singular ("1 fire waves" -> "1 fire wave").
    out = re.sub(r"\b1 ((?:[a-z]+ )?)(wave|bolt|spike|spear|stack)s\b", r"1 \1\2", out)
    out = re.sub(r"\b1 flying knives\b", "1 flying knife", out)
    return out[0].upper() + out[1:]


def describe(stats):
    zh, en = [], []
    for lc in stats["SkillLifecycleDatas"]:
        names = [a["ID"] for a in lc["SkillAffixEffectDatas"]]
        zh.append(lc["ID"] + ": " + "、".join(names))
        en.append(MOMENT_EN[lc["ID"]] + ": " + ", ".join(to_english(n) for n in names))
    return "；".join(zh), "; ".join(en)


def localization_rows(skills):
    rows = []
    for s in skills:
        rows.append({"Key": s["ID"], "Chinese": s["ID"], "English": to_english(s["ID"])})
        lv1 = describe(s["Lv1Stats"])
        lv2 = describe(s["Lv2Stats"]) if s["CanLevelUp"] else lv1
        rows.append({"Key": s["ID"] + "Lv1描述", "Chinese": lv1[0], "English": lv1[1]})
        rows.append({"Key": s["ID"] + "Lv2描述", "Chinese": lv2[0], "English": lv2[1]})
    loc.check_rows("gen_skill_data", rows)
    return rows


# Attribute names that double as skill names: the attribute's row is kept.
SHARED_KEYS = {"防御", "生命"}


def main(argv):
    args = gen_output.parse_args("gen_skill_data", __doc__, argv)
    out = gen_output.Output("gen_skill_data", args.check)
    assert len(SKILL_IDS) == 266 and len(set(SKILL_IDS)) == 266
    for row in json.loads(out.read(f"{TABLES}/SkillAffixEffect.json")):
        AFFIX_VALUE[row["ID"]] = row
    skills = catalogue()
    check(skills, json.loads(out.read(f"{TABLES}/Dungeon.json")))
    write_header(out)
    loc.put_rows(out, localization_rows(skills), skip=SHARED_KEYS)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
