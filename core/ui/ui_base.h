#pragma once
// Base of every game panel. Adds to the facility's panel: the handle-able
// flag, the panel's asset loader and its wiring to the event bus from init
// to close, for the events the panel handles (HandledEvents) and no others.
// UIBaseOf<XData> adds the typed open-data record. Each panel class also
// brings its template (core/assets/own_template.h):
//
//   class UIShop : public UIBaseOf<UIShopData> {
//    public:
//     static constexpr std::string_view Name = "UIShop";
//     static engine::GameObject* BuildTemplate(engine::GameObject* parent);
//     void OnInit(const UIPanelDataPtr& data) override { UIBaseOf::OnInit(data); ... }
//   };
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/ui/ui_panel.h"
#include "engine/assets/asset_loader.h"

namespace Ostrel {

class UIBase : public UIPanel {
 public:
  UIBase();
  ~UIBase() override;

  // Open and shown: the panel may handle input.
  bool m_HandleAble = false;

  void OnShow() override;
  void OnHide() override;
  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // The ids DoEvent acts on, read at init (see BehaviourEx::HandledEvents).
  virtual std::span<const EventID> HandledEvents() const { return {}; }

  // The form the bus calls: forwards to DoEvent while the panel's object is active.
  void HandleEvent(int eventID, const EventArgs& args);

  // Whether the device's back button closes the panel while it is the top
  // pop-up; screens that must play through say no.
  virtual bool ClosesOnBack() const { return true; }

  bool IsInit() const { return m_IsInit; }
  engine::AssetLoader* resLoader() const { return m_ResLoader; }
  // The ids the panel is subscribed to.
  const std::vector<EventID>& events() const { return _events; }

 protected:
  virtual void DoEvent(int eventID, const EventArgs& args);
  void OnDestroy() override;

  engine::AssetLoader* m_ResLoader = nullptr;
  std::vector<EventID> _events;
  bool m_IsInit = false;

 private:
  void UnRegisterEvents();
  bool registered_ = false;
};

// A panel with its open-data record. A record handed over at init is kept
// when it is a TData (or derived from it); anything else, none included,
// becomes a new empty TData, so the panel never sees a missing record.
template <class TData>
class UIBaseOf : public UIBase {
  static_assert(std::is_base_of_v<UIPanelData, TData>, "open-data records derive from UIPanelData");

 public:
  using DataType = TData;

  TData* Data() {
    if (!mPrivateData) mPrivateData = std::make_shared<TData>();
    return mPrivateData.get();
  }

  void OnInit(const UIPanelDataPtr& data) override {
    UIBase::OnInit(data);
    mPrivateData = std::dynamic_pointer_cast<TData>(data);
    if (!mPrivateData) mPrivateData = std::make_shared<TData>();
  }

  void ClearUIComponents() override {
    UIBase::ClearUIComponents();
    mPrivateData.reset();
  }

 private:
  std::shared_ptr<TData> mPrivateData;
};

}  // namespace Ostrel
