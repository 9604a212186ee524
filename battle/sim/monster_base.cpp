#include "battle/sim/monster_base.h"

#include "core/kernel/game_entry.h"
#include "data/managers/collection_manager.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace Ostrel {

void MonsterBase::DeadEventBefore() {
  CharacterBase::DeadEventBefore();
  if (Target) Target->OnKillEmeny();
  if (!Other || Other->IsDead) {
    IsOver = true;
    return;
  }
  // Killed in its own turn: the next fighter moves at once.
  if (InExecute && Next && gameObject()->activeInHierarchy()) engine::StartRoutine(this, Next->OnArtifactAttack());
  if (Target) {
    Target->Target = Other;
    Target->Next = Other;
    Other->Next = Target;
    Target->ContinueAction();
  }
  if (onDead) onDead(this);
}

void MonsterBase::DeadEvent() {
  if (SpAnim) {
    fadeTween_.Kill();
    engine::anim::SkeletonFigure* figure = SpAnim;
    fadeTween_ = engine::Tweens::To(
                     figure, [figure] { return figure->alpha(); }, [figure](float a) { figure->set_alpha(a); }, 0.0f,
                     0.5f)
                     .SetEase(engine::Ease::Linear);
  }
  if (IsOver) {
    engine::log::Infof("<color=red>游戏胜利</color>");
    if (Target) {
      Target->Back([self = engine::Weak<MonsterBase>(this)] {
        if (MonsterBase* m = self.Get(); m && m->onDead) m->onDead(m);
      });
    } else if (onDead) {
      onDead(this);
    }
  }
  // Elites and bosses count toward the album's hunter achievement.
  if (Rare > 0)
    if (CollectionManager* collection = GameEntry::Collection())
      collection->CompleteAchievement(CollectionAchievement::击败精英首领, 1);
  CharacterBase::DeadEvent();
}

}  // namespace Ostrel
