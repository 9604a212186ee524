#!/usr/bin/env python3
"""Writes the level list assets/JsonData/LevelDatas.json and the texts of its
stories (into assets/JsonData/Localization.json).

Sixty levels of thirty days, the five themes in turn. Each level opens with a
story, has elite fights on days 10 and 20 and a boss on its last day; the
days between are fights (some with two monsters, some with a fixed chest),
adventure days (one of them with a fixed event: over the levels every event
is fixed once, each in a level of a theme it belongs to) and lucky or story
days, several of them drawn among two kinds. The monsters of a day come from
its theme. The values follow fixed rules, so the output is the same on every
run. Run from anywhere; the output is committed. --check writes nothing and
lists the files that differ (exit 1)."""
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ids as ids  # noqa: E402
import gen_localization as loc  # noqa: E402
import gen_output  # noqa: E402

OUT = None

LEVELS = 60
DAYS = 30
ELITE_DAYS = (10, 20)  # day numbers

LUCKY, STORY, BATTLE, ADVENTURE = 0, 1, 2, 3

# Hardness. The first chapter is won by a fresh hero that takes good skills
# (and often by one that does not); each later chapter asks for the talents
# and gear that about two more runs buy. The first level stays at 1: a lost
# run of it eases it to 0.9. Elites and bosses add their day's share on top.
HP_STEP, ATK_STEP = 1.6, 1.0
ELITE_HARDNESS = (1.0, 0.6)  # HP, attack
BOSS_HARDNESS = (2.0, 1.0)

# Levels that fix the two rescue events early, while their travelers are
# still to be won.
RESCUES = {1: "史蒂夫", 3: "阿瑞斯"}

STORIES = {
    "湖泊": [
        ("湖面起了薄雾，你沿着芦苇丛踏上了旅程。", "Mist rises over the lake as you set out along the reeds."),
        ("一位渔夫说，湖心岛上藏着古老的宝物。", "A fisherman says an old treasure lies on the island in the lake."),
        ("水鸟惊飞，湖边的泥地上留着奇怪的脚印。", "Water birds take flight; strange footprints mark the muddy shore."),
        ("你在码头边歇脚，听见水下传来低沉的歌声。", "Resting by the pier, you hear a low song from under the water."),
        ("破旧的小船上刻着一行字：别去湖心。", "Words are carved into an old boat: do not go to the middle of the lake."),
        ("夕阳把湖水染成金色，前方的路更加难走了。", "The sunset turns the lake to gold; the road ahead grows harder."),
    ],
    "雪地": [
        ("寒风卷起雪花，你裹紧斗篷走进了雪原。", "Snow swirls in the cold wind as you wrap your cloak and enter the snowfield."),
        ("冰封的树林里，一盏灯火在远处闪烁。", "In the frozen woods a single lamp flickers far away."),
        ("雪地上的狼嚎一声接着一声，越来越近。", "Wolves howl across the snow, closer with every cry."),
        ("你在冰洞里找到了前人留下的篝火余烬。", "In an ice cave you find the embers of someone else's fire."),
        ("暴风雪中，一座冰雕似乎在注视着你。", "Through the blizzard an ice statue seems to be watching you."),
        ("雪停了，山口那边传来了沉重的脚步声。", "The snow stops; heavy footsteps sound from beyond the pass."),
    ],
    "沙漠": [
        ("烈日当空，你踏进了一望无际的沙海。", "Under a blazing sun you step into an endless sea of sand."),
        ("沙丘之间露出半截石柱，上面刻满了符文。", "Between the dunes stands half a pillar covered in runes."),
        ("驼铃声远去，只剩下你和呼啸的热风。", "The camel bells fade, leaving you alone with the howling wind."),
        ("一场沙暴过后，地面露出了一道暗门。", "After a sandstorm a hidden door appears in the ground."),
        ("海市蜃楼里，你看见了一座金色的城市。", "In a mirage you glimpse a city of gold."),
        ("夜幕降临，沙漠里亮起了一双双眼睛。", "Night falls and eyes begin to glow across the desert."),
    ],
    "小镇": [
        ("清晨的小镇很安静，你推开了旅店的门。", "The town is quiet in the morning as you push open the inn door."),
        ("集市上的商人压低声音，说起镇外的怪事。", "A market trader lowers his voice and speaks of strange things outside town."),
        ("钟楼的钟突然停了，镇民们惊慌失措。", "The clock tower suddenly stops, and the townsfolk panic."),
        ("你在小巷里捡到一封没有署名的信。", "In a back alley you find a letter with no name."),
        ("铁匠说他的锤子被一群怪物抢走了。", "The blacksmith says a gang of monsters stole his hammer."),
        ("镇长请你去镇外的废墟看一看。", "The mayor asks you to take a look at the ruins outside town."),
    ],
    "远古遗迹": [
        ("巨大的石门缓缓打开，你走进了远古遗迹。", "A huge stone gate slowly opens, and you walk into the ancient ruins."),
        ("墙上的壁画讲述着一个被遗忘的王国。", "Murals on the walls tell of a forgotten kingdom."),
        ("机关的齿轮还在转动，像是有人刚刚来过。", "The gears of old machines still turn, as if someone was just here."),
        ("你在祭坛前发现了一块发光的碎片。", "Before an altar you find a glowing shard."),
        ("走廊尽头传来金属摩擦的声音。", "The grinding of metal echoes from the end of the corridor."),
        ("遗迹深处，沉睡的守卫正在醒来。", "Deep in the ruins a sleeping guardian is waking."),
    ],
}


