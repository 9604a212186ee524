/*
 * Builds and runs the settings pop-up: three switch rows under a title that doubles as a hidden
 * tap counter. BuildTemplate lays out the frame and the rows; OnInit then plays the entrance,
 * reads the music and sound volumes into their rows and clears the tap count. A tap flips the
 * row's own isEnable and repaints it, and the listener added after that calls the audio manager.
 * Row and audio manager each keep their own state, matched up in OnInit.
 */
#include "hub/home/ui_home_setting.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

constexpr float kSettingRowWidth = 720;
constexpr float kSettingRowHeight = 130;

// The static is built on first use, so a hook can be stored before any panel exists. It is shared
// by every opening of the pop-up.
std::function<void()>& GMHook() {
  static std::function<void()> hook;
  return hook;
}

// Volumes are 1 or 0; anything else reads as off.
bool IsOn(float volume) { return std::fabs(volume - 1.0f) < 1e-4f; }

}  // namespace

// ------------------------------------------------------------------ a row

UIHomeSettingItem* UIHomeSettingItem::Build(engine::GameObject* parent, std::string_view name,
                                            std::string_view labelKey) {
  // The nested callback fills this in by reference, so it has to run before Child returns for the
  // code below to see the row.
  UIHomeSettingItem* item = nullptr;
  UINode(parent).Child(std::string(name), [&](UINode& row) {
    row.Size(kSettingRowWidth, kSettingRowHeight).Image().Color(Palette::kCardInner).NoRaycast();
    item = row.Add<UIHomeSettingItem>();
    row.Child("SettingText", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(40, 0).Size(380, 90);
      t.LocText(labelKey, 48, TextAnchor::MiddleLeft)
          .BestFit(24, 48)
          .Bold()
          .TextColor(Palette::kText)
          .NoRaycast()
          .Bind(item->SettingText);
    });
    row.Child("SettingButton", [&](UINode& b) {
      // The off look and the "OFF" caption agree with isEnable's default of false, so a row is
      // consistent even before Init.
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-30, 0).Size(220, 96).Image().Color(item->buttonLooks[1]).Button();
      b.Bind(item->_settingBt);
      item->SettingButton = b.Get<engine::ui::Image>();
      b.Child("ButtonText", [&](UINode& t) {
        t.Stretch().Text("OFF", 44).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(item->ButtonText);
      });
    });
  });
  // The flip comes first, so the listeners added later hear the new state.
  if (item && item->_settingBt)
    item->_settingBt->onClick().AddListener([item] {
      item->isEnable = !item->isEnable;
      item->ChangeButtonState(item->isEnable);
    });
  return item;
}

// Sets the state without going through the click listeners, so opening the pop-up changes no
// volume.
void UIHomeSettingItem::Init(bool enable) {
  ChangeButtonState(enable);
  isEnable = enable;
}

// Only repaints; keeping isEnable in step is left to the caller. True picks look 0, false look 1.
void UIHomeSettingItem::ChangeButtonState(bool enable) {
  if (SettingButton) SettingButton->set_color(buttonLooks[enable ? 0 : 1]);
  if (ButtonText) ButtonText->set_text(enable ? "ON" : "OFF");
}

void UIHomeSettingItem::AddButtonClickEvent(std::function<void(bool)> action) {
  if (!_settingBt || !action) return;
  // isEnable is read at the tap, not when the action is added: a row that is off passes true on
  // its first tap. Each call adds one more listener and replaces none.
  _settingBt->onClick().AddListener([this, action = std::move(action)] { action(isEnable); });
}

// The click listeners hold a bare pointer to this row, so they are taken off before it goes.
void UIHomeSettingItem::OnDestroy() {
  if (_settingBt) {
    _settingBt->onClick().RemoveAllListeners();
    engine::Tweens::Kill(_settingBt->transform());
  }
}

// ------------------------------------------------------------------ the pop-up

void UIHomeSetting::SetGMHook(std::function<void()> hook) { GMHook() = std::move(hook); }

engine::GameObject* UIHomeSetting::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIHomeSetting>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(860, 820).Card("Background").Title(LocKey("设置")).CloseName("CloseButton").MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  panel->CloseButton = frame.Close().Get<MyButton>();
  // The developer gesture sits on the title: nothing shows that it is there.
  frame.Title().Child("GMArea", [&](UINode& g) {
    g.Stretch().Image().Color({0, 0, 0, 0}).Button(std::string_view{}, 0).OnClick([panel] { panel->OnGMClick(); });
  });
  frame.card.Child("Rows", [&](UINode& rows) {
    // Three rows of 130 and two gaps of 24 make 438; another row needs both factors raised.
    rows.At(0, -40)
        .Size(kSettingRowWidth, 3 * kSettingRowHeight + 2 * 24)
        .VLayout(24, TextAnchor::UpperCenter)
        .KeepChildSizes();
    panel->MusicItem = UIHomeSettingItem::Build(rows.go(), "MusicItem", LocKey("音乐"));
    panel->SoundItem = UIHomeSettingItem::Build(rows.go(), "SoundItem", LocKey("音效"));
    panel->VibrationItem = UIHomeSettingItem::Build(rows.go(), "VibrationItem", LocKey("震动"));
  });
  return root.go();
}

void UIHomeSetting::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  InitSettingButtons();
  gmTimes = 0;
}

void UIHomeSetting::InitSettingButtons() {
  AudioManager* audio = GameEntry::Audio();
  if (MusicItem) {
    // With no audio manager the row starts off.
    MusicItem->Init(audio && IsOn(audio->BGMVolume()));
    MusicItem->AddButtonClickEvent([](bool) {
      // The audio manager is looked up again at each tap, so the listener keeps no pointer from
      // the time of opening.
      if (AudioManager* a = GameEntry::Audio()) a->SetBGMVolume();
    });
  }
  if (SoundItem) {
    SoundItem->Init(audio && IsOn(audio->SoundVolume()));
    SoundItem->AddButtonClickEvent([](bool) {
      if (AudioManager* a = GameEntry::Audio()) a->SetSoundVolume();
    });
  }
}

void UIHomeSetting::OnGMClick() {
  if (++gmTimes < kGMTaps) return;
  // An unset hook is an empty function, and calling one would throw.
  if (const std::function<void()>& hook = GMHook()) hook();
}

void UIHomeSetting::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIHomeSetting>();
  // The entrance may still be running on the mask when the pop-up closes.
  if (Mask) engine::Tweens::Kill(Mask);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
