// Rules of the attribute sheet.
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

namespace {

// Stats whose default value the game divides by, multiplies with or loops on.
struct DefaultRange {
  AttributeID id;
  float low, high;
  const char* why;
};
constexpr DefaultRange kDefaults[] = {
    {AttributeID::生命, 1, 1e9f, "基础生命"},
    {AttributeID::防御, 0.001f, 1e9f, "基础防御"},
    {AttributeID::攻击力, 0.001f, 1e9f, "基础攻击力"},
    // Multipliers of the traveler in use: 1 while none is.
    {AttributeID::力量, 1, 1, "未使用冒险者时的攻击倍数"},
    {AttributeID::体质, 1, 1, "未使用冒险者时的生命倍数"},
    {AttributeID::耐力, 1, 1, "未使用冒险者时的防御倍数"},
    {AttributeID::挂机时间, 1, 7 * 24 * 60, "挂机时长上限(分钟)"},
    {AttributeID::基础体力值, 1, 10000, "体力上限"},
    // Seconds per energy point: 0 or less never ends the refill, a huge one overflows it.
    {AttributeID::基础体力恢复速度, 1, 86400, "每点体力的恢复秒数"},
    {AttributeID::连击次数上限, 0, 100, "连击次数上限"},
    {AttributeID::复活次数, 0, 100, "复活次数"},
};

}  // namespace

void CheckAttributeRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "Attribute", t._AttributeDatas, [&](const At& at, const AttributeData& r) {
    at.Ref("Type", r.Type, t._AttributeTypeIndex, "AttributeType");
    at.NotEmpty("Name", r.Name);
    at.Range("Percent", r.Percent, 0, 1);
    if (!std::isfinite(r.PlayerDefaultValue)) at.Problem("PlayerDefaultValue", "应为有限数");
    if (!std::isfinite(r.Power) || r.Power < 0) at.Problem("Power", fmt::format("应为非负有限数, 实为{}", r.Power));
    const auto id = ParseIdOr<AttributeID>(r.ID);
    for (const auto& d : kDefaults)
      if (d.id == id && !(r.PlayerDefaultValue >= d.low && r.PlayerDefaultValue <= d.high))
        at.Problem("PlayerDefaultValue",
                   fmt::format("{}应在{}到{}之间, 实为{}", d.why, d.low, d.high, r.PlayerDefaultValue));
  });
  Each(data, sink, "AttributeType", t._AttributeTypeDatas, [&](const At& at, const AttributeTypeData& r) {
    at.NotEmpty("Name", r.Name);
    // The attribute screen shows every group but the hidden one; an empty group is an empty tab.
    if (r.ID != IdName(AttributeTypeID::隐藏) && !t._AttributeDatas.empty() &&
        std::none_of(t._AttributeDatas.begin(), t._AttributeDatas.end(), [&](const auto& a) { return a.Type == r.ID; }))
      at.Problem("ID", "没有属于该类型的属性");
  });
}

}  // namespace Ostrel::DataCheck
