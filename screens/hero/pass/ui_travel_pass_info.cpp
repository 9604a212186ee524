/*
 * Builds the pass's purchase pop-up and runs it from opening to closing. OnInit wires the buttons,
 * sums the paid rewards over the pass rows into Rewards and draws one pooled cell per sum; OnOpen
 * plays the pop-in. The skill preview is a loop: PlaySkill waits, plays a clip, and the clip's
 * completion starts PlaySkill again with the other clip, while the clip's hit events drive
 * FlashTarget. The loop lives in preview_ and heroEntry_, and OnPreviewClose has to end both.
 * OnClose undoes what the other methods started: preview, flash, arrow tween, cells and listeners.
 */
#include "screens/hero/pass/ui_travel_pass_info.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/hero/pass/travel_pass_product.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/hero/role/ui_role_skill_preview.h"

namespace Ostrel {

namespace {

constexpr TravelerID kPassHero = TravelerID::黑武士;
constexpr RewardID kPassHeroPieces = RewardID::黑武士碎片;
constexpr std::string_view kHeroSkeleton = "Traveler_HeiWuShi";
constexpr std::string_view kDummySkeleton = "UIMonster_BaiYuanDaWang";
constexpr float kInfoCardWidth = 980;
constexpr float kInfoCardHeight = 1680;
constexpr float kFlashSeconds = 0.15f;
constexpr engine::Color kBuy{0.2f, 0.62f, 0.3f, 1};
constexpr engine::Color kStage{0.12f, 0.15f, 0.27f, 1};

// Null while there is no data manager, so callers check the result before reading icons or skill
// names.
TravelerData* PassHero() {
  DataManager* data = GameEntry::Data();
  return data ? data->GetTravelerData(kPassHero) : nullptr;
}

// The figure is created inside the child's build callback and handed out through the captured
// local, so the caller can keep the pointer in a panel field.
engine::anim::SkeletonFigure* Figure(UINode& parent, const char* name, float x, std::string_view skeleton) {
  engine::anim::SkeletonFigure* figure = nullptr;
  parent.Child(name, [&](UINode& n) {
    n.At(x, -120).Size(260, 360);
    figure = n.Add<engine::anim::SkeletonFigure>();
    figure->SetSkeletonData(skeleton);
    figure->SetStartingAnimation("idle", true);
    // The pop-up plays while the game may be paused behind it.
    figure->set_unscaledTime(true);
    figure->CreatePlaceholderVisual();
  });
  return figure;
}

}  // namespace

// The hero's frame, icon, skill icons and skill names are read from the table here, while the
// hierarchy is built. OnInit does not read them again, so the table has to be loaded before this
// runs for them to appear.
engine::GameObject* UITravelPassInfo::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITravelPassInfo>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(kInfoCardWidth, kInfoCardHeight).Title("冒险者通行证").OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->btnClose);
  UINode card = frame.card;
  card.Bind(panel->Bg);

  card.Child("Hero", [&](UINode& h) {
    h.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(900, 520).Image().Color(kStage).NoRaycast();
    h.Child("Name", [](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -16)
          .Size(600, 70)
          .LocText("黑武士", 52)
          .BestFit(24, 52)
          .Bold()
          .NoRaycast()
          .TextColor(kGold);
    });
    h.Child("Portrait", [](UINode& p) {
      p.At(-180, -20).Size(300, 300).Image().Color(engine::Color::White()).NoRaycast();
      // Without the hero's row the portrait stays a plain white square and gets no icon child.
      if (TravelerData* hero = PassHero()) {
        HeroSprites::Set(p.Get<engine::ui::Image>(), hero->IconFrame);
        p.Child("Icon", [&](UINode& i) {
          i.Stretch(16, 16, 16, 16).Image().NoRaycast();
          HeroSprites::Set(i.Get<engine::ui::Image>(), hero->IconName);
        });
      }
    });
    h.Child("btnTravel", [&](UINode& b) {
      b.At(220, -40).Size(320, 120).Button().Color(kTabOn).Bind(panel->btnTravel);
      b.Child("Label", [](UINode& l) {
        l.Stretch(10, 8, 10, 8)
            .LocText("技能预览", 44)
            .BestFit(22, 44)
            .Bold()
            .NoRaycast()
            .TextColor(engine::Color::White());
      });
    });
    h.Child("ArrowHolder", [&](UINode& a) {
      // A pointer down at the button: a square turned on its corner, bobbing
      // about its holder's middle (the holder sits where it starts).
      a.At(220, 0).Size(0, 0);
      a.Child("Pointer", [&](UINode& pointer) {
        pointer.At(0, 60).Size(44, 44).Image().Color(kGold).NoRaycast().Bind(panel->arrow);
        pointer.rect()->set_localEulerAngles({0, 0, 45});
      });
    });
    h.Child("Skills", [&](UINode& s) {
      s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(860, 110).HLayout(20).KeepChildSizes();
      // Addresses of the panel's three button fields, so that one loop can build the buttons and
      // still bind each to its own field.
      MyButton** buttons[] = {&panel->btnSkill1, &panel->btnSkill2, &panel->btnSkill3};
      for (int i = 0; i < 3; ++i) {
        s.Child("btnSkill" + std::to_string(i + 1), [&](UINode& b) {
          b.Size(270, 100).Button().Color(kTabOff).Bind(*buttons[i]);
          b.Child("Icon", [&](UINode& icon) {
            icon.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(84, 84).Image().NoRaycast();
            TravelerData* hero = PassHero();
            // The table may list fewer than three skills; a button past the end of the list keeps
            // an image without a sprite.
            if (hero && i < static_cast<int>(hero->SkillIcon.size()))
              HeroSprites::Set(icon.Get<engine::ui::Image>(), hero->SkillIcon[static_cast<std::size_t>(i)]);
          });
          b.Child("Label", [&](UINode& l) {
            l.Stretch(100, 4, 8, 4);
            TravelerData* hero = PassHero();
            // A missing name still gets an empty text, because the style calls that follow need a
            // text to work on.
            if (hero && i < static_cast<int>(hero->SkillName.size()))
              l.LocText(hero->SkillName[static_cast<std::size_t>(i)], 30, engine::ui::TextAnchor::MiddleLeft);
            else l.Text("", 30);
            l.BestFit(16, 30).NoRaycast().TextColor(kText);
          });
        });
      }
    });
  });
  card.Child("RewardsTitle", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -690)
        .Size(860, 60)
        .LocText("通行证奖励", 40)
        .BestFit(20, 40)
        .Bold()
        .NoRaycast()
        .TextColor(kGold);
  });
  card.Child("Rewards", [&](UINode& r) {
    r.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -760).Size(880, 560).Image().Color(kCellPlate).NoRaycast();
    r.Child("Content", [&](UINode& c) {
      c.Stretch(20, 20, 20, 20).Grid({180, 180}, {30, 30}).Bind(panel->Content);
      // Kept apart from Content because OnOpen switches the layout group off during the pop-in and
      // on again afterwards.
      panel->Group = c.Get<engine::ui::LayoutGroup>();
    });
  });
  card.Child("btnBuy", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(420, 150).Button().Color(kBuy).Bind(panel->btnBuy);
    b.Child("txtPrice", [&](UINode& l) {
      l.Stretch(10, 8, 10, 8).Text("$9.99", 60).BestFit(24, 60).Bold().NoRaycast().TextColor(engine::Color::White());
      l.Bind(panel->txtPrice);
    });
  });
  // Built after the card under the same root, so it draws over the card and takes its clicks while
  // the preview is up.
  root.Child("PreViewMask", [&](UINode& m) {
    m.Stretch().Button().Color({0, 0, 0, 0.85f}).Bind(panel->PreViewMask);
    m.Child("PreViewBg", [&](UINode& bg) {
      // The stage takes no raycasts, so a tap on it reaches the mask button behind it and closes
      // the preview like a tap beside it.
      bg.Size(1000, 760).Image().Color(kStage).NoRaycast().Bind(panel->PreViewBg);
      panel->HeroFigure = Figure(bg, "Hero", -220, kHeroSkeleton);
      panel->TargetFigure = Figure(bg, "Target", 240, kDummySkeleton);
      bg.Child("Tip", [](UINode& t) {
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 24)
            .Size(800, 60)
            .LocText("点击任意位置关闭", 36)
            .BestFit(18, 36)
            .NoRaycast()
            .TextColor(kMuted);
      });
    });
    m.Active(false);
  });
  return root.go();
}

