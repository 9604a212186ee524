#include "flow/start/ui_five_star.h"

#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"

namespace Ostrel {

namespace {
constexpr float kMaskAlpha = 0.8f;
}

void UIFiveStar::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  Util::DoScaleWithMask(Mask, Bg, kMaskAlpha);
  if (btnYes) yesListener_ = btnYes->onClick().AddListener([this] { OnYes(); });
  if (btnNo) noListener_ = btnNo->onClick().AddListener([this] { OnNo(); });
}

void UIFiveStar::OnYes() {
  GameEntry::SDK()->Go2Store();
  GameEntry::SDK()->SendEvent(DataPointID::好评点击好评);
  GameEntry::UI()->CloseUI(this);
}

void UIFiveStar::OnNo() {
  GameEntry::SDK()->SendEvent(DataPointID::好评点击差评);
  GameEntry::UI()->CloseUI(this);
}

void UIFiveStar::OnClose() {
  UIBaseOf::OnClose();
  if (btnYes) btnYes->onClick().RemoveListener(yesListener_);
  if (btnNo) btnNo->onClick().RemoveListener(noListener_);
  yesListener_ = noListener_ = 0;
}

void UIFiveStar::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  Mask = nullptr;
  Bg = nullptr;
  btnNo = btnYes = btnClose = nullptr;
}

}  // namespace Ostrel
