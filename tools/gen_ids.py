#!/usr/bin/env python3
"""Writes ids/*.h: every identifier enumeration of the configuration
tables as an X-macro list (C++ identifier, exact text). Run from anywhere;
the output is committed. gen_tables.py and gen_skill_data.py import the
lists. --check writes nothing and lists the headers that differ (exit 1)."""
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_output  # noqa: E402

REWARD = [
    "金币", "青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱", "钻石宝箱", "经验", "攻击力", "防御力", "生命值", "生命值恢复", "装备强化石",
    "装备图纸", "紫色武器通用合成材料", "紫色衣服通用合成材料", "紫色戒指通用合成材料", "紫色饰品通用合成材料", "橙色武器通用合成材料", "橙色衣服通用合成材料",
    "橙色戒指通用合成材料", "橙色饰品通用合成材料", "红色武器通用合成材料", "红色衣服通用合成材料", "红色戒指通用合成材料", "红色饰品通用合成材料", "宠物蛋",
    "宠物饼干", "宠物灵石", "不变石", "普通宝箱钥匙", "稀有宝箱钥匙", "高级宝箱钥匙", "天外陨铁", "钻石", "小幽灵", "极电飞鸟", "活跃度",
    "挑战之塔券", "稿子", "广告体力", "钻石体力", "神话小宝", "泡泡蝾螈", "寒冰雪宝", "招财猫", "舞狮小猪", "火焰火宝", "神器锤子", "坐骑马蹄",
    "破魔刀", "破晓之剑", "巨神之握", "七日嘉年华活跃度", "太阳神庙挑战券", "时空裂痕挑战券", "火焰岛挑战券", "破魔刀核心", "破晓之剑核心", "巨神之握核心",
    "幸运钻石袋", "s级随机装备箱", "随机传说宠物", "随机神话宠物", "自选神器核心", "神话宠物至宝箱", "不朽宠物至宝箱", "宝藏银币", "宝藏金币", "三倍速",
    "四倍速", "艾拉", "菲尔", "技能升级券", "冒险者流沙", "雷霆裁决", "雷霆裁决核心", "史蒂夫碎片", "阿瑞斯碎片", "大宗师碎片", "斯巴达碎片",
    "黑武士碎片", "黑武士", "英雄圣殿挑战券",
]

ATTRIBUTE = [
    "生命", "防御", "攻击力", "力量", "体质", "耐力", "生命值百分比", "攻击力百分比", "防御百分比", "全局生命值百分比", "全局攻击力百分比",
    "全局防御百分比", "暴击率", "武器暴击率", "普攻暴击率", "技能暴击率", "持续伤害暴击率", "忽视暴击率", "暴击伤害", "普攻暴击伤害", "技能暴击伤害",
    "暴击伤害减免", "飞刀暴击伤害", "连击率", "忽视连击率", "连击伤害", "连击伤害减免", "反击率", "忽视反击率", "反击伤害", "反击伤害减免", "增伤",
    "减伤", "普攻伤害", "普攻伤害减免", "怒气技伤害", "怒气技伤害减免", "全局伤害", "全局伤害减免", "技能伤害", "技能伤害减免", "持续伤害增伤",
    "持续伤害减免", "冰系伤害", "冰系伤害减免", "火系伤害", "火系伤害减免", "电系伤害", "电系伤害减免", "剑气伤害", "剑气伤害减免", "光枪伤害",
    "光枪伤害减免", "飞刀伤害", "飞刀伤害减免", "全局物理伤害", "宠物伤害", "宠物伤害减免", "史诗宠物伤害", "传说宠物伤害", "神话宠物伤害", "闪避率",
    "忽视闪避率", "汲取生命概率", "汲取生命效果", "免控率", "格挡", "对首领伤害", "速度", "压制", "护盾加成", "回复效果", "最终生命", "最终防御",
    "最终攻击力", "怒气值回复", "连击次数上限", "毒系伤害", "毒系伤害减免", "冰冻概率", "燃烧概率", "复活次数", "挂机时间", "基础金币掉落", "基础体力值",
    "基础体力恢复速度", "基础挂机资源收益", "基础事件金币获取额", "战斗金币获取额", "宝藏金币获取额", "老虎机金币获取额", "额外传说技能出现概率",
    "额外神话技能出现概率", "对灼烧目标额外伤害", "对冰冻目标额外伤害", "镐头恢复速度", "特权卡每日收益", "局内经验获取效率", "斗魂伤害", "护盾转化35攻击力",
]

