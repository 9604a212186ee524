/*
 * Plays the figures of the adventure encounters and hands control back to the caller as their
 * clips end. Init puts a figure in its waiting pose; later steps such as End, DoEvent or the duel
 * choices go through Once, which plays a clip a single time, then runs a callback that usually
 * notifies the caller and loops an idle pose. Those callbacks hold the actor by weak reference,
 * because it may be gone when the clip ends. The duel and the chance picks roll their result
 * before the matching animation starts, so the animation only shows what is already decided.
 */
#include "run/events/adventure_actors.h"

#include <memory>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/popups/ui_new_traveler.h"
#include "engine/core/random.h"

namespace Ostrel {

// ---- base

void UIAdventureEventBase::PlaySound(std::string_view name) {
  // With no audio manager the sound is skipped and the encounter goes on.
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(name);
}

// Loop and Once both use track 0, so a figure shows one clip at a time and starting another takes
// the place of the current one.
void UIAdventureEventBase::Loop(engine::anim::SkeletonFigure* figure, std::string_view name) {
  if (figure) figure->state().SetAnimation(0, name, true);
}

// onComplete also runs when nothing can be played: a missing figure or a null track entry calls it
// at once, before Once returns. Callers rely on this to keep the encounter moving, so a callback
// must be ready to run immediately.
void UIAdventureEventBase::Once(engine::anim::SkeletonFigure* figure, std::string_view name,
                                std::function<void()> onComplete) {
  if (!figure) {
    if (onComplete) onComplete();
    return;
  }
  engine::anim::TrackEntryPtr entry = figure->state().SetAnimation(0, name, false);
  if (!entry) {
    if (onComplete) onComplete();
    return;
  }
  if (onComplete) entry->Complete += [f = std::move(onComplete)](engine::anim::TrackEntry&) { f(); };
}

// ---- angel, devil, witch, fairy

void UIAngelEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Loop(SkeletonAnim, "idle01");
}

// The caller's callback runs even if the actor has gone; only the return to a loop needs it alive.
void UIAngelEvent::End(std::function<void()> callback) {
  engine::Weak<UIAngelEvent> self(this);
  Once(SkeletonAnim, "end", [self, f = std::move(callback)] {
    PlaySound(kEventSound);
    if (f) f();
    // The weak reference is read after f, since the callback itself may remove the actor.
    if (UIAngelEvent* a = self.Get()) Loop(a->SkeletonAnim, "idle02");
  });
}

void UIDevilEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Once(SkeletonAnim, "kong", {});
}

// The callback is timed, not tied to the clip: it runs 1.25 seconds after the call, whether or not
// "appear" has finished by then.
void UIDevilEvent::OnReach(std::function<void()> callback) {
  UtilExtension::Delay2Do(this, 1.25f, [f = std::move(callback)] {
    if (f) f();
  });
  engine::Weak<UIDevilEvent> self(this);
  Once(SkeletonAnim, "appear", [self] {
    if (UIDevilEvent* d = self.Get()) Loop(d->SkeletonAnim, "idle");
  });
}

void UIDevilEvent::End(std::function<void()> callback) {
  engine::Weak<UIDevilEvent> self(this);
  Once(SkeletonAnim, "end", [self, f = std::move(callback)] {
    PlaySound(kEventSound);
    if (f) f();
    if (UIDevilEvent* d = self.Get()) Loop(d->SkeletonAnim, "idle");
  });
}

void UIWizardEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Loop(SkeletonAnim, "idle");
}

// The sound opens the clip here, while the angel, devil and elf play it when theirs ends.
void UIWizardEvent::End(std::function<void()> callback) {
  PlaySound(kEventSound);
  engine::Weak<UIWizardEvent> self(this);
  Once(SkeletonAnim, "end", [self, f = std::move(callback)] {
    if (f) f();
    if (UIWizardEvent* w = self.Get()) Loop(w->SkeletonAnim, "idle2");
  });
}

void UIElfEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Loop(SkeletonAnim, "idle");
}

void UIElfEvent::End(std::function<void()> callback) {
  engine::Weak<UIElfEvent> self(this);
  Once(SkeletonAnim, "end", [self, f = std::move(callback)] {
    PlaySound(kEventSound);
    if (f) f();
    if (UIElfEvent* e = self.Get()) Loop(e->SkeletonAnim, "idle");
  });
}

// ---- duel

void UIDuelEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  // Rebuilds the figure and sets it back to white before it attacks, because DoFight leaves a
  // loser faded out to alpha 0.
  auto wake = [](engine::anim::SkeletonFigure* figure) {
    if (!figure) return;
    figure->Initialize();
    figure->set_color(engine::Color::White());
    Loop(figure, "attack");
  };
  wake(LeftAnim);
  engine::Weak<UIDuelEvent> self(this);
  // The right fighter starts half a second after the left, so the two attack loops do not run in
  // step.
  UtilExtension::Delay2Do(this, 0.5f, [self, wake] {
    if (UIDuelEvent* d = self.Get()) wake(d->RightAnim);
  });
}

void UIDuelEvent::ChooseLeft(std::function<void(bool)> callback) { Choose(kLeftWins, true, std::move(callback)); }
void UIDuelEvent::ChooseRight(std::function<void(bool)> callback) { Choose(kRightWins, false, std::move(callback)); }

// The roll is 1 to 10 and threshold is the highest winning value for the chosen side. isWin tells
// whether the player's pick won, not which fighter did.
void UIDuelEvent::Choose(int threshold, bool left, std::function<void(bool)> callback) {
  const int roll = engine::Random::Range(1, 11);
  const bool isWin = roll <= threshold;
  PlaySound(isWin ? kEventSound : kBadLuckSound);
  // The chosen side wins on a good roll; otherwise the other one does.
  const bool leftWins = left == isWin;
  // Picking left and rolling 8 gives isWin false, so the right figure wins. Picking right and
  // rolling 5 is over 3, so isWin is false again and the left figure wins.
  DoFight(leftWins ? LeftAnim : RightAnim, leftWins ? RightAnim : LeftAnim, std::move(callback), isWin);
}

void UIDuelEvent::DoFight(engine::anim::SkeletonFigure* winner, engine::anim::SkeletonFigure* loser,
                          std::function<void(bool)> callback, bool isWin) {
  engine::Weak<engine::anim::SkeletonFigure> win(winner), lose(loser);
  // The result is reported when the winner's "skill" clip ends; the loser's death runs on its own
  // timer and does not hold it back.
  Once(winner, "skill", [win, isWin, f = std::move(callback)] {
    if (f) f(isWin);
    if (engine::anim::SkeletonFigure* w = win.Get()) Loop(w, "idle");
  });
  // The loser starts "die" half a second into the winner's clip, then fades to alpha 0 over
  // another half second once that clip is done.
  UtilExtension::Delay2Do(this, 0.5f, [this, lose] {
    engine::anim::SkeletonFigure* l = lose.Get();
    if (!l) return;
    Once(l, "die", [lose] {
      engine::anim::SkeletonFigure* fading = lose.Get();
      if (!fading) return;
      engine::Tweens::To(
          fading, [fading] { return fading->alpha(); }, [fading](float a) { fading->set_alpha(a); }, 0.0f, 0.5f)
          .SetEase(engine::Ease::Linear);
    });
  });
}

// ---- camp

int UICampEvent::IndexOf(AdventureEventID id) {
  // The index serves both objChapter and the key lists, so their entries must keep this order.
  switch (id) {
    case AdventureEventID::营地: return 0;
    case AdventureEventID::冰屋: return 1;
    case AdventureEventID::河蚌: return 2;
    case AdventureEventID::绿洲: return 3;
    default: return -1;
  }
}

void UICampEvent::Init(AdventureEventID id) {
  _id = id;
  // All decorations go off first, so an actor used again for another camp shows just one, and an
  // id without an index shows none.
  for (engine::GameObject* deco : objChapter)
    if (deco) deco->SetActive(false);
  const int index = IndexOf(id);
  if (index >= 0 && objChapter[static_cast<std::size_t>(index)])
    objChapter[static_cast<std::size_t>(index)]->SetActive(true);
}

// Gives an empty string for an id without an index or a list too short to hold it; otherwise the
// localized text.
std::string UICampEvent::KeyAt(const KeyList& keys) const {
  const int index = IndexOf(_id);
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return {};
  return UtilExtension::AsLocalization(keys[static_cast<std::size_t>(index)]);
}

// ---- tarot and door