def table(name):
    return json.loads(OUT.read(f"assets/JsonData/{name}.json"))


def number(names, name):
    """The identifier value of a name (None is 0)."""
    return names.index(name) + 1


def story_key(theme, k):
    return f"{theme}故事{k}"


def monsters_by_theme(theme):
    rows = table("Monster")
    normal = [r["ID"] for r in rows if r["Rare"] == 0 and ("ALL" in r["ThemeIDs"] or theme in r["ThemeIDs"])]
    elite = [r["ID"] for r in rows if r["Rare"] == 1 and ("ALL" in r["ThemeIDs"] or theme in r["ThemeIDs"])]
    boss = [r["ID"] for r in rows if r["Rare"] == 2 and ("ALL" in r["ThemeIDs"] or theme in r["ThemeIDs"])]
    assert normal and elite and boss, f"theme {theme} lacks monsters of some rarity"
    return normal, elite, boss


def fixed_events():
    """The fixed event of each level: every event once, in a level of a theme
    it belongs to (the rescues early), then round again."""
    events = table("AdventureEvent")
    fits = {e["ID"]: e["ThemeIDs"] for e in events}
    order = [e["ID"] for e in events if e["ID"] not in RESCUES.values()]
    pending = []
    chosen = {}
    for level in range(LEVELS):
        theme = ids.LEVEL_THEME[level % len(ids.LEVEL_THEME)]
        if level in RESCUES:
            chosen[level] = RESCUES[level]
            continue
        if not pending:
            pending = list(order)
        pick = next((e for e in pending if "ALL" in fits[e] or theme in fits[e]), None)
        if pick is None:  # only events of other themes are left this round
            pick = next(e for e in order if "ALL" in fits[e])
        else:
            pending.remove(pick)
        chosen[level] = pick
    missing = set(fits) - set(chosen.values())
    assert not missing, f"events never fixed: {missing}"
    return chosen


def day(types, story="", event=0, rare=0, m1=0, m2=0, rage1=False, rage2=False, box=0, hp=0.0, atk=0.0, chest=0):
    return {"Types": types, "StoryKey": story, "AdventureEventID": event, "MonsterRare": rare,
            "Monster1": m1, "Monster1RageCanUse": rage1, "Monster2": m2, "Monster2RageCanUse": rage2,
            "BoxRare": box, "HpHardness": hp, "AtkHardness": atk, "RewardBoxID": chest}


