/*
 * Shows the hero's learned skills as a grid of icons while game time stands still, with an
 * optional pause-menu layout, and holds a second popup that confirms giving up the run. Show opens
 * the panel; OnInit fills it, saves the time scale and sets it to 0, and OnResumeClick or OnClose
 * puts it back. The panel's own tweens use SetUpdate(true), as they must move while time is
 * stopped. Tapping an icon opens a text bubble, with a mask behind it that closes it. The home
 * button opens the confirmation, whose Confirm closes both popups and then ends the run.
 */
#include "run/menu/ui_skills_learned.h"

#include <string>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "core/ui/palette.h"
#include "data/skills/skill_data.h"
#include "engine/app/app.h"
#include "engine/assets/sprite_library.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

namespace Learned = UI::UISkillsLearned;

// Shared by the item and the grid cell, which have to match for the icons to fill their cells.
constexpr float kItemSize = 150;

// Null without an atlas, for an empty name or when the lookup finds nothing. Callers then leave
// the sprite they have.
const engine::gfx::Sprite* SkillIconSprite(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

// Null when no battle scene is open, so callers must check it. Serves as the source of a default
// hero and as the target of giving up.
UIBattleScene* OpenRun() {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<UIBattleScene>() : nullptr;
}

// A button of the pause menu: a plate with a localized caption.
void MenuButton(UINode& n, std::string_view key, engine::Color color) {
  // The caption ignores raycasts so that taps on the text reach the plate, which carries the
  // button.
  n.Image().Color(color).Button();
  n.Child("Text", [&](UINode& t) { t.Stretch(10, 6, 10, 6).LocText(key, 40).BestFit(20, 40).Bold().NoRaycast(); });
}

}  // namespace

// ------------------------------------------------------------------ list item

engine::GameObject* Learned::SkillItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kItemSize, kItemSize);
  auto* item = root.Add<SkillItem>();
  root.Child("FrameIcon", [&](UINode& f) {
    // Image and button sit on the same node, so both binds refer to the frame. The icon above it
    // ignores raycasts to let taps through.
    f.Size(kItemSize, kItemSize)
        .Image()
        .Color(engine::Color::White())
        .Button()
        .Bind(item->FrameIcon)
        .Bind(item->FrameButton);
    f.Child("SkillIcon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->SkillIcon); });
    f.Child("isUpgradeImage", [&](UINode& u) {
      u.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-4, -4)
          .Size(46, 46)
          .Image()
          .Color(Palette::kGold)
          .NoRaycast()
          .Active(false)
          .Bind(item->isUpgradeImage);
      u.Child("Text", [](UINode& t) { t.Stretch().Text("+", 40).Bold().TextColor(Palette::kInk).NoRaycast(); });
    });
  });
  return root.go();
}

// A sprite that is not found leaves the current one in place. The upgrade mark is set both ways,
// so a pooled item loses an old mark, and it shows at level 2 exactly, not above.
void Learned::SkillItem::SetData(const SkillData& skill) {
  if (FrameIcon)
    if (const auto* frame = SkillIconSprite(skill.IconFrameName)) FrameIcon->set_sprite(frame);
  if (SkillIcon)
    if (const auto* icon = SkillIconSprite(skill.IconName)) SkillIcon->set_sprite(icon);
  if (isUpgradeImage) isUpgradeImage->SetActive(skill.Level == 2);
}

// Hides the frame until its tween runs. Only the frame is scaled: the root keeps its size and
// scale, which ShowBubble needs to place the bubble.
void Learned::SkillItem::ResetState() {
  if (FrameIcon) FrameIcon->transform()->set_localScale(engine::Vec3(0, 0, 1));
}

// Not filed in the cache here, because Init appends the tween to its list sequence. Without a
// frame the result is an empty tween.
engine::Tween Learned::SkillItem::PlayAnimationOfScale() {
  if (!FrameIcon) return {};
  return engine::DOScale(FrameIcon->transform(), 1.0f, 0.1f).SetUpdate(true);
}

// Adds to the existing listeners rather than replacing them. OnRecycle clears them, so a reused
// item does not open the bubble of its former skill.
void Learned::SkillItem::AddClickEvent(std::function<void()> action) {
  if (FrameButton) FrameButton->onClick().AddListener(std::move(action));
}