BATTLE_BUFF = [
    "中毒", "灼烧", "冰冻", "变小", "连击精通", "越战越勇", "越战越硬", "怒气技伤害降低", "暴击精通", "反击恢复生命值", "攻击翻倍", "反击率100",
    "眩晕", "冻结", "飞刀伤害", "降低攻击", "铁甲弓", "裁决之刃", "审判之戒", "陨石之戒", "贪婪之眼", "勇士铁剑", "指虎", "流浪长弓", "巨人锤红",
    "布质外衣", "隐士斗篷", "红耀之戒", "银鳞胸甲", "勇士长刀", "复活战甲", "死亡闪电", "星星拳套", "浅蓝猫咪", "水晶蟹", "白菜拳手", "招财猫",
    "神话小宝", "舞狮小猪", "菲尔", "艾拉", "菲尔雕像技能0", "艾拉雕像技能0", "舞狮小猪技能0", "破魔刀", "破晓之剑", "雷霆裁决减伤", "雷霆裁决充能",
    "雷霆裁决易伤", "破绽一击", "斗战不息", "战意不息", "闪避之力", "强攻之力", "战意", "原力", "斯巴达战吼", "铁血觉醒", "原力裁决",
]

SKILL_LIFECYCLE = [
    "获得技能时", "回合开始时", "连击时", "伤害达到指定次数时", "反击时", "死亡时", "血量首次小于指定百分百时", "普攻时", "普攻暴击时", "技能暴击时",
    "释放怒气技时", "受击时", "闪避时", "触发闪电时", "闪电达到指定次数时", "触发飞刀时", "触发冰刺时", "触发火焰波时", "触发剑气时", "触发光枪时",
    "回合结束时", "击败敌人时", "战斗结束时", "装备穿戴时", "宠物携带时", "结算伤害时", "属性改变时", "宠物攻击时", "宠物回合时", "神器攻击时",
    "神器穿戴时", "反击前", "技能释放后", "获得护盾时",
]