std::span<const EventID> UITravelPassInfo::HandledEvents() const { return EventList<EventID::IAPResultAfter>; }

void UITravelPassInfo::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID != static_cast<int>(EventID::IAPResultAfter)) return;
  const bool* success = EventArg<bool>(args, 0);
  // Any product's success closes the pop-up, as it always has.
  if (!success || !*success) return;
  // A bought pass can make paid-lane rewards claimable, so the red points are asked to update
  // before the pop-up goes.
  EventManager::Send(EventID::CheckRedPoint);
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UITravelPassInfo::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Stores the button together with the listener's id, which Unwire needs to take off exactly this
  // listener. A button that was not bound is skipped.
  auto wire = [this](MyButton* button, std::function<void()> action) {
    if (button) listeners_.emplace_back(button, button->onClick().AddListener(std::move(action)));
  };
  // Drops listeners left from an earlier OnInit; otherwise one tap would run its action twice.
  Unwire();
  wire(btnClose, [this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  });
  wire(btnBuy, [this] { OnBuyClick(); });
  wire(btnTravel, [this] { OnPreviewClick(); });
  wire(PreViewMask, [this] { OnPreviewClose(); });
  MyButton* skills[] = {btnSkill1, btnSkill2, btnSkill3};
  // The index is captured by value, so each listener keeps its own 0, 1 or 2 after the loop has
  // ended.
  for (int i = 0; i < 3; ++i) wire(skills[i], [this, i] { OnSkillDesClick(i); });
  if (arrow) {
    engine::DOKill(arrow);
    // Moves the pointer from its built height of 60 up to 78 in one second and back, without end;
    // OnClose has to kill it.
    engine::DOLocalMoveY(arrow, 78, 1).SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
  }
  Rewards.clear();
  DataManager* tables = GameEntry::Data();
  if (!tables) return;
  for (const PassData& row : tables->GetAllPassData()) {
    // Ids and counts are parallel lists. Taking the shorter length keeps the index valid in both:
    // three ids with two counts give two rewards.
    const std::size_t n = std::min(row.IAPRewardId.size(), row.IAPRewardCount.size());
    for (std::size_t i = 0; i < n; ++i) {
      std::shared_ptr<RewardData> reward = tables->GetRewardData(row.IAPRewardId[i]);
      if (!reward || reward->ID == IdText(kPassHeroPieces)) continue;
      // Rewards holds one entry per id. Rows giving 100 and later 50 of the same reward end up as
      // a single entry of 150, at the place where the id first appeared.
      auto same = std::find_if(Rewards.begin(), Rewards.end(), [&](const RewardData& r) { return r.ID == reward->ID; });
      if (same != Rewards.end()) {
        same->Reward += row.IAPRewardCount[i];
      } else {
        // The amount comes from the pass row and replaces whatever the reward entry carried,
        // before the entry is copied into Rewards.
        reward->Reward = row.IAPRewardCount[i];
        Rewards.push_back(*reward);
      }
    }
  }
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Content) return;
  for (const RewardData& entry : Rewards) {
    UIRewardItem* cell = pool->CreateObj<UIRewardItem>(Content);
    if (!cell) continue;
    // A cell from the pool may still carry the scale of its last use.
    cell->transform()->set_localScale({1, 1, 1});
    cell->Init(entry, 0.9f);
    Items.push_back(cell);
  }
}