// Kills the scale tween and drops the listeners before the base call, so the item goes back with
// nothing of this use still attached.
void Learned::SkillItem::OnRecycle() {
  if (FrameIcon) engine::DOKill(FrameIcon->transform());
  if (FrameButton) FrameButton->onClick().RemoveAllListeners();
  PoolObj::OnRecycle();
}

// ------------------------------------------------------------------ bubble

void Learned::SkillTipsBubble::SetData(const SkillData& skill) {
  if (SkillName) SkillName->set_text(skill.Name());
  if (SkillDes) SkillDes->set_text(UtilExtension::AsLocalization(skill.CurDes()));
}

// Kills the pop still running, so that two tweens do not pull at the same scale, and starts again
// from 0.6. The template's pivot is bottom centre, so world is the bubble's foot and it grows
// upward from there.
void Learned::SkillTipsBubble::SetPositionAt(engine::Vec3 world) {
  auto* rect = transform();
  engine::DOKill(rect);
  rect->set_localScale(engine::Vec3(0.6f, 0.6f, 1));
  rect->set_position(world);
  engine::DOScale(rect, 1.0f, 0.2f).SetUpdate(true);
}

// The pop tween is not in the type cache that the panel clears on closing, so it has to be killed
// here.
void Learned::SkillTipsBubble::OnDestroy() {
  engine::DOKill(transform());
  engine::Component::OnDestroy();
}

// ------------------------------------------------------------------ panel

engine::GameObject* UISkillsLearned::BuildTemplate(engine::GameObject* parent) {
  // Sibling order sets the layers: popup card, bubble mask, bubble, and the black mask last. The
  // bubble must stay after its mask, or the mask would cover it.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISkillsLearned>();
  auto frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(900, 1100).Card("Background").Title("已学技能").NoClose().MaskCatcher());
  frame.mask.Bind(panel->Mask).Bind(panel->MaskClick);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("ScrollView", [&](UINode& sv) {
      // The lower margin of 330 leaves room for the pause buttons: resume starts at 170 and is 130
      // high, so it ends at 300.
      sv.Stretch(40, 330, 40, 130).Bind(panel->ScrollView);
      sv.VerticalScroll([&](UINode& c) { c.Grid({kItemSize, kItemSize}, {26, 26}).Bind(panel->Content); });
    });
    bg.Child("CloseText", [&](UINode& t) {
      t.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, 40)
          .Size(760, 60)
          .LocText("点击空白处关闭", 34)
          .BestFit(18, 34)
          .TextColor(Palette::kMuted);
      t.NoRaycast().Bind(panel->CloseText);
    });
    // The pause menu: resume, sound and home.
    bg.Child("ResumeButton", [&](UINode& r) {
      r.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 170).Size(420, 130).Active(false).Bind(panel->ResumeButton);
      r.Child("ButtonBody", [&](UINode& b) {
        // The rest position of -5 is also where the press animation in OnResumeClick ends; change
        // them together.
        b.Size(420, 130).At(0, -5);
        MenuButton(b, "继续游戏", Palette::kButton);
        b.Bind(panel->ButtonBody);
      });
    });
    bg.Child("VolumeSwitch", [&](UINode& v) {
      v.Anchor(0, 0)
          .Pivot(0, 0)
          .At(50, 180)
          .Size(160, 120)
          .Image()
          .Color(Palette::kToggleOff)
          .Button()
          .Active(false)
          .Bind(panel->VolumeSwitch);
      v.Child("VolumeIcon",
              [&](UINode& i) { i.Stretch(18, 18, 18, 18).Image(audioIcons[0]).NoRaycast().Bind(panel->VolumeIcon); });
    });
    bg.Child("HomeSwitch", [&](UINode& h) {
      h.Anchor(1, 0)
          .Pivot(1, 0)
          .At(-50, 180)
          .Size(160, 120)
          .Image()
          .Color(Palette::kToggleOff)
          .Button()
          .Active(false)
          .Bind(panel->HomeSwitch);
      h.Child("Text", [](UINode& t) { t.Stretch(6, 6, 6, 6).LocText("主页", 34).BestFit(16, 34).Bold().NoRaycast(); });
    });
  });
  root.Child("BubbleMask", [&](UINode& n) {
    n.Stretch().Image().Color({0, 0, 0, 0.01f}).Active(false);
    n.Add<UIFullScreenPanel>();
    n.Bind(panel->BubbleMask);
    // Can only be set once the bind above has filled the pointer. This mask serves each bubble
    // opened while the panel is up, unlike the closing mask, which Init sets to one click.
    panel->BubbleMask->oneClick = false;
  });
  root.Child("SkillTipsBubble", [&](UINode& b) {
    b.Pivot(0.5f, 0).Size(640, 240).Image().Color({0.1f, 0.12f, 0.22f, 0.97f}).NoRaycast().Active(false);
    b.Add<Learned::SkillTipsBubble>();
    // Must come before the children below, which bind their texts through this pointer.
    b.Bind(panel->SkillTipsBubble);
    b.Add<UIReBuildLayout>();
    b.Bind(panel->BubbleLayout);
    b.Child("SkillNameBar", [&](UINode& bar) {
      bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).Do([](UINode& n) { n.rect()->set_sizeDelta({0, 70}); });
      bar.Image().Color({0.2f, 0.24f, 0.4f, 1}).NoRaycast().Bind(panel->SkillTipsBubble->SkillNameBar);
      bar.Child("SkillName", [&](UINode& t) {
        t.Stretch(20, 4, 20, 4)
            .Text("", 38)
            .BestFit(20, 38)
            .Bold()
            .TextColor(Palette::kGold)
            .NoRaycast()
            .Bind(panel->SkillTipsBubble->SkillName);
      });
    });
    b.Child("SkillDes", [&](UINode& t) {
      // The upper margin of 80 clears the name bar, which is 70 high, by 10.
      t.Stretch(24, 16, 24, 80)
          .Text("", 30, engine::ui::TextAnchor::UpperLeft)
          .BestFit(16, 30)
          .TextColor(Palette::kText)
          .NoRaycast()
          .Bind(panel->SkillTipsBubble->SkillDes);
    });
  });
  root.Child("BlackMask", [&](UINode& n) {
    // Starts transparent and inactive, and OnResumeClick fades it in. It ignores raycasts, so it
    // does not stop a second press on resume; resuming_ does that.
    n.Stretch().Image().Color({0, 0, 0, 0}).NoRaycast().Active(false).Bind(panel->BlackMask);
  });
  return root.go();
}

