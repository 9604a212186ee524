/*
 * Builds five pop-ups from one shared template, a stretched root with the pop-up's component and a
 * titled card. Three of them also send an event on closing, before the base class does its own
 * part, so that listeners check the red dots or the exchange box again.
 */
#include "shop/gacha/gacha_popups.h"

#include <string>

#include "core/kernel/event_manager.h"
#include "core/localization/loc_key.h"
#include "core/ui/popup_frame.h"

namespace Ostrel {

namespace {

// T supplies the Name given to the root object and is the component added to it; the frame is then
// built around that panel. The title is passed in already looked up by its key.
template <class T>
engine::GameObject* TitledCard(engine::GameObject* parent, std::string_view title) {
  auto root = Build(parent, std::string(T::Name)).Stretch();
  auto* panel = root.template Add<T>();
  PopupFrame::Build(root, panel, PopupFrameSpec(900, 620).Card("Background").Title(title));
  return root.go();
}

}  // namespace

engine::GameObject* UIGachaBundle::BuildTemplate(engine::GameObject* parent) {
  return TitledCard<UIGachaBundle>(parent, LocKey("扭蛋礼包"));
}
void UIGachaBundle::OnClose() {
  EventManager::Send(EventID::CheckRedPoint);
  UIBase::OnClose();
}

engine::GameObject* UIGachaEvent::BuildTemplate(engine::GameObject* parent) {
  return TitledCard<UIGachaEvent>(parent, LocKey("扭蛋活动"));
}
void UIGachaEvent::OnClose() {
  EventManager::Send(EventID::CheckRedPoint);
  UIBase::OnClose();
}

engine::GameObject* UIGachaRule::BuildTemplate(engine::GameObject* parent) {
  return TitledCard<UIGachaRule>(parent, LocKey("扭蛋规则"));
}

engine::GameObject* UIGachaRate::BuildTemplate(engine::GameObject* parent) {
  return TitledCard<UIGachaRate>(parent, LocKey("扭蛋概率"));
}

engine::GameObject* UIGachaExchange::BuildTemplate(engine::GameObject* parent) {
  return TitledCard<UIGachaExchange>(parent, LocKey("扭蛋兑换"));
}
void UIGachaExchange::OnClose() {
  EventManager::Send(EventID::GachaCheckBox);
  UIBase::OnClose();
}

}  // namespace Ostrel
