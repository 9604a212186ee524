/*
 * Turns power-change events into toast bars from the pool, with at most one of its own on show.
 * OnChangePower filters the event and Show replaces a bar that is still active.
 */
#include "core/widgets/ui_power_toast.h"

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/ui_power_tip_bar.h"

namespace Ostrel {

UIPowerTipBar* UIPowerToast::Current() const {
  UIPowerTipBar* bar = current_.Get();
  // A finished bar can still be reached through the weak pointer after it went back to the pool,
  // so existing is not enough.
  return bar && bar->IsActive && !bar->IsInPool() ? bar : nullptr;
}

void UIPowerToast::Show(double before, double after) {
  PoolManager* pool = GameEntry::Pool();
  UIManager* ui = GameEntry::UI();
  if (!pool || !ui) return;
  if (UIPowerTipBar* open = Current()) {
    // With 100 to 150 on show, a change from 150 to 120 plays as 100 to 120, and from_ stays 100.
    before = from_;
    open->RecycleSelf();
  }
  UIPowerTipBar* bar = pool->CreateObj<UIPowerTipBar>(ui->GetUIRoot()->Container(UILevel::PopUI));
  if (!bar) return;
  bar->transform()->SetAsLastSibling();
  current_ = bar;
  from_ = before;
  bar->PlayAnimation(before, after);
}

void UIPowerToast::Awake() {
  subscription_ = EventManager::Register(EventID::ChangePower, EventHandler::Of<&UIPowerToast::OnChangePower>(this));
}

void UIPowerToast::OnDestroy() { EventManager::UnRegister(subscription_); }

void UIPowerToast::OnChangePower(int, const EventArgs& args) {
  const float* before = EventArg<float>(args, 0);
  const float* after = EventArg<float>(args, 1);
  // Nothing to tell when the power stayed where it was.
  if (!before || !after || *before == *after) return;
  Show(*before, *after);
}

}  // namespace Ostrel