// Skips null entries and the five types tested below, and keeps the hero's order. The copied
// shared pointers also keep the skills alive for the click handlers made in Init.
std::vector<std::shared_ptr<SkillData>> UISkillsLearned::ListedSkills(const CharacterBase& hero) {
  std::vector<std::shared_ptr<SkillData>> out;
  for (const auto& skill : hero.CurSkills()) {
    if (!skill) continue;
    if (skill->HasType(SkillType::Weapon) || skill->HasType(SkillType::Pet) || skill->HasType(SkillType::Artifact) ||
        skill->HasType(SkillType::Mount) || skill->HasType(SkillType::Traveler))
      continue;
    out.push_back(skill);
  }
  return out;
}

// Does nothing while the panel is open. A second one would save the time scale already set to 0
// and restore that on closing. hero may be null, as OnInit then falls back to the player of the
// open run.
void UISkillsLearned::Show(CharacterBase* hero) {
  UIManager* ui = GameEntry::UI();
  if (!ui || ui->GetUI<UISkillsLearned>()) return;
  auto record = std::make_shared<UISkillsLearnedData>();
  record->CharacterBase = hero;
  ui->OpenUI<UISkillsLearned>(UILevel::PopUI, std::move(record));
}

void UISkillsLearned::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Cleared on each opening, since OnResumeClick sets it and would otherwise ignore the button on
  // a reused panel.
  resuming_ = false;
  if (!Data()->CharacterBase)
    if (UIBattleScene* run = OpenRun()) Data()->CharacterBase = run->Player;
  Init();
  // Save first, then stop. The other way round 0 would be saved, and closing would leave the game
  // frozen.
  _defaultGameSpeed = engine::Time::timeScale();
  engine::Time::set_timeScale(0);
}

