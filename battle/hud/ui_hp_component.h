#pragma once
// The HP bar of a fighter: HP text, HP fill with its damage trail, the
// shield segment, the rage bar and the buff icons under it. It is a fixed
// part of every fighter's template (BuildHpBar), not a pooled widget. The
// values and their rules are HpBarBase's; this draws them.
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Ostrel {

class UIBuffInfo;
class UINode;

class UIHpComponent : public HpBarBase {
 public:
  engine::ui::Text* txtHp = nullptr;
  engine::ui::Image* imgHp = nullptr;
  engine::ui::Image* imgDMG = nullptr;
  engine::ui::Image* imgShield = nullptr;
  engine::ui::Image* imgRage = nullptr;
  engine::RectTransform* BuffContent = nullptr;
  std::vector<UIBuffInfo*> Buffs;

  // The bar's widget tree on node, its fields bound; hero bars fill green,
  // monster bars red.
  static UIHpComponent* BuildHpBar(UINode& node, bool hero);

  void AddBuff(BuffData* data) override;
  void RemoveBuff(BuffData* data) override;

 protected:
  void ClearBuffs() override;
  void DrawHpText(float curHp) override;
  void DrawFills(Fills fills) override;
  void StopTrail() override;
  void PlayTrail(float from, float to) override;
  void DrawRage(float fill) override;
  void ShowRageBar(bool shown) override;
  void OnDestroy() override;

 private:
  engine::Tween _dmgTweener;
};

}  // namespace Ostrel