void UITravelPassInfo::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (Group) Group->set_enabled(false);
  // The pop-in can outlast the panel, so its end callback holds a weak reference and does nothing
  // once the panel is gone.
  engine::Weak<UITravelPassInfo> self(this);
  PopupFrame::PopIn(this, Mask, Bg).OnComplete([self] {
    if (UITravelPassInfo* panel = self.Get(); panel && panel->Group) panel->Group->set_enabled(true);
  });
}

void UITravelPassInfo::OnBuyClick() {
  // The product's rewards come from the purchase itself; the pop-up closes on its success.
  if (IAPManager* iap = GameEntry::IAP()) iap->Purchase(kPassProduct);
}

// Needs the mask and both figures, or nothing is shown. Both figures idle first; the skill loop
// then starts with the clip "skill".
void UITravelPassInfo::OnPreviewClick() {
  if (!PreViewMask || !HeroFigure || !TargetFigure) return;
  PreViewMask->gameObject()->SetActive(true);
  HeroFigure->Initialize();
  TargetFigure->Initialize();
  heroEntry_ = HeroFigure->state().SetAnimation(0, "idle", true);
  TargetFigure->state().SetAnimation(0, "idle", true);
  // Ends a loop that is still waiting, so two loops do not drive the hero at once.
  preview_.Stop();
  preview_ = engine::StartRoutine(this, PlaySkill("skill"));
}