void UISkillsLearned::Init() {
  const bool setting = Data()->IsSettingLayout;
  if (MaskClick) MaskClick->oneClick = true;
  if (Background) {
    // Held weakly because the callbacks below can run after the panel is gone.
    engine::Weak<UISkillsLearned> self(this);
    auto pulse = engine::Tweens::Sequence();
    // The pulse lasts 0.01 + 0.25 + 0.01 + 0.3 + 0.01 + 0.2 = 0.78 s. Tapping outside starts to
    // close the panel only after that.
    pulse.AppendInterval(0.01f)
        .Append(engine::DOScale(Background, 1.1f, 0.25f).SetEase(engine::Ease::OutQuad))
        .AppendInterval(0.01f)
        .Append(engine::DOScale(Background, 0.96f, 0.3f).SetEase(engine::Ease::InOutQuad))
        .AppendInterval(0.01f)
        .Append(engine::DOScale(Background, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad))
        .SetUpdate(true)
        .OnComplete([self, setting] {
          UISkillsLearned* p = self.Get();
          // The pause-menu layout gets no tap-outside close; it is left through its buttons.
          if (!p || setting || !p->MaskClick) return;
          p->MaskClick->AddOnClickEvent([self] {
            if (UISkillsLearned* q = self.Get(); q && GameEntry::UI()) GameEntry::UI()->CloseUI(q);
          });
        });
    TweenCacheHelper::AsTypeCache<UISkillsLearned>(pulse);
  }
  // Everything optional starts hidden here, whatever state an earlier use left. InitSettingLayout,
  // called last, turns its own parts back on.
  if (SkillTipsBubble) SkillTipsBubble->gameObject()->SetActive(false);
  if (BubbleMask) BubbleMask->gameObject()->SetActive(false);
  if (CloseText) CloseText->SetActive(!setting);
  if (ResumeButton) ResumeButton->SetActive(false);
  if (VolumeSwitch) VolumeSwitch->gameObject()->SetActive(false);
  if (HomeSwitch) HomeSwitch->gameObject()->SetActive(false);
  if (BlackMask) BlackMask->gameObject()->SetActive(false);

  CharacterBase* hero = Data()->CharacterBase;
  if (!hero) return;
  // Icons pop in one after another: 0.1 s of delay, then 0.11 s each, so ten skills take 1.2 s.
  auto list = engine::Tweens::Sequence();
  list.AppendInterval(0.1f);
  PoolManager* pool = GameEntry::Pool();
  for (const auto& skill : ListedSkills(*hero)) {
    auto* item = pool ? pool->CreateObj<Learned::SkillItem>(Content) : nullptr;
    if (!item) continue;
    // A pooled item may already have a place among the children. Moving it to the end keeps the
    // grid in list order.
    item->transform()->SetAsLastSibling();
    item->SetData(*skill);
    item->ResetState();
    engine::Weak<Learned::SkillItem> weakItem(item);
    // The handler holds the skill by shared pointer, so its data outlives the hero's list, and the
    // item weakly, so a tap on a vanished item does nothing.
    item->AddClickEvent([this, weakItem, skill] {
      if (Learned::SkillItem* it = weakItem.Get()) ShowBubble(it, *skill);
    });
    list.AppendInterval(0.01f).Append(item->PlayAnimationOfScale());
    // Remembered so that OnClose can give the items back to the pool.
    items_.push_back(item);
  }
  if (BubbleMask)
    BubbleMask->AddOnClickEvent([this] {
      if (SkillTipsBubble) SkillTipsBubble->gameObject()->SetActive(false);
      if (BubbleMask) BubbleMask->gameObject()->SetActive(false);
    });
  list.SetUpdate(true);
  TweenCacheHelper::AsTypeCache<UISkillsLearned>(list);
  if (setting) InitSettingLayout();
}

// The texts go in and the bubble is switched on before the layout is rebuilt, so the rebuild works
// with the new texts.
void UISkillsLearned::ShowBubble(Learned::SkillItem* item, const SkillData& skill) {
  if (!SkillTipsBubble || !item) return;
  SkillTipsBubble->SetData(skill);
  SkillTipsBubble->gameObject()->SetActive(true);
  if (BubbleLayout) BubbleLayout->ReBuildLayout();
  if (BubbleMask) BubbleMask->gameObject()->SetActive(true);
  // The bubble's foot sits half an icon above the icon's middle.
  engine::RectTransform* rect = item->transform();
  engine::Vec3 at = rect->position();
  // sizeDelta is in local units, so lossyScale turns it into world units: 150 * 0.5 = 75, or 37.5
  // at a scale of 0.5.
  at.y += rect->sizeDelta().y * 0.5f * rect->lossyScale().y;
  SkillTipsBubble->SetPositionAt(at);
}

