/*
 * Runs a vertical reel of skill faces and then a prize card that grants the drawn skill. OnInit
 * picks the winner before anything moves, so the spin only leads up to it. Update feeds one curve
 * speed to the faces until the duration is over; after that the faces stop one by one at their own
 * wraps through EndAction, and the middle one opens the card. The skill is sent from the card's
 * OnClose, not from its button. Much of this is tied together by face index and by the order in
 * which wrap actions were added, so neither can change alone.
 */
#include "run/merchant/ui_adv_wheel_roulette.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "battle/sim/character_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "run/merchant/merchant_common.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/minigames/minigame_common.h"
#include "run/minigames/minigame_layout.h"
#include "run/run_ui_helpers.h"
#include "run/skills/skill_pick.h"

namespace Ostrel {

namespace {

using UI::UIAdvWheelRoulette::RouletteItem;

using run_ui::IconSprite;

constexpr int kFaces = 4;
constexpr float kFaceStep = 230;
// Faces rest at 230, 0, -230 and -460; the band wraps them from below the
// window back above it.
constexpr float kTop = 1.5f * kFaceStep + kFaceStep;
// The band must be exactly kFaces * kFaceStep long, or wrapped faces would lose their even
// spacing. Here 1.5 * 230 + 230 = 575 and 575 - 920 = -345. The face resting at -460 begins below
// that, so its first step wraps it to about 460, one step above the face at 230.
constexpr float kBottom = kTop - kFaces * kFaceStep;

}  // namespace

// ------------------------------------------------------------------ faces

void RouletteItem::Start() { sourcePositionY = transform()->anchoredPosition().y; }

// Refuses to run on an empty or inverted band. Update and EndAction both act only while run is
// set, so the fmod and the divisions by girth never meet a zero from here.
void RouletteItem::StartToScroll() {
  girth_ = topPositionY - bottomPositionY;
  run = girth_ > 0;
}

// Speed counts whole bands per second, not units: on the 920-unit band a speed of 0.5 moves a face
// 460 units a second.
void RouletteItem::Update() {
  if (!run) return;
  engine::Vec2 p = transform()->anchoredPosition();
  p.y -= girth_ * speed * engine::Time::deltaTime();
  const bool wrapped = p.y < bottomPositionY;
  // Carries the overshoot over to the top so the gaps between faces hold at any frame rate: a face
  // reaching -365 is 20 past the bottom and lands at 575 - 20 = 555. The fmod covers a frame long
  // enough to pass more than one whole band.
  if (wrapped) p.y = topPositionY - std::fmod(bottomPositionY - p.y, girth_);
  // Written before the actions run, because EndAction reads the position back from the transform
  // as the start of its settling move.
  transform()->set_anchoredPosition(p);
  if (!wrapped) return;
  // An action may add to the list: run the actions as they stand.
  std::vector<std::function<void(RouletteItem*)>> actions = _resetPositionAction;
  for (auto& action : actions)
    if (action) action(this);
}

void RouletteItem::SetIcon(const engine::gfx::Sprite* sprite) {
  if (Icon) Icon->set_sprite(sprite);
}

void RouletteItem::SetFrame(const engine::gfx::Sprite* sprite) {
  if (image) image->set_sprite(sprite);
}

void RouletteItem::SetIsUpgrade(bool on) {
  if (IsUpgrade) IsUpgrade->SetActive(on);
}

// The plus badge stands for level 2 exactly; any other level hides it, which matters because the
// same face is reused for many skills.
void RouletteItem::Show(const SkillData& skill) {
  SetIcon(IconSprite(skill.IconName));
  SetFrame(IconSprite(skill.IconFrameName));
  SetIsUpgrade(skill.Level == 2);
}

// The actions capture the panel's raw pointer and the settling tween moves this transform, so
// neither may outlast the face.
void RouletteItem::OnDestroy() {
  _resetPositionAction.clear();
  engine::DOKill(transform());
}

// ------------------------------------------------------------------ roulette

std::vector<std::shared_ptr<SkillData>> UIAdvWheelRoulette::Candidates(bool legendary,
                                                                       const ::Ostrel::CharacterBase* hero) {
  static const SkillList kNone;
  // Without a hero the draw goes ahead as if no skill were held.
  const SkillList& held = hero ? hero->CurSkills() : kNone;
  SkillManager* skills = GameEntry::Skill();
  if (!skills) return {};
  if (legendary) return skills->GetSkillDatasByType(5, SkillType::Legend, held);
  const SkillList normal = skills->GetSkillDatasByType(3, SkillType::Normal, held);
  const SkillList legend = skills->GetSkillDatasByType(2, SkillType::Legend, held);
  std::vector<std::shared_ptr<SkillData>> merged;
  std::size_t n = 0, l = 0;
  // A coin flip per turn takes the next entry from one list, keeping each list's own order, and
  // what is left of the other list is dropped. With 3 Normal and 2 Legend entries the result has 2
  // to 4; if either list is empty the result is empty too.
  while (n < normal.size() && l < legend.size()) {
    if (engine::Random::Value01() > 0.5f) merged.push_back(normal[n++]);
    else merged.push_back(legend[l++]);
  }
  return merged;
}

engine::GameObject* UIAdvWheelRoulette::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvWheelRoulette>();
  panel->curve = Merchant::Curve("RouletteSpeed");
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(560, 1000).At(0, 60).Card("Background").NoPlate().NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("Window", [](UINode& w) { w.Size(300, 720).Image().Color({0.12f, 0.1f, 0.2f, 1}).NoRaycast(); });
    bg.Child("Reel", [&](UINode& reel) {
      reel.Size(300, 720);
      for (int i = 0; i < kFaces; ++i) {
        reel.Child(fmt::format("RouletteItem{}", i), [&](UINode& f) {
          auto* face = f.Add<RouletteItem>();
          f.At(0, kFaceStep - kFaceStep * static_cast<float>(i)).Size(200, 200).Image().NoRaycast().Bind(face->image);
          face->topPositionY = kTop;
          face->bottomPositionY = kBottom;
          f.Child("Icon", [&](UINode& c) { c.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(face->Icon); });
          f.Child("IsUpgrade", [&](UINode& u) {
            u.Anchor(1, 1)
                .Pivot(1, 1)
                .At(-6, -6)
                .Size(60, 60)
                .Text("+", 56)
                .Bold()
                .TextColor({0.4f, 1, 0.4f, 1})
                .NoRaycast()
                .Active(false);
            face->IsUpgrade = u.go();
          });
          // The index is the face's role from here on: 1 rests at 0 and is the middle one, 2 rests
          // just below it and is the first to stop. Adding or reordering faces means changing
          // OnInit and EndAction as well.
          panel->items.push_back(face);
        });
      }
    });
    // Covers above and below the window hide the faces while they wrap.
    bg.Child("CoverTop", [](UINode& c) {
      // Centre 560 and height 400 cover 360 to 760, starting right at the edge of the 720-high
      // window. A 200-high face placed at kTop spans 475 to 675 and is fully behind it.
      c.At(0, 360 + 200).Size(560, 400).Image().Color({0.2f, 0.14f, 0.3f, 1}).NoRaycast();
    });
    bg.Child("CoverBottom", [](UINode& c) {
      c.At(0, -360 - 200).Size(560, 400).Image().Color({0.2f, 0.14f, 0.3f, 1}).NoRaycast();
    });
    bg.Child("Frame", [](UINode& f) { f.Size(320, 250).Image().Color({1, 0.85f, 0.3f, 0.35f}).NoRaycast(); });
    bg.Child("Title", [](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -10)
          .Size(540, 100)
          .LocText("技能", 64)
          .Bold()
          .BestFit(28, 64)
          .TextColor({0.84f, 1, 0.29f, 1})
          .NoRaycast();
    });
  });
  return root.go();
}

