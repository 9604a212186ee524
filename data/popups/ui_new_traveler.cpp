/*
 * Presents a newly obtained hero in a popup. BuildTemplate lays out the nodes and binds them to
 * the panel's pointer fields; OnInit then fills those fields from the hero in the panel data,
 * checking each pointer before use. The close button leads to OnCloseClick, which runs the
 * caller's callback and asks the UI manager to close the panel. OnClose ends what OnInit started:
 * the endless turn of the light and the button listener.
 */
#include "data/popups/ui_new_traveler.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/tables/traveler_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/sprite_library.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

constexpr std::string_view kSound = "YX_Reward";
constexpr std::string_view kFigureSkeleton = "hero";

}  // namespace

engine::GameObject* UINewTraveler::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UINewTraveler>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(860, 1180).Title("获得新冒险者").OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->btnClose);
  frame.card.Bind(panel->Bg)
      .Child("Light", [&](UINode& n) { n.At(0, 90).Size(560, 560).Image(spLight[0]).NoRaycast().Bind(panel->Light); })
      .Child("Figure",
             [&](UINode& n) {
               n.At(0, -150).Size(220, 320);
               n.Add<engine::anim::SkeletonFigure>();
               n.Bind(panel->Figure);
               // Bind has just set Figure, so these three calls must stay after it; before that
               // the field is still null.
               panel->Figure->SetSkeletonData(kFigureSkeleton);
               panel->Figure->SetStartingAnimation("idle", true);
               panel->Figure->CreatePlaceholderVisual();
             })
      .Child("txtName",
             [&](UINode& t) {
               t.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 300)
                   .Size(640, 90)
                   .Text("", 60)
                   .BestFit(28, 60)
                   .Bold()
                   .TextColor(kText)
                   .Bind(panel->txtName);
             })
      .Child("Skills", [&](UINode& row) {
        row.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 120).Size(600, 160);
        // The array is a local captured by reference, so this relies on Child running each lambda
        // before it returns.
        engine::ui::Image** icons[] = {&panel->SkillIcon1, &panel->SkillIcon2, &panel->SkillIcon3};
        for (int i = 0; i < 3; ++i)
          row.Child("SkillIcon" + std::to_string(i + 1), [&, i](UINode& n) {
            // For i = 0, 1, 2 the offsets are -200, 0 and 200 from the row's centre, which leaves
            // 50 units between icons 150 wide.
            n.At(static_cast<float>(i - 1) * 200.0f, 0).Size(150, 150).Image().NoRaycast().Bind(*icons[i]);
          });
      });
  return root.go();
}

void UINewTraveler::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Bg);
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kSound);
  if (btnClose) closeListener_ = btnClose->onClick().AddListener([this] { OnCloseClick(); });
  // Sound, pop-in and the close listener are set up before this check, so a popup opened without a
  // hero can still be closed.
  TravelerData* hero = Data()->TravelerData;
  if (!hero) return;
  // Marked before any artwork is looked up, so a missing atlas or sprite has no effect on it.
  hero->SetHasGet(true);
  // Rarity is one-based and the array zero-based: rarity 3 gives index 2, "Img_goty_light3".
  // Rarity 0 gives -1, which the range check rejects while the value is still signed; the
  // template's first light then stays.
  const int light = hero->Rare - 1;
  // The light turns whichever sprite it ends up with. The tween never finishes by itself, so turn_
  // keeps it for OnClose to kill.
  if (Light) {
    if (light >= 0 && light < static_cast<int>(spLight.size()) && GameEntry::Atlas())
      if (const auto* sprite = GameEntry::Atlas()->LoadSprite(AtlasType::UIPanelAtlas2,
                                                              spLight[static_cast<std::size_t>(light)]))
        Light->set_sprite(sprite);
    // Screen y is up: a clockwise quarter turn is -90 degrees, one a second, without end.
    turn_ = engine::DOLocalRotate(Light->transform(), {0, 0, -90}, 1.0f, engine::RotateMode::LocalAxisAdd)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
  }
  if (txtName) txtName->set_text(UtilExtension::AsLocalization(hero->Name));
  // The hero's own figure where it has one; the generic hero otherwise.
  if (Figure && !hero->AssetName.empty() && engine::DataFolder::Exists("Skeletons/" + hero->AssetName + ".json")) {
    Figure->SetSkeletonData(hero->AssetName);
    if (engine::GameObject* visual = Figure->visual()) {
      // The size comes from the skeleton loaded above, so this has to follow SetSkeletonData.
      visual->transform()->set_sizeDelta(Figure->skeletonData().size());
      if (auto* image = visual->GetComponent<engine::ui::Image>())
        image->set_sprite(engine::SpriteLibrary::Get("Skeleton_" + hero->AssetName));
    }
  }
  // A hero with two skills fills the first two icons and leaves the third as the template built
  // it.
  engine::ui::Image* icons[] = {SkillIcon1, SkillIcon2, SkillIcon3};
  for (std::size_t i = 0; i < 3; ++i)
    if (icons[i] && i < hero->SkillIcon.size() && GameEntry::Atlas())
      if (const auto* sprite = GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, hero->SkillIcon[i]))
        icons[i]->set_sprite(sprite);
  if (GameManager* gm = GameEntry::GM()) gm->UnlockSystemWhenBackHome(GameSystemID::冒险者);
}

// The callback is used by reference out of the panel data, so it runs before the panel is told to
// close.
void UINewTraveler::OnCloseClick() {
  if (const auto& onClose = Data()->OnClose) onClose();
  GameEntry::UI()->CloseUI(this);
}

void UINewTraveler::OnClose() {
  turn_.Kill();
  // Zero stands for no listener; resetting the handle keeps a repeated call from removing it
  // twice.
  if (btnClose && closeListener_) btnClose->onClick().RemoveListener(closeListener_);
  closeListener_ = 0;
  TweenCacheHelper::ClearTypeCache<UINewTraveler>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