# 1-157 generic, 158-247 equipment (our numbering), 248-267 weapon rage,
# 268-294 pets, 295-321 artifacts, 322-361 travelers.
SKILL_AFFIX_EFFECT = [
    "暴击率10", "暴击率20", "暴击伤害10", "暴击伤害20", "暴击伤害30", "反击率10", "反击率20", "反击率100", "反击伤害10", "反击伤害20",
    "反击伤害25", "反击伤害30", "防御10", "防御20", "防御30", "防御50", "飞刀伤害150", "飞刀伤害20", "飞刀伤害30", "飞刀伤害60",
    "飞刀伤害35", "攻击力10", "攻击力20", "攻击力30", "攻击力40", "攻击力50", "回复10怒气", "回复15怒气", "回复25怒气", "回复生命5",
    "回复生命10", "回复生命100", "回复生命20", "回复生命35", "获得护盾30", "获得护盾45", "获得护盾10", "获得护盾15", "汲取生命率10",
    "汲取生命率20", "汲取生命值10", "技能伤害10", "技能伤害25", "技能伤害35", "技能伤害40", "技能伤害减10", "技能伤害减30", "减伤10",
    "减伤30", "攻击减20", "连击率10", "连击率20", "怒气技伤害10", "怒气技伤害50", "怒气技伤害100", "怒气技伤害20", "怒气技伤害35",
    "怒气技伤害减25", "怒气技伤害减30", "怒气值减50", "普攻伤害10", "普攻伤害20", "普攻伤害40", "普攻伤害减10", "普攻伤害减20", "普攻伤害减30",
    "闪避率10", "闪避率20", "闪避率30", "闪电伤害30", "闪电伤害35", "闪电伤害25", "闪电伤害60", "伤害减5", "伤害减10", "伤害减30",
    "生命10", "生命20", "生命30", "生命50", "生命上限减10", "生命上限减20", "增加伤害40", "增加受到伤害30", "攻击减10", "燃烧伤害200",
    "燃烧伤害30", "燃烧伤害35", "燃烧伤害60", "燃烧伤害减25", "光枪伤害60", "光枪伤害30", "生命恢复率10", "雷暴伤害50", "连击伤害25",
    "连击伤害30", "生命小于30每回合恢复10生命持续3回合", "生命小于30每回合恢复15生命持续3回合", "对于中毒状态的敌人伤害加30", "对于中毒状态的敌人伤害加45",
    "生命小于50时回复生命", "对于冰霜状态的敌人伤害加10", "对于冰霜状态的敌人伤害加20", "对于燃烧状态的敌人伤害加10", "对于燃烧状态的敌人伤害加20", "全局攻击10",
    "全局攻击15", "全局攻击25", "全局生命10", "全局生命15", "全局生命25", "冰刺伤害25", "火系伤害25", "电系伤害25", "获得护盾5",
    "连击伤害15", "生命恢复率5", "闪避率5", "全局技能伤害减免15", "剑气飞刀火电系伤害减30", "反击伤害100", "护盾量30", "攻击翻倍", "怒气50",
    "怒气100", "释放2道闪电", "释放3道闪电", "复活", "怒气技释放2次", "使敌人中毒", "使敌人中毒2层", "连击次数加1", "产生雷暴", "释放5道闪电",
    "释放1道闪电", "飞刀伤害逐渐递增", "射出1只飞刀", "射出2只飞刀", "冰刺触发冰冻", "冰刺秒杀小怪", "触发1道冰刺", "燃烧持续回合数减2", "燃烧层数无上限",
    "触发3层燃烧", "触发4层燃烧", "火焰波触发燃烧", "触发1道火焰波", "触发2道火焰波", "触发3道火焰波", "触发5道火焰波", "触发1道剑气", "召唤1把光枪",
    "召唤2把光枪", "召唤3把光枪", "召唤5把光枪", "使敌人缩小", "发射一枚鞭炮", "寒冰泡泡紫", "寒冰泡泡橙", "寒冰泡泡红", "霜风号角紫", "霜风号角橙",
    "霜风号角红", "生命符石紫", "生命符石橙", "生命符石红", "术法之戒紫", "术法之戒红", "红耀戒指紫", "红耀戒指橙", "红耀戒指红", "守护指环紫",
    "守护指环橙", "守护指环红", "银鳞胸甲紫", "银鳞胸甲橙", "银鳞胸甲红", "隐士斗篷紫", "隐士斗篷橙", "隐士斗篷红", "布质外衣紫", "布质外衣橙",
    "布质外衣红", "开天斧蓝", "开天斧红", "双节棍红", "巨人锤红", "马桶弓红", "流浪长弓红", "红缨枪红", "指虎红", "勇士长刀紫", "勇士长刀红",
    "勇士铁剑红", "时空怀表蓝", "时空怀表橙", "时空怀表红", "贪婪之眼蓝", "贪婪之眼橙", "贪婪之眼红", "光辉之证蓝", "光辉之证橙", "光辉之证红",
    "陨石之戒蓝", "陨石之戒橙", "陨石之戒红", "天火之戒蓝", "天火之戒橙", "天火之戒红", "审判之戒蓝", "审判之戒橙", "审判之戒红", "海洋之心蓝",
    "海洋之心红", "复活战袍蓝", "复活战袍橙", "复活战袍红", "无限战甲蓝", "无限战甲橙", "无限战甲红", "咸鱼剑红", "电蚊拍红", "辣椒双节棍红", "天使弓橙",
    "天使弓红", "铁甲弓绿", "铁甲弓红", "河豚锤绿", "河豚锤橙", "河豚锤红", "星星拳套绿", "星星拳套橙", "星星拳套红", "暗影长枪绿", "暗影长枪橙",
    "暗影长枪红", "裂空剑绿", "裂空剑橙", "裂空剑红", "裁决之刃绿", "裁决之刃橙", "裁决之刃红", "怒气技增伤50", "初始怒气加50", "每回合打出一道掌法",
    "每回合释放1道火焰波", "每回合释放1道闪电", "开天斧怒气", "双节棍怒气", "巨人锤怒气", "马桶弓怒气", "流浪长弓怒气", "红缨枪怒气", "指虎怒气",
    "勇士长刀怒气", "勇士铁剑怒气", "树杈怒气", "咸鱼剑怒气", "电蚊拍怒气", "辣椒双节棍怒气", "天使弓怒气", "铁甲弓怒气", "河豚锤怒气", "星星拳套怒气",
    "暗影长枪怒气", "裂空剑怒气", "裁决之刃怒气", "浅蓝猫咪技能", "小鹦鹉技能", "熊猫达达技能", "粉红猫咪技能", "小黄鸭技能", "萝卜侠技能", "水晶蟹技能",
    "双刀螳螂技能", "白菜拳手技能", "小幽灵技能", "飞天豚技能", "水母宝宝技能", "小木乃伊技能", "寒冰雪宝技能", "火焰火宝技能", "泡泡蝾螈技能", "招财猫技能",
    "神话小宝技能", "极电飞鸟技能", "舞狮小猪技能", "菲尔技能", "艾拉技能", "神话小宝雕像技能0", "极电飞鸟雕像技能0", "舞狮小猪雕像技能0", "菲尔雕像技能0",
    "艾拉雕像技能0", "破魔刀技能", "破魔刀奥义1", "破魔刀奥义2", "破魔刀奥义3", "破魔刀奥义4", "破魔刀奥义5", "破晓之剑技能", "破晓之剑技能1",
    "破晓之剑奥义1", "破晓之剑奥义2", "破晓之剑奥义3", "破晓之剑奥义4", "破晓之剑奥义5", "巨神之握技能", "巨神之握技能1", "巨神之握奥义1",
    "巨神之握奥义2", "巨神之握奥义3", "巨神之握奥义4", "巨神之握奥义5", "雷霆裁决技能", "雷霆裁决技能1", "雷霆裁决奥义1", "雷霆裁决奥义2",
    "雷霆裁决奥义3", "雷霆裁决奥义4", "雷霆裁决奥义5", "快攻猛击", "闪避之力", "防御姿态", "战意不灭", "斗战不息", "身强体壮1", "身强体壮2",
    "身强体壮3", "充分学习1", "充分学习2", "坚毅不倒1", "坚毅不倒2", "怒气攻击1", "怒气攻击2", "怒气攻击3", "怒火积蓄1", "怒火积蓄2",
    "破绽一击1", "破绽一击2", "战意不息1", "战意不息2", "战意不息3", "气势凝聚1", "气势凝聚2", "强攻之力1", "强攻之力2", "战神庇佑1",
    "战神庇佑2", "战神庇佑3", "斯巴达战吼1", "斯巴达战吼2", "铁血觉醒1", "铁血觉醒2", "原力斩1", "原力斩2", "原力斩3", "原力裁决1",
    "原力裁决2", "黑甲增幅1", "黑甲增幅2",
]