// One round of the preview loop. The clip name is taken by value because the coroutine resumes
// after the caller's argument is gone. The rounds alternate "skill", "exskill", "skill" until
// OnPreviewClose, or until a clip yields no track entry.
engine::Routine UITravelPassInfo::PlaySkill(std::string clip) {
  // Real seconds, to match the figures' unscaled time: the loop goes on while the game is paused.
  co_await engine::WaitRealSeconds(0.5);
  if (!HeroFigure) co_return;
  heroEntry_ = HeroFigure->state().SetAnimation(0, clip, false);
  if (!heroEntry_) co_return;
  // When the clip ends, the next round is started with the other clip, and the hero idles through
  // that round's half-second wait.
  heroEntry_->Complete.Add([this, clip](engine::anim::TrackEntry&) {
    preview_ = engine::StartRoutine(this, PlaySkill(clip == "skill" ? "exskill" : "skill"));
    if (HeroFigure) HeroFigure->state().SetAnimation(0, "idle", true);
  });
  // A clip can carry several "hit" events; each restarts the flash and the reel, and a reel that
  // runs to its end goes back to idle.
  heroEntry_->Event.Add([this](engine::anim::TrackEntry&, const engine::anim::EventData& e) {
    if (e.name != "hit" || !TargetFigure) return;
    FlashTarget();
    engine::anim::TrackEntryPtr reel = TargetFigure->state().SetAnimation(0, "attacked", false);
    if (reel)
      reel->Complete.Add([this](engine::anim::TrackEntry&) {
        if (TargetFigure) TargetFigure->state().SetAnimation(0, "idle", true);
      });
  });
}

void UITravelPassInfo::FlashTarget() {
  if (!TargetFigure) return;
  // Cancels the pending restore of the previous hit. With hits at 0 and 0.1 seconds the dummy
  // stays white until 0.25, not 0.15.
  if (flash_) flash_.Kill();
  // The dummy's own material is read once, before the first flash. Reading it again on a hit
  // during a flash would save the white one, and the dummy would stay white.
  if (!targetMaterialKept_) {
    targetMaterial_ = TargetFigure->material();
    targetMaterialKept_ = true;
  }
  // The launch sets the game's white material; before it the plain white stands in.
  const GameManager* game = GameEntry::GM();
  TargetFigure->set_material(game ? game->Mat_OnlyWhite : engine::gfx::Material::AllWhite);
  flash_ = UtilExtension::Delay2Do(this, kFlashSeconds, [this] {
    if (TargetFigure) TargetFigure->set_material(targetMaterial_);
  });
}

bool UITravelPassInfo::IsPreviewing() const { return PreViewMask && PreViewMask->gameObject()->activeSelf(); }

// Runs from the mask button and from OnClose, so it has to work with no preview up, when
// heroEntry_ may still be null.
void UITravelPassInfo::OnPreviewClose() {
  if (PreViewMask) PreViewMask->gameObject()->SetActive(false);
  if (heroEntry_) {
    // The callbacks go before the routine is stopped: a clip that finished later would otherwise
    // start a new round on the hidden stage.
    heroEntry_->Complete.Clear();
    heroEntry_->Event.Clear();
  }
  preview_.Stop();
}

void UITravelPassInfo::OnSkillDesClick(int index) {
  auto record = std::make_shared<UIRoleSkillPreviewData>();
  record->TravelerData = PassHero();
  record->SkillIndex = index;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRoleSkillPreview>(UILevel::PopUI, std::move(record));
}

void UITravelPassInfo::Unwire() {
  for (auto& [button, id] : listeners_)
    if (button) button->onClick().RemoveListener(id);
  listeners_.clear();
}

void UITravelPassInfo::OnClose() {
  OnPreviewClose();
  if (flash_) flash_.Kill();
  // The killed flash can no longer restore the material, so it is put back by hand.
  if (TargetFigure && targetMaterialKept_) TargetFigure->set_material(targetMaterial_);
  UIBaseOf::OnClose();
  if (arrow) engine::DOKill(arrow);
  PoolManager* pool = GameEntry::Pool();
  // The cells go back to the pool and Items is emptied, since OnInit appends to it without
  // clearing it first.
  for (UIRewardItem* cell : Items)
    if (cell && pool) pool->Recycle(UIRewardItem::Name, cell);
  Items.clear();
  Unwire();
  TweenCacheHelper::ClearTypeCache<UITravelPassInfo>();
}

}  // namespace Ostrel