def level_days(level, theme, fixed):
    normal, elite, boss = monsters_by_theme(theme)
    mon = lambda name: number(ids.MONSTER, name)  # noqa: E731
    chests = [number(ids.REWARD, n) for n in ("青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱", "钻石宝箱")]
    stories = [story_key(theme, k) for k in range(1, len(STORIES[theme]) + 1)]
    days = []
    fixed_placed = False
    for d in range(DAYS):
        n = d + 1
        pick = normal[(level * 7 + d) % len(normal)]
        second = normal[(level * 7 + d + 3) % len(normal)]
        if d == 0:
            days.append(day([STORY], story=stories[0]))
        elif n == DAYS:
            # The boss; every third level brings a guard along.
            guard = mon(second) if level % 3 == 2 else 0
            days.append(day([BATTLE], rare=2, m1=mon(boss[level % len(boss)]), m2=guard, rage1=True, box=2,
                            hp=BOSS_HARDNESS[0], atk=BOSS_HARDNESS[1], chest=chests[4] if level % 2 else chests[2]))
        elif n in ELITE_DAYS:
            k = ELITE_DAYS.index(n)
            days.append(day([BATTLE], rare=1, m1=mon(elite[(level + k) % len(elite)]), rage1=True,
                            box=(level + k) % 3, hp=ELITE_HARDNESS[0], atk=ELITE_HARDNESS[1]))
        elif d % 3 == 2:
            two = (d // 3 + level) % 4 == 0
            chest = chests[(level + d) % 4] if (d // 3 + level) % 5 == 1 else 0
            days.append(day([BATTLE], m1=mon(pick), m2=mon(second) if two else 0, chest=chest))
        elif d % 3 == 1:
            if not fixed_placed and d >= 4:
                fixed_placed = True
                days.append(day([ADVENTURE], event=number(ids.ADVENTURE_EVENT, fixed)))
                continue
            kind = (d + level) % 4
            if kind == 0:
                days.append(day([ADVENTURE]))
            elif kind == 1:
                days.append(day([LUCKY, ADVENTURE]))
            elif kind == 2:
                days.append(day([STORY, ADVENTURE], story=stories[1 + (d + level) % (len(stories) - 1)]))
            else:
                days.append(day([BATTLE, ADVENTURE], m1=mon(pick)))
        else:
            kind = (d + level) % 3
            story = stories[1 + (d // 3 + level) % (len(stories) - 1)]
            if kind == 0:
                days.append(day([LUCKY]))
            elif kind == 1:
                days.append(day([LUCKY, STORY], story=story))
            else:
                days.append(day([STORY], story=story))
    return days


def levels():
    fixed = fixed_events()
    out = []
    for level in range(LEVELS):
        theme = ids.LEVEL_THEME[level % len(ids.LEVEL_THEME)]
        out.append({
            "Index": level, "HpHardness": round(1 + HP_STEP * level, 2), "AtkHardness": round(1 + ATK_STEP * level, 2),
            "IsEnableLuckyWheel": False, "ThemeID": number(ids.LEVEL_THEME, theme), "LevelName": f"关卡{level + 1}",
            "RefreshSkillTimes": 0, "RefreshSkillTimesByAds": 3, "Days": level_days(level, theme, fixed[level]),
        })
    return out


def dump(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def write_levels(rows):
    # One level a block: its fields on one line, then one day a line.
    blocks = []
    for r in rows:
        head = {k: v for k, v in r.items() if k != "Days"}
        days = ",\n".join("    " + dump(d) for d in r["Days"])
        blocks.append("  " + dump(head)[:-1] + ", \"Days\": [\n" + days + "\n  ]}")
    OUT.write("assets/JsonData/LevelDatas.json", "[\n" + ",\n".join(blocks) + "\n]\n")


def story_rows():
    rows = []
    for theme in ids.LEVEL_THEME:
        for k, (zh, en) in enumerate(STORIES[theme], 1):
            rows.append({"Key": story_key(theme, k), "Chinese": zh, "English": en})
    return rows


def main(argv):
    global OUT
    args = gen_output.parse_args("gen_levels", __doc__, argv)
    OUT = gen_output.Output("gen_levels", args.check)
    write_levels(levels())
    rows = story_rows()
    loc.check_rows("gen_levels", rows)
    loc.put_rows(OUT, rows)
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