EQUIPMENT_RAGE_SKILL = [
    "开天斧怒气", "双节棍怒气", "巨人锤怒气", "马桶弓怒气", "流浪长弓怒气", "红缨枪怒气", "指虎怒气", "勇士长刀怒气", "勇士铁剑怒气", "树杈怒气",
    "咸鱼剑怒气", "电蚊拍怒气", "辣椒双节棍怒气", "天使弓怒气", "铁甲弓怒气", "河豚锤怒气", "星星拳套怒气", "暗影长枪怒气", "裂空剑怒气", "裁决之刃怒气",
]

EQUIPMENT = [
    "寒冰泡泡", "霜风号角", "生命符石", "术法之戒", "红耀戒指", "守护指环", "银鳞胸甲", "隐士斗篷", "布质外衣", "开天斧", "双节棍", "巨人锤",
    "马桶弓", "流浪长弓", "红缨枪", "指虎", "勇士长刀", "勇士铁剑", "树杈", "时空怀表", "贪婪之眼", "光辉之证", "陨石之戒", "天火之戒",
    "审判之戒", "海洋之心", "复活战袍", "无限战甲", "咸鱼剑", "电蚊拍", "辣椒双节棍", "天使弓", "铁甲弓", "河豚锤", "星星拳套", "暗影长枪",
    "裂空剑", "裁决之刃",
]

def seq(prefix, n, start=1):
    return [f"{prefix}{i}" for i in range(start, start + n)]


def words(text):
    return text.split()