void UISkillsLearned::InitSettingLayout() {
  if (CloseText) CloseText->SetActive(false);
  if (ResumeButton) ResumeButton->SetActive(true);
  if (HomeSwitch) HomeSwitch->gameObject()->SetActive(true);
  if (VolumeSwitch) VolumeSwitch->gameObject()->SetActive(true);
  AudioManager* audio = GameEntry::Audio();
  // Muted means that both volumes are exactly 0. With only one of them at 0, or without an audio
  // manager, the icon shows sound on.
  _nowCloseAudioState = audio && audio->BGMVolume() == 0 && audio->SoundVolume() == 0;
  RefreshVolumeIcon();
  // A handle of 0 means not registered, so running this again does not add a second listener.
  // OnClose sets the handles back to 0.
  if (ButtonBody && !resumeListener_) resumeListener_ = ButtonBody->onClick().AddListener([this] { OnResumeClick(); });
  if (HomeSwitch && !homeListener_) homeListener_ = HomeSwitch->onClick().AddListener([this] { OnHomeClick(); });
  if (VolumeSwitch && !volumeListener_)
    volumeListener_ = VolumeSwitch->onClick().AddListener([this] { OnVolumeClick(); });
}

// Icon 0 stands for sound on and icon 1 for muted. An unknown sprite name leaves the present icon.
void UISkillsLearned::RefreshVolumeIcon() {
  if (!VolumeIcon) return;
  const std::string_view name = audioIcons[_nowCloseAudioState ? 1 : 0];
  if (const auto* sprite = engine::SpriteLibrary::Get(name)) VolumeIcon->set_sprite(sprite);
}

// The game runs again at once, while the panel fades for 0.4 s and only then closes. The flag
// stops further presses in that time from starting the animation and the close again.
void UISkillsLearned::OnResumeClick() {
  if (resuming_) return;
  resuming_ = true;
  engine::Time::set_timeScale(_defaultGameSpeed);
  if (BlackMask) BlackMask->gameObject()->SetActive(true);
  if (ButtonBody) {
    auto press = engine::Tweens::Sequence();
    // Down to -10 and back to the rest position of -5, 0.2 s each, which takes as long as the fade
    // below.
    press.Append(engine::DOAnchorPosY(ButtonBody->transform(), -10, 0.2f))
        .Append(engine::DOAnchorPosY(ButtonBody->transform(), -5, 0.2f))
        .SetUpdate(true);
    TweenCacheHelper::AsTypeCache<UISkillsLearned>(press);
  }
  engine::Weak<UISkillsLearned> self(this);
  auto close = [self] {
    if (UISkillsLearned* p = self.Get(); p && GameEntry::UI()) GameEntry::UI()->CloseUI(p);
  };
  // Without the mask there is no fade to wait for, so the panel closes right away.
  if (!BlackMask) return close();
  TweenCacheHelper::AsTypeCache<UISkillsLearned>(
      engine::DOFade(BlackMask, 0.5f, 0.4f).SetUpdate(true).OnComplete(close));
}

// Moves music and effects together between 0 and 1. Music at 0.3 goes to 0 on the first press and
// to 1 on the second.
void UISkillsLearned::OnVolumeClick() {
  AudioManager* audio = GameEntry::Audio();
  if (!audio) return;
  const float volume = _nowCloseAudioState ? 1.0f : 0.0f;
  audio->set_SoundVolume(volume);
  audio->set_BGMVolume(volume);
  _nowCloseAudioState = !_nowCloseAudioState;
  RefreshVolumeIcon();
}

// This panel stays open beneath the confirmation, so the game remains paused until the player
// decides.
void UISkillsLearned::OnHomeClick() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UISkillsLearnedTips>(UILevel::PopUI);
}

