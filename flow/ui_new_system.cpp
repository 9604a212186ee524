/*
 * Plays a timed announcement over a dimmed screen: title, icon and description spring in one after
 * another, then the icon flies to a target. BuildTemplate creates these parts at scale 0 and binds
 * them to the panel; OnOpen starts PlayAnnouncement, which brings them to scale 1. The routine
 * reads its content, target and closing action from the panel's data record, and closes the panel
 * itself at the end.
 */
#include "flow/ui_new_system.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/game_system_data.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

void Play(std::string_view sound) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(sound);
}

// The waits run whether or not a tween was started, so the sequence keeps its timing when a widget
// is missing. A null row leaves the icon's sprite unset and the description empty.
engine::Routine PlayAnnouncement(UINewSystem* panel) {
  using engine::Ease;
  const GameSystemData* row = panel->Data()->GameSystemData;
  if (panel->Title) engine::DOScale(panel->Title->transform(), 1.0f, UINewSystem::kSpring).SetEase(Ease::OutBack);
  co_await engine::WaitSeconds(UINewSystem::kSpring);

  Play("YX_NewNew");
  // The parent group is scaled and moved rather than the icon, since the template puts the zero
  // scale on the group.
  engine::RectTransform* iconGroup = panel->SystemIcon ? panel->SystemIcon->transform()->parent() : nullptr;
  if (panel->SystemIcon && row) {
    if (AtlasManager* atlas = GameEntry::Atlas())
      panel->SystemIcon->set_sprite(atlas->LoadSprite(AtlasType::UIPanelAtlas, row->IconName));
    panel->SystemIcon->SetNativeSize();
  }
  if (iconGroup) engine::DOScale(iconGroup, 1.0f, UINewSystem::kSpring).SetEase(Ease::OutBack);
  co_await engine::WaitSeconds(UINewSystem::kSpring);

  if (panel->Des) {
    panel->Des->set_text(row ? UtilExtension::AsLocalization(row->Des) : std::string());
    engine::DOScale(panel->Des->transform(), 1.0f, UINewSystem::kSpring).SetEase(Ease::OutBack);
  }
  // Counts from the start of the description's spring, so the reading time includes it.
  co_await engine::WaitSeconds(UINewSystem::kDesHold);

  // The target is looked up only at this point and may be null; the icon then stays put while the
  // wait below still runs.
  if (engine::RectTransform* target = panel->Data()->TargetPos.Get(); target && iconGroup)
    engine::DOMove(iconGroup, target->position(), UINewSystem::kFlight).SetEase(Ease::InBack);
  co_await engine::WaitSeconds(UINewSystem::kFlight);

  Play("YX_NewReach");
  // The action is taken off the record first: it may open the next announcement.
  std::function<void()> onClose = std::move(panel->Data()->OnClose);
  panel->Data()->OnClose = nullptr;
  // Runs before CloseUI, so the panel has not yet been told to close while the action executes.
  if (onClose) onClose();
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
}

}  // namespace

engine::GameObject* UINewSystem::BuildTemplate(engine::GameObject* parent) {
  // The title, the icon group and the description start at scale 0 and spring in.
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0, 0, 0, 0.75f});
  auto* panel = root.Add<UINewSystem>();
  // A card behind the announcement, so that it stands out from what it dims.
  root.Child("Card", [](UINode& c) { c.At(0, 120).Size(980, 820).Image().Color(Palette::kCard).NoRaycast(); });
  root.Child("Title",
             [&](UINode& t) {
               t.At(0, 420)
                   .Size(900, 140)
                   .Scale(0)
                   .LocText("新系统开启", 80)
                   .BestFit(40, 80)
                   .TextColor({1, 0.85f, 0.3f, 1})
                   .Bind(panel->Title);
             })
      .Child("IconGroup",
             [&](UINode& g) {
               g.At(0, 120).Size(300, 300).Scale(0).Child(
                   "SystemIcon", [&](UINode& i) { i.Size(240, 240).Image().NoRaycast().Bind(panel->SystemIcon); });
             })
      .Child("Des", [&](UINode& t) {
        // The text stays empty here because PlayAnnouncement fills it from the row just before the
        // spring.
        t.At(0, -160)
            .Size(900, 200)
            .Scale(0)
            .Text("", 52)
            .BestFit(30, 52)
            .TextColor(engine::Color::White())
            .Bind(panel->Des);
      });
  return root.go();
}

void UINewSystem::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  engine::StartRoutine(this, PlayAnnouncement(this));
}

}  // namespace Ostrel