void UIAdvWheelRoulette::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  _isEnd = false;
  prizeOpened_ = false;
  elapsed_ = 0;
  skillList = Candidates(Data()->IsLegendary, Data()->CharacterBase);
  if (skillList.empty()) {
    engine::log::Errorf("技能轮盘没有可选的技能");
  } else {
    _targetIndex = engine::Random::Range(0, static_cast<int>(skillList.size()));
    // The wheel's shared record gets the same skill that the reel will stop on.
    if (Data()->WheelReward) Data()->WheelReward->SkillData = skillList[static_cast<std::size_t>(_targetIndex)];
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    RouletteItem* face = items[i];
    // If OnInit ran again on the same faces, leftover actions would still be there and would stop
    // or redraw them a second time.
    face->_resetPositionAction.clear();
    face->AddResetPositionEvent([this](RouletteItem* f) {
      if (!skillList.empty())
        f->Show(*skillList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skillList.size())))]);
    });
    // The modulo repeats skills when there are fewer candidates than faces: two candidates show as
    // 0, 1, 0, 1.
    if (!skillList.empty()) face->Show(*skillList[i % skillList.size()]);
    // Faces reach the bottom in the order 3, 2, 1, 0, so stopping on face 2 makes the middle face
    // the very next to wrap.
    if (i == 2) face->AddResetPositionEvent([this](RouletteItem* f) { EndAction(f); });
  }
  for (RouletteItem* face : items) face->StartToScroll();
  spinning_ = !skillList.empty();
  PopupFrame::PopIn(this, Mask, Background);
}