ADS = words("""黑市金币 黑市钻石 体力 白银装备宝箱 黄金装备宝箱 宠物蛋 挖矿 更换技能 激励金币奖励 激励钻石奖励
刷新黑市商城 黑市挑战券 广告复活 战斗速度4倍 藏品青铜宝箱 藏品白银宝箱 藏品黄金宝箱 藏品宠物宝箱 休息点双倍恢复
战斗结束双倍奖励 全选技能 幸运转盘 云游商人 钥匙特惠广告1 钥匙特惠广告2 宠物好礼广告1 宠物好礼广告2 副本1挑战券
副本2挑战券 副本3挑战券 宝藏机广告 副本4挑战券 黑市斯蒂夫碎片 黑市阿瑞斯碎片 冒险者好礼广告1 冒险者好礼广告2""")

ADVENTURE_EVENT = words("""天使 契约签订 女巫 决战擂台 幸运转盘 小仙灵 怪物游荡 营地 占卜塔罗牌 冒险之门 石中剑 智慧老者
云游商人 恶魔竞技场 河蚌 绿洲 冰屋 树屋 史蒂夫 阿瑞斯""")

ARTIFACT = words("破魔刀 破晓之剑 巨神之握 雷霆裁决")
ARTIFACT_SKILL = [a + "技能" for a in ARTIFACT]

ATTRIBUTE_TYPE = words("基础属性 基础属性百分比 暴击 连击 反击 基础伤害 元素伤害 物理伤害 宠物 特殊效果 隐藏 最终属性")

BLACK_MARKET = seq("商品", 11) + ["商品14", "商品15"]

# Four cards a day for the seven days; the name tells the task and its target.
CARNIVAL_CARD = words("""消耗体力100 开启宝箱5次 抽取装备5次 充值1次
消耗体力200 参加挑战之塔5次 开启宠物蛋5次 挑战5次副本
消耗体力300 黑市购买3次 宠物升级5次 挑战10次副本
消耗体力400 装备强化10次 藏品升星1次 挑战20次副本
消耗体力500 开启宝箱20次 抽取装备20次 挑战30次副本
消耗体力600 参加挑战之塔20次 开启宠物蛋20次 挑战40次副本
消耗体力800 黑市购买10次 宠物升级20次 装备强化30次""")

CARNIVAL_TASK = words("消耗体力 参加挑战之塔 开启宝箱 抽取装备 开启宠物蛋 黑市 宠物升级 装备强化 藏品升星 充值 挑战副本")

COIN = words("""事件大吉 挖宝1档 挖宝2档 挖宝3档 亚瑟王的宝藏1档 亚瑟王的宝藏2档 亚瑟王的宝藏3档 青铜宝箱1档 青铜宝箱2档
青铜宝箱3档 青铜宝箱4档 黑市1档 黑市2档 黑市3档 挖矿 金币广告""")

# Achievement name and the deed kind that counts it.
COLLECTION_ACHIEVEMENT_KINDS = [
    ("游历之星", "游历"), ("挥金如土", "消耗金币"), ("灵石大师", "消耗灵石"), ("矿工之魂", "消耗镐头"),
    ("财源滚滚", "获得金币"), ("小吉常在", "小吉事件"), ("大吉大利", "大吉事件"), ("首领猎手", "击败精英首领"),
    ("恶魔契约", "获得恶魔技能"), ("天使眷顾", "获得天使技能"), ("登塔勇士", "挑战塔"), ("奇遇不断", "奇遇"),
    ("宠物训练师", "宠物升级"), ("紫装收藏家", "获得紫色装备"), ("宝藏之王", "获得宝藏最高奖励"),
    ("深层矿工", "挖矿层数"), ("至宝培育师", "宠物培育出至宝属性"), ("黑市常客", "黑市购买"), ("远行者", "游历"),
    ("守财奴", "获得金币"), ("精英克星", "击败精英首领"), ("高塔征服者", "挑战塔"), ("冒险旅人", "奇遇"),
    ("宠物大师", "宠物升级"), ("装备达人", "获得紫色装备"),
]
COLLECTION_ACHIEVEMENT = [n for n, _ in COLLECTION_ACHIEVEMENT_KINDS]