bool UIChanceEventBase::Select(int& times) {
  // The roll is 0 to 99, so a chance of 25 hits on 0 to 24, and 100 cannot miss.
  const int roll = engine::Random::Range(0, 100);
  const std::size_t at = static_cast<std::size_t>(SelectTimes);
  // Past the end of Probability the pick is certain. With three entries, three misses bring
  // SelectTimes to 3 and the fourth pick hits.
  const int chance = at < Probability.size() ? Probability[at] : 100;
  if (roll < chance) {
    OnHit();
    times = SelectTimes;
    return true;
  }
  // OnMiss runs before the count goes up, so it still sees the index of the pick that failed: 0
  // for the first miss.
  OnMiss();
  SelectTimes += 1;
  times = SelectTimes;
  return false;
}

void UITarotCardsEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  SelectTimes = 0;
  // Puts back the attachments that misses cleared; each one has the same name as its slot.
  if (SkeletonAnim)
    for (const std::string& slot : SlotName) SkeletonAnim->SetAttachment(slot, slot);
  Loop(SkeletonAnim, "idle");
}

void UITarotCardsEvent::OnHit() {
  engine::Weak<UITarotCardsEvent> self(this);
  Once(SkeletonAnim, "idle2", [self] {
    if (UITarotCardsEvent* t = self.Get()) Loop(t->SkeletonAnim, "idle");
  });
}

void UITarotCardsEvent::OnMiss() {
  PlaySound(kBadLuckSound);
  // The first miss plays effect 0 and empties slot 0, the second uses index 1, and so on; an index
  // beyond either list is skipped.
  const std::size_t at = static_cast<std::size_t>(SelectTimes);
  if (at < VfxFire.size() && VfxFire[at]) VfxFire[at]->Play();
  if (SkeletonAnim && at < SlotName.size()) SkeletonAnim->ClearAttachment(SlotName[at]);
}

void UIAdventureEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  SelectTimes = 0;
  Loop(SkeletonAnim, "idle1");
}

// The sound comes before the roll, so hit and miss both start with it.
bool UIAdventureEvent::Select(int& times) {
  PlaySound(kEventSound);
  return UIChanceEventBase::Select(times);
}

// ---- sword, old man, demon arena

void UIExcaliburEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Loop(SkeletonAnim, "idle0");
}

// Sound and callback wait for the clip to end, whereas OnRightClick plays its sound at once and
// has nothing to report.
void UIExcaliburEvent::OnLeftClick(std::function<void()> callback) {
  Once(SkeletonAnim, "idle", [f = std::move(callback)] {
    PlaySound(kEventSound);
    if (f) f();
  });
}

void UIExcaliburEvent::OnRightClick() {
  PlaySound(kEventSound);
  Loop(SkeletonAnim, "idle2");
}

void UIOldManEvent::Init(UIBattleScene* ui) {
  UIAdventureEventBase::Init(ui);
  Loop(SkeletonAnim, "idle");
}

void UIOldManEvent::DoEvent(std::function<void()> callback) {
  engine::Weak<UIOldManEvent> self(this);
  Once(SkeletonAnim, "happy", [self, f = std::move(callback)] {
    PlaySound(kEventSound);
    if (f) f();
    if (UIOldManEvent* o = self.Get()) Loop(o->SkeletonAnim, "idle");
  });
}

void UIGreenDevilEvent::DoEvent(std::function<void()> callback) {
  PlaySound(kEventSound);
  engine::Weak<UIGreenDevilEvent> self(this);
  Once(SkeletonAnim, "end", [self, f = std::move(callback)] {
    if (f) f();
    if (UIGreenDevilEvent* g = self.Get()) Loop(g->SkeletonAnim, "idle");
  });
}

// ---- captive hero

void UISaveTravelerEvent::SetData(std::string_view skin, TravelerData* data) {
  Data = data;
  if (!SkeletonAnim) return;
  // The skin must be set before Initialize, which builds the figure with it.
  SkeletonAnim->set_initialSkin(std::string(skin));
  SkeletonAnim->Initialize();
  Loop(SkeletonAnim, "laoidle");
}

// The popup opens only after the "laorun" clip, and the callback is not run here: it becomes the
// popup's OnClose.
void UISaveTravelerEvent::OnSave(std::function<void()> callback) {
  engine::Weak<UISaveTravelerEvent> self(this);
  Once(SkeletonAnim, "laorun", [self, f = std::move(callback)] {
    UISaveTravelerEvent* actor = self.Get();
    UIManager* ui = GameEntry::UI();
    if (!actor || !ui) return;
    auto record = std::make_shared<UINewTravelerData>();
    record->TravelerData = actor->Data;
    record->OnClose = f;
    ui->OpenUI<UINewTraveler>(UILevel::PopUI, std::move(record));
  });
}

}  // namespace Ostrel