void UIAdvWheelRoulette::Update() {
  if (!spinning_) return;
  // The curve is sampled in seconds since opening, not as a fraction of the duration, and the
  // first frame reads it at 0.
  speed = curve.Evaluate(elapsed_);
  for (RouletteItem* face : items) face->speed = speed;
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ / duration >= 1) {
    // From here the speed is no longer updated; faces keep the last value and roll on until their
    // own wrap stops them.
    _isEnd = true;
    spinning_ = false;
  }
}

void UIAdvWheelRoulette::EndAction(RouletteItem* face) {
  // Face 2 calls this at every wrap of the spin, and it does nothing until the time is up.
  // Clearing run afterwards keeps a face from settling twice and stops Update from fighting the
  // tween over its position.
  if (!_isEnd || !face->run) return;
  face->run = false;
  const float girth = face->Girth();
  // The speed divides the tween times below, so zero or a negative value is replaced by 1.
  const float s = face->speed > 0 ? face->speed : 1;
  engine::RectTransform* t = face->transform();
  const float y = t->anchoredPosition().y;
  const float src = face->sourcePositionY;
  engine::Tween settle = engine::Tweens::Sequence();
  float from = y;
  // Passes the rest position, swings back and then settles. Each leg lasts distance / girth / s,
  // which keeps the scrolling pace: the middle face at speed 1 goes from 575 to 150 in 0.46 s, to
  // -100 in 0.27 s and to 0 in 0.11 s.
  for (float target : {src + 150, src - 100, src}) {
    settle.Append(engine::DOAnchorPosY(t, target, std::fabs(from - target) / girth / s));
    from = target;
  }
  // The prize waits for this face alone; face 3, which wraps last, may still be settling behind
  // the cover.
  const bool middle = items.size() > 1 && face == items[1];
  if (middle)
    settle.OnComplete([this] {
      BehaviourExtend::WaitToPlayByRoutine(
          this,
          [this] {
            // The flag allows one prize per opening, and _targetIndex is a valid index only while
            // the list has entries.
            if (prizeOpened_ || skillList.empty()) return;
            prizeOpened_ = true;
            auto record = std::make_shared<UIAdvWheelRouletteRewardData>();
            record->CharacterBase = Data()->CharacterBase;
            record->SkillData = skillList[static_cast<std::size_t>(_targetIndex)];
            GameEntry::UI()->OpenUI<UIAdvWheelRouletteReward>(UILevel::PopUI, record);
          },
          0.2f);
    });
  TweenCacheHelper::AsTypeCache<UIAdvWheelRoulette>(settle);
  // From the first stop on, every face stops at its next wrap; the middle one on the drawn skill.
  if (face == items[2]) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // This face has carried its own EndAction since OnInit.
      if (items[i] == face) continue;
      items[i]->AddResetPositionEvent([this](RouletteItem* f) { EndAction(f); });
      // Actions run in the order they were added: the random pick from OnInit, then EndAction,
      // then this one. It must stay last so that the drawn skill replaces the random one, and the
      // change happens at the top of the band, behind the cover.
      if (i == 1)
        items[i]->AddResetPositionEvent(
            [this](RouletteItem* f) { f->Show(*skillList[static_cast<std::size_t>(_targetIndex)]); });
    }
  }
}