# Plain albums that raise an attribute, achievement albums, treasure weapons,
# pet dolls and the statues of the mythic and immortal pets.
ATTRIBUTE_ALBUMS = words("""古铜罗盘 精灵之羽 龙鳞碎片 星辰沙漏 月光宝石 勇者头盔 智者卷轴 炎之心 冰霜之泪 雷鸣号角
大地之石 风之铃 海妖之歌 黄金圣杯 暗影面具 神木之枝 凤凰羽毛 天使之环 恶魔之角""")
ACHIEVEMENT_ALBUMS = [n + "徽章" for n in COLLECTION_ACHIEVEMENT]
WEAPON_ALBUM_WEAPONS = words("开天斧 咸鱼剑 电蚊拍 辣椒双节棍 天使弓 铁甲弓 河豚锤 星星拳套 暗影长枪 裂空剑")
WEAPON_ALBUMS = [w + "珍藏" for w in WEAPON_ALBUM_WEAPONS]
PET_DOLL_PETS = words("小幽灵 飞天豚 水母宝宝 小木乃伊 寒冰雪宝 火焰火宝 泡泡蝾螈 招财猫")
PET_ALBUMS = [p + "玩偶" for p in PET_DOLL_PETS]
STATUE_PETS = words("神话小宝 极电飞鸟 舞狮小猪 菲尔 艾拉")
STATUE_ALBUMS = [p + "雕像" for p in STATUE_PETS]
COLLECTION_ALBUM = ATTRIBUTE_ALBUMS + ACHIEVEMENT_ALBUMS + WEAPON_ALBUMS + PET_ALBUMS + STATUE_ALBUMS

COLLECTION_SUIT = words("远古遗物 元素之力 英雄传说 星辰秘宝 自然馈赠 深海宝藏 天空之城 沙漠奇珍 冰雪王国 矿工荣耀 冒险足迹")

DATA_POINT = words("""战斗力 章节开始 章节失败 章节胜利 天赋升级 装备抽取 战斗携带的装备 挖矿层数 宠物培育等级 宠物抽取等级
宠物抽取次数 好评点击好评 好评点击差评 青铜宝箱 白银宝箱 黄金宝箱 宠物宝箱 钻石宝箱 七日签到 游历次数 钻石消耗
挑战之塔失败 挑战之塔胜利 技能选择 任务 战斗携带的宠物 藏品升星 打开GM界面 GM等级 太阳神庙等级 时空裂痕等级
火焰岛等级 神器等级 引导开始 神器升星 神器觉醒 英雄圣殿等级""")

DUNGEONS = words("太阳神庙 时空裂痕 火焰岛 英雄圣殿")
DUNGEON_STAGES = 100
DUNGEON = [d + str(i) for d in DUNGEONS for i in range(1, DUNGEON_STAGES + 1)]

GACHA_EVENT = words("""参加5次挑战之塔 消耗体力100 黑市购买3次 开启5个宠物蛋 抽取10次装备 开启5个宝箱 参与3次章节
通过太阳神庙3次 通过时空裂痕3次 通过火焰岛6次""")
GACHA_EVENT_TASK = words("参加挑战之塔 消耗体力 黑市 开启宠物蛋 抽取装备 开启宝箱 参与章节 通过太阳神庙 通过时空裂痕 通过火焰岛 通过英雄圣殿")
GACHA_EXCHANGE = words("艾拉 菲尔 破晓之剑 巨神之握 雷霆裁决")

GAME_SYSTEM = words("""商店 装备 天赋 新手礼包 背包 嘉年华 特权卡 挑战之塔 宠物 任务 黑市 签到 倍速战斗 藏品宝箱 藏品 游历
星级挑战 哥布林矿工 活动 特惠好礼 神器 硬币抽奖 冒险者 冒险者通行证""")

GRADIENT_CARD = seq("卡片", 7) + seq("宠物", 7) + seq("冒险者", 7)
GRADIENT_PANEL = words("钥匙特惠 宠物好礼 冒险者")

LEVEL_THEME = words("湖泊 雪地 沙漠 小镇 远古遗迹")

MINING_TIERS = words("普通 优秀 稀有 史诗 传说 神话")
MINING_END_REWARD = [t + k for t in MINING_TIERS
                     for k in ["宠物灵石", "金币", "钻石", "强化石", "宠物" if t in ("传说", "神话") else "宠物蛋"]]