void UISkillsLearned::OnClose() {
  // After a resume the speed is already back, and setting the same value again changes nothing.
  // The other ways of closing rely on this line.
  engine::Time::set_timeScale(_defaultGameSpeed);
  if (ButtonBody && resumeListener_) ButtonBody->onClick().RemoveListener(resumeListener_);
  if (HomeSwitch && homeListener_) HomeSwitch->onClick().RemoveListener(homeListener_);
  if (VolumeSwitch && volumeListener_) VolumeSwitch->onClick().RemoveListener(volumeListener_);
  resumeListener_ = homeListener_ = volumeListener_ = 0;
  // The IsActive check avoids recycling an item that has already gone back to the pool.
  for (Learned::SkillItem* item : items_)
    if (item && item->IsActive) item->RecycleSelf();
  items_.clear();
  TweenCacheHelper::ClearTypeCache<UISkillsLearned>();
  UIBaseOf::OnClose();
}

// ------------------------------------------------------------------ give-up confirmation

engine::GameObject* UISkillsLearnedTips::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISkillsLearnedTips>();
  // Its close button kills its own press tween before closing.
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(820, 560)
                                     .Card("Background")
                                     .Title("提示")
                                     .CloseName("CloseButton")
                                     .OwnCloseAction()
                                     .MaskCatcher());
  frame.mask.Bind(panel->Mask).Bind(panel->MaskClick);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("Message", [](UINode& t) {
      t.Stretch(60, 200, 60, 130)
          .LocText("确定要放弃本次冒险吗？", 38)
          .BestFit(20, 38)
          .TextColor(Palette::kText)
          .NoRaycast();
    });
    bg.Child("CancleButton", [&](UINode& b) {
      // On a card 820 wide the anchors 0.27 and 0.73 put the centres about 377 apart, which leaves
      // some 77 between the two buttons of width 300.
      b.Anchor(0.27f, 0).Pivot(0.5f, 0).At(0, 50).Size(300, 120);
      MenuButton(b, "取消", Palette::kToggleOff);
      b.Bind(panel->CancleButton);
    });
    bg.Child("ConfirmButton", [&](UINode& b) {
      b.Anchor(0.73f, 0).Pivot(0.5f, 0).At(0, 50).Size(300, 120);
      MenuButton(b, "确定", Palette::kButton);
      b.Bind(panel->ConfirmButton);
    });
  });
  return root.go();
}

void UISkillsLearnedTips::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  // The pressed button is passed in so that a tween still running on it is killed before the popup
  // closes. A null button is skipped and the popup closes all the same.
  auto closeThis = [this](MyButton* button) {
    if (button) engine::DOKill(button->transform());
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  };
  // Listener handles are kept so that OnClose removes just these and leaves other listeners on the
  // buttons alone.
  if (ConfirmButton) confirmListener_ = ConfirmButton->onClick().AddListener([this] { Confirm(); });
  if (CancleButton)
    cancelListener_ = CancleButton->onClick().AddListener([this, closeThis] { closeThis(CancleButton); });
  if (CloseButton) closeListener_ = CloseButton->onClick().AddListener([this, closeThis] { closeThis(CloseButton); });
  if (MaskClick) {
    MaskClick->oneClick = true;
    MaskClick->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  }
}

// Closes this popup, then the skill panel, whose OnClose restores the game speed, and only then
// gives up the run. After the first CloseUI no member is used, only the local ui pointer and a
// free function, so keep it that way.
void UISkillsLearnedTips::Confirm() {
  if (ConfirmButton) engine::DOKill(ConfirmButton->transform());
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  ui->CloseUI(this);
  ui->CloseUI<UISkillsLearned>();
  // Only the run's pause menu leads here; without a run there is nothing to give up.
  if (UIBattleScene* run = OpenRun()) run->GiveUp();
}

void UISkillsLearnedTips::OnClose() {
  if (ConfirmButton && confirmListener_) ConfirmButton->onClick().RemoveListener(confirmListener_);
  if (CancleButton && cancelListener_) CancleButton->onClick().RemoveListener(cancelListener_);
  if (CloseButton && closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
  confirmListener_ = cancelListener_ = closeListener_ = 0;
  // The mask and card were handed to PopIn, so tweens on them are killed directly, apart from the
  // type cache cleared below.
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UISkillsLearnedTips>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