void UIAdvWheelRoulette::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UIAdvWheelRoulette>();
  spinning_ = false;
  // Faces move in their own Update, independent of spinning_, so each has to be halted here too.
  for (RouletteItem* face : items) face->run = false;
  UIBaseOf::OnClose();
}

// ------------------------------------------------------------------ prize

engine::GameObject* UIAdvWheelRouletteReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvWheelRouletteReward>();
  // Despite the names these are colours. Both arrays are indexed by the same quality number in
  // OnInit, so their entries must stay in matching order.
  panel->quiltyBarSprites = {engine::Color{0.45f, 0.5f, 0.6f, 1}, engine::Color{0.78f, 0.46f, 0.08f, 1},
                             engine::Color{0.85f, 0.15f, 0.2f, 1}};
  panel->containerPanelSprites = {engine::Color{0.22f, 0.26f, 0.34f, 1}, engine::Color{0.36f, 0.24f, 0.1f, 1},
                                  engine::Color{0.36f, 0.1f, 0.14f, 1}};
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(700, 1000).Card("Background").NoPlate().NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("ContentPanel", [&](UINode& c) {
      c.At(0, -40).Size(640, 700).Image().NoRaycast().Bind(panel->ContentPanel);
      c.Child("QualityBar", [&](UINode& q) {
        q.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(640, 64).Image().NoRaycast().Bind(panel->QualityBar);
        q.Child("QualityText", [&](UINode& t) {
          t.Stretch().Text("", 38).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(panel->QualityText);
        });
      });
      c.Child("TitleText", [&](UINode& t) {
        t.At(0, -90)
            .Size(600, 70)
            .Text("", 48)
            .Bold()
            .BestFit(24, 48)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(panel->TitleText);
      });
      c.Child("DesText", [&](UINode& t) {
        t.At(0, -210)
            .Size(580, 160)
            .Text("", 32)
            .BestFit(16, 32)
            .TextColor({0.9f, 0.9f, 0.9f, 1})
            .NoRaycast()
            .Bind(panel->DesText);
      });
    });
    bg.Child("TopBar", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(700, 100).Image().Color({0.95f, 0.75f, 0.3f, 1}).NoRaycast();
      t.Child("Caption", [](UINode& c) {
        c.Stretch().LocText("获得技能", 52).Bold().TextColor({0.2f, 0.13f, 0.08f, 1}).NoRaycast();
      });
      t.Bind(panel->TopBar);
    });
    bg.Child("IconContainer", [&](UINode& c) {
      c.At(0, 150).Size(200, 200).Image().NoRaycast().Bind(panel->IconContainer);
      c.Child("Icon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(panel->Icon); });
      c.Child("IsUpgrade", [&](UINode& u) {
        u.Anchor(1, 1)
            .Pivot(1, 1)
            .At(-4, -4)
            .Size(60, 60)
            .Text("+", 56)
            .Bold()
            .TextColor({0.4f, 1, 0.4f, 1})
            .NoRaycast()
            .Active(false);
        u.Bind(panel->IsUpgrade);
      });
    });
    bg.Child("ContinueButton", [&](UINode& b) {
      MiniGameLayout::CaptionButton(b, 0, -430, "继续", {0.3f, 0.6f, 0.35f, 1});
      b.Bind(panel->ContinueButton);
    });
  });
  return root.go();
}

void UIAdvWheelRouletteReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  if (ContinueButton)
    ContinueButton->onClick().AddListener([] {
      // Closes the prize, the reel and the wheel, skipping those that are not open. The listener
      // captures nothing, so it holds no pointer to the panel it is closing.
      UIManager* ui = GameEntry::UI();
      if (ui->GetUI<UIAdvWheelRouletteReward>()) ui->CloseUI<UIAdvWheelRouletteReward>();
      if (ui->GetUI<UIAdvWheelRoulette>()) ui->CloseUI<UIAdvWheelRoulette>();
      if (ui->GetUI<UIAdvWheel>()) ui->CloseUI<UIAdvWheel>();
    });
  if (const std::shared_ptr<SkillData>& skill = Data()->SkillData) {
    // Used unchecked as an index into the two three-entry colour arrays, so the quality has to be
    // 0, 1 or 2.
    const auto q = static_cast<std::size_t>(MiniGames::SkillCardQuality(*skill));
    if (Icon) Icon->set_sprite(IconSprite(skill->IconName));
    if (TitleText) TitleText->set_text(skill->Name());
    if (DesText) DesText->set_text(UtilExtension::AsLocalization(skill->Des()));
    if (IconContainer) IconContainer->set_sprite(IconSprite(skill->IconFrameName));
    if (IsUpgrade) IsUpgrade->SetActive(skill->Level == 2);
    if (QualityBar) QualityBar->set_color(quiltyBarSprites[q]);
    if (ContentPanel) ContentPanel->set_color(containerPanelSprites[q]);
    if (QualityText) QualityText->set_text(MiniGames::QualityText(static_cast<int>(q)));
  }
  engine::RectTransform* content = ContentPanel ? ContentPanel->rectTransform() : nullptr;
  // Both widths are read before they are set to zero below, since they are the targets the tweens
  // grow back to: 640 for the content and 700 for the bar with this template.
  const float width = content ? content->sizeDelta().x : 0;
  const float barWidth = TopBar ? TopBar->sizeDelta().x : 0;
  if (content) {
    content->set_sizeDelta({0, content->sizeDelta().y});
    content->gameObject()->SetActive(false);
  }
  engine::RectTransform* button = ContinueButton ? ContinueButton->transform() : nullptr;
  if (button) button->set_localScale(engine::Vec3::Zero());
  engine::RectTransform* holder = IconContainer ? IconContainer->rectTransform() : nullptr;
  if (holder) holder->set_localScale(engine::Vec3::Zero());
  if (TopBar) TopBar->set_sizeDelta({0, TopBar->sizeDelta().y});
  auto cache = [](engine::Tween t) { TweenCacheHelper::AsTypeCache<UIAdvWheelRouletteReward>(std::move(t)); };
  if (holder) {
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::DOScale(holder, 1.2f, 0.2f)).Append(engine::DOScale(holder, 1, 0.2f));
    // The content stays inactive until the icon has popped to 1.2 and back to 1, which takes 0.4
    // s, and then widens for another 0.2 s.
    seq.OnComplete([content, width, cache] {
      if (!content) return;
      content->gameObject()->SetActive(true);
      cache(engine::DOSizeDelta(content, {width, content->sizeDelta().y}, 0.2f));
    });
    cache(seq);
  }
  // The bar and the button are not part of the icon's sequence and start at once, alongside it.
  if (TopBar) cache(engine::DOSizeDelta(TopBar, {barWidth, TopBar->sizeDelta().y}, 0.2f));
  if (button) cache(engine::DOScale(button, 1, 0.2f));
}

void UIAdvWheelRouletteReward::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  // Granting here means that closing the card by any route that reaches OnClose hands over the
  // skill, not just the button. A card opened without a skill sends nothing.
  if (Data()->SkillData) SendSkillPick(Data()->CharacterBase, Data()->SkillData);
  TweenCacheHelper::ClearTypeCache<UIAdvWheelRouletteReward>();
  UIBaseOf::OnClose();
  if (ContinueButton) ContinueButton->onClick().RemoveAllListeners();
}

}  // namespace Ostrel