MINING_REWARD = words("空 矿镐 少量钻石 宠物灵石 雷管 稀有宝箱钥匙 一些钻石")
MINING_WALL = words("石砖 半金砖 金砖 半金石砖 金石砖")

MONSTER = words("""蜥蜴兵 小混混 冒险家 弓箭手 独眼怪 青蛙剑客 锤子骑士 鳄鱼恶霸 老工匠 鱼人 螃蟹将军 骨棒鲨鱼 疯狂渔夫
海盗章鱼 寒冰蝙蝠 印地安鸟人 白猿大王 冰霜女巫 机械鼠 暴躁蝙蝠 机械独眼怪 亡灵法师 地狱领主 维京人 老虎""")

MY_IAP = (["免广告卡", "挖矿卡"] + seq("钻石", 6) + ["新人好礼"]
          + ["章节礼包" + str(n) for n in (1, 2, 3, 4, 5, 6, 9, 12, 15, 18, 21, 24, 27, 30, 35, 40, 50)]
          + ["冒险者通行证", "冒险者斯巴达"])

PET = words("""浅蓝猫咪 小鹦鹉 熊猫达达 粉红猫咪 小黄鸭 萝卜侠 水晶蟹 双刀螳螂 白菜拳手 小幽灵 飞天豚 水母宝宝 小木乃伊
寒冰雪宝 火焰火宝 泡泡蝾螈 招财猫 神话小宝 极电飞鸟 舞狮小猪 菲尔 艾拉""")
PET_SKILL = [p + "技能" for p in PET]

TALENT_EFFECT = words("自愈 荒野求生 变通 幸运儿 第六感 宝藏猎人 求知欲 淘金者 强壮 精力旺盛 冒险家")
TASK = words("登录游戏 消耗体力 装备强化 参加挑战之塔 开启宝箱 抽取装备 开启宠物蛋 宠物升级 黑市 参与章节 升级天赋 消耗钻石")
TRAVELER = words("史蒂夫 阿瑞斯 大宗师 斯巴达 黑武士")

# (enumeration, names, header family)
ENUMS = [
    ("AdsID", ADS, "core"),
    ("AdventureEventID", ADVENTURE_EVENT, "level"),
    ("ArtifactID", ARTIFACT, "artifact"),
    ("ArtifactLvID", seq("ArtfactLevel", 160), "artifact"),
    ("ArtifactSkillID", ARTIFACT_SKILL, "artifact"),
    ("AttributeID", ATTRIBUTE, "attribute"),
    ("AttributeTypeID", ATTRIBUTE_TYPE, "attribute"),
    ("BattleBuffID", BATTLE_BUFF, "skill"),
    ("BlackMarketID", BLACK_MARKET, "live"),
    ("BlackMarketSuitID", ["黑市"], "live"),
    ("BlackShopID", seq("商品", 11), "live"),
    ("CarnivalCardID", CARNIVAL_CARD, "live"),
    ("CarnivalDayID", [f"第{i}天" for i in range(1, 8)], "live"),
    ("CarnivalProgressBarID", seq("奖励", 4), "live"),
    ("CarnivalTaskID", CARNIVAL_TASK, "live"),
    ("ChallengeTowerID", seq("Floor1_", 1000), "level"),
    ("CoinID", COIN, "core"),
    ("CollectionAchievementID", COLLECTION_ACHIEVEMENT, "collection"),
    ("CollectionAlbumID", COLLECTION_ALBUM, "collection"),
    ("CollectionSuitID", COLLECTION_SUIT, "collection"),
    ("CollectionUpgradeID", seq("Level", 10), "collection"),
    ("DailyRewardID", seq("Day", 7), "reward"),
    ("DataPointID", DATA_POINT, "core"),
    ("DungeonID", DUNGEON, "level"),
    ("EquipmentID", EQUIPMENT, "equipment"),
    ("EquipmentEvolutionID", seq("Evolution", 10), "equipment"),
    ("EquipmentExtractID", words("第一期 第二期 第三期 第四期"), "equipment"),
    ("EquipmentRageSkillID", EQUIPMENT_RAGE_SKILL, "equipment"),
    ("EquipmentUpgradeID", seq("Level", 100), "equipment"),
    ("GachaBundleID", words("广告好礼 钻石好礼1 钻石好礼2"), "live"),
    ("GachaCountRewardID", seq("次数奖励", 6), "live"),
    ("GachaEventID", GACHA_EVENT, "live"),
    ("GachaEventTaskID", GACHA_EVENT_TASK, "live"),
    ("GachaExchangeID", GACHA_EXCHANGE, "live"),
    ("GachaPrizePoolID", seq("扭蛋奖品", 15), "live"),
    ("GameSystemID", GAME_SYSTEM, "core"),
    ("GMShopID", seq("GM", 7), "live"),
    ("GradientCardID", GRADIENT_CARD, "live"),
    ("GradientPanelID", GRADIENT_PANEL, "live"),
    ("GradientPeriodicalID", seq("期刊", 2), "live"),
    ("IdleIncomeID", seq("Chapter", 120), "reward"),
    ("LevelThemeID", LEVEL_THEME, "level"),
    ("MiningEndRewardID", MINING_END_REWARD, "live"),
    ("MiningRewardID", MINING_REWARD, "live"),
    ("MiningWallID", MINING_WALL, "live"),
    ("MonsterID", MONSTER, "level"),
    ("MyIAPID", MY_IAP, "core"),
    ("PassID", seq("TravelPassLv", 30), "reward"),
    ("PetID", PET, "pet"),
    ("PetCultivationID", seq("Cultivation", 17), "pet"),
    ("PetCultivationProbabilityID", seq("Level", 9), "pet"),
    ("PetEggProbabilityID", seq("Level", 15), "pet"),
    ("PetSkillID", PET_SKILL, "pet"),
    ("PetUpgradeID", seq("Level", 100), "pet"),
    ("RewardID", REWARD, "reward"),
    ("SkillAffixEffectID", SKILL_AFFIX_EFFECT, "skill"),
    ("SkillLifecycleID", SKILL_LIFECYCLE, "skill"),
    ("TalentID", seq("State_", 73), "traveler"),
    ("TalentEffectID", TALENT_EFFECT, "traveler"),
    ("TaskID", TASK, "live"),
    ("TaskRewardID", words("One Two Three Four Five"), "live"),
    ("TravelerID", TRAVELER, "traveler"),
]

FAMILY_NOTES = {
    "core": "Adverts, purchases, analytics points, feature gates and coin sources.",
    "reward": "Rewards and the small reward-bearing rows.",
    "attribute": "The hero's attribute sheet.",
    "skill": "Skill lifecycles, affix effects and battle statuses.",
    "level": "Levels, monsters, the challenge tower and the dungeons.",
    "equipment": "Equipment and its upgrade rows.",
    "pet": "Pets and their upgrade, egg and cultivation rows.",
    "artifact": "Artifacts and the artifact level track.",
    "traveler": "Travelers and talents.",
    "collection": "The collection album.",
    "live": "Live features: black market, carnival, gacha, offers, mining, tasks.",
}

IDENT = re.compile(r"^[A-Za-z_\u3400-\u9fff][A-Za-z0-9_\u3400-\u9fff]*$")


def macro_name(enum):
    stem = enum[:-2]
    return "OSTREL_" + re.sub(r"(?<=[a-z])(?=[A-Z])", "_", stem).upper() + "_IDS"


def write_headers(out):
    families = {}
    for enum, names, fam in ENUMS:
        assert len(set(names)) == len(names), enum
        families.setdefault(fam, []).append((enum, names))
    for fam, enums in families.items():
        lines = ["#pragma once", gen_output.generated_mark("gen_ids.py", "its lists"),
                 "// " + FAMILY_NOTES[fam], '#include "ids/id_enum.h"', "", "namespace Ostrel {", ""]
        for enum, names in enums:
            m = macro_name(enum)
            lines.append(f"#define {m}(X) \\")
            for n in names:
                if not IDENT.match(n):
                    sys.exit(f"{enum}: {n} is not an identifier")
                lines.append(f'  X({n}, "{n}") \\')
            lines.append("")
            lines.append(f"OSTREL_DEFINE_ID({enum}, {m})")
            lines.append("")
        lines.append("}  // namespace Ostrel")
        out.write(f"ids/{fam}_ids.h", "\n".join(lines) + "\n")


def main(argv):
    args = gen_output.parse_args("gen_ids", __doc__, argv)
    out = gen_output.Output("gen_ids", args.check)
    write_headers(out)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
