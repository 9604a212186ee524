/*
 * Runs a trip that the player pays for with energy: a feed of day cards plays by itself, rewards
 * are collected, and a settlement screen closes it. BuildTemplate lays out the scene, the feed and
 * the bottom strip; OnOpen wires the buttons, and OnClose removes those listeners again.
 * OnStartClick takes the energy and starts Trip, a coroutine that makes one card per day and waits
 * for each to finish. Cards report back through callbacks into AddReward and LuckyEvent. Two flags
 * steer the flow: _isDoing locks the controls during a trip, and _canNext holds the next day back
 * while a reward is being shown.
 */
#include "screens/hero/travel/ui_travel.h"

#include <string>
#include <utility>

#include "battle/hud/ui_player_item.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/collection_manager.h"
#include "data/managers/level_manager.h"
#include "data/tables/level_tables.h"
#include "engine/assets/sprite_library.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "run/events/ui_level_event_info.h"
#include "run/scene/bg_move_control.h"
#include "run/settlement/ui_settlement.h"

namespace Ostrel {

namespace {

using namespace Palette;
using engine::ui::TextAnchor;

constexpr float kTravelCardWidth = 1000;
// Between the resource bar and the navigation bar.
constexpr float kTravelCardHeight = 1520;
constexpr float kCardY = 10;
// BuildFeed works out its own top from this, so the feed moves along when the scene's height
// changes.
constexpr float kSceneHeight = 400;
// Serves as the strip's height, as the distance the bottom panel starts below it, and as a term in
// the feed's height.
constexpr float kTravelBottomHeight = 340;
constexpr float kCardScale = 0.85f;
constexpr int kFlyingIcons = 8;
// The first sprite is used below the highest multiple, the second at it. The order must match the
// indexes into SpRewardBg.
constexpr std::string_view kBubbleSprites[2] = {"Img_youli_qipao_blue", "Img_youli_qipao_red"};

std::string Localized(std::string_view key) { return UtilExtension::AsLocalization(key); }

// Rewards carry their ID in a form that has to be parsed before it can be compared with the enum.
bool IsCoins(const RewardData& reward) { return ParseId<RewardID>(reward.ID) == RewardID::金币; }

// Fills a node the caller has already placed, and stores the button in the panel's field through
// the reference.
void StepButton(UINode& n, const char* label, MyButton*& field) {
  n.Size(150, 150).Button().Color(kTabOn).Bind(field).Child("Label", [label](UINode& l) {
    l.Stretch().Text(label, 90).Bold().NoRaycast().TextColor(engine::Color::White());
  });
}

void BuildScene(UINode& card, UITravel* panel) {
  card.Child("Scene", [&](UINode& scene) {
    scene.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -140).Size(960, kSceneHeight);
    scene.Child("BgMoveControl", [&](UINode& bg) {
      // Clips the moving layers and the hero to the scene's rectangle.
      bg.Stretch().Add<engine::ui::RectMask2D>();
      static constexpr BgLayerLook kLayers[] = {{"Back", 90, 240, 40, {0.55f, 0.7f, 0.85f, 1}},
                                                {"Middle", 0, 200, 20, {0.45f, 0.62f, 0.45f, 1}},
                                                {"Forword", -140, 140, 10, {0.55f, 0.45f, 0.3f, 1}}};
      panel->BgMoveControl = ::Ostrel::BgMoveControl::Build(bg, kLayers);
      // The hero a little right of the middle, so the pets walking behind it stay in view.
      bg.Child("PlayerItem", [&](UINode& p) {
        p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(140, 40).Size(300, 340);
        panel->PlayerItem = UIPlayerItem::BuildWidget(p);
      });
    });
    scene.Child("btnIdleIncome", [&](UINode& b) {
      b.Anchor(0, 1).Pivot(0, 1).At(16, -16).Size(240, 96).Button().Color(kButton).Bind(panel->btnIdleIncome);
      b.Child("Label", [](UINode& l) {
        l.Stretch(10, 4, 10, 4)
            .LocText(LocKey("挂机收益"), 40)
            .BestFit(20, 40)
            .Bold()
            .NoRaycast()
            .TextColor(engine::Color::White());
      });
      // Hidden until OnInit or a data refresh finds the idle reward full.
      b.Child("RedPoint", [&](UINode& r) {
        r.Anchor(1, 1)
            .At(-10, -10)
            .Size(34, 34)
            .Image()
            .Color({0.9f, 0.15f, 0.15f, 1})
            .NoRaycast()
            .Active(false)
            .Bind(panel->RedPoint);
      });
    });
    scene.Child("Gold", [&](UINode& g) {
      g.Anchor(1, 1).Pivot(1, 1).At(-16, -16).Size(300, 96).Image().Color({0, 0, 0, 0.55f}).NoRaycast();
      g.Child("Icon", [](UINode& i) {
        i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(12, 0).Size(72, 72).Image("Img_youli_gold").NoRaycast();
      });
      g.Child("txtGold", [&](UINode& t) {
        t.Stretch(96, 4, 16, 4)
            .Text("0", 48, TextAnchor::MiddleRight)
            .BestFit(24, 48)
            .Bold()
            .TextColor(kGold)
            .NoRaycast()
            .Bind(panel->txtGold);
      });
    });
  });
}

void BuildFeed(UINode& card, UITravel* panel) {
  // The scene's offset, its height and a gap: 140 + 400 + 16 = 556.
  constexpr float top = 140 + kSceneHeight + 16;
  // Gives 1520 - 556 - 340 - 76 = 548. The 76 leaves room for the tip line, which starts 12 above
  // the strip and is 56 high, with 8 to spare.
  constexpr float height = kTravelCardHeight - top - kTravelBottomHeight - 76;
  card.Child("EventInfos", [&](UINode& v) {
    v.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -top).Size(UILevelEventInfo::kWidth, height).Image().Color({0, 0, 0, 0.25f});
    v.NoRaycast().Bind(panel->EventInfos);
    // Cards outside the feed's rectangle are cut off, which lets ScrollFeed simply move the
    // content.
    v.Add<engine::ui::RectMask2D>();
    // Anchored across the top with its pivot there, so added cards make it grow downwards.
    v.Child("InfoContent", [&](UINode& c) {
      c.Anchors({0, 1}, {1, 1})
          .Pivot(0.5f, 1)
          .At(0, 0)
          .VLayout(10, TextAnchor::UpperCenter)
          .KeepChildSizes()
          .Bind(panel->InfoContent);
      // No extra width beyond the stretched anchors; the fitter below sets the height from the
      // cards.
      c.rect()->set_sizeDelta({0, 0});
      c.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
        f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
      });
    });
  });
  card.Child("txtTips", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, kTravelBottomHeight + 12).Size(920, 56);
    t.LocText(LocKey("游历_提示"), 36).BestFit(20, 36).TextColor(kMuted).NoRaycast().Bind(panel->txtTips);
  });
}

void BuildBottom(UINode& card, UITravel* panel) {
  // The bottom panel slides up into this strip when the screen has popped in.
  card.Child("BottomArea", [&](UINode& area) {
    area.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(kTravelCardWidth - 20, kTravelBottomHeight);
    // Hides the bottom panel while it waits below the strip.
    area.Add<engine::ui::RectMask2D>();
    area.Child("Bottom", [&](UINode& b) {
      // Starts a full height of 340 below its place; OnOpen slides it up to 0.
      b.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, -kTravelBottomHeight)
          .Size(kTravelCardWidth - 20, kTravelBottomHeight)
          .Bind(panel->Bottom);
      // Added before the buttons, so it is drawn behind them. It is 470 by 210 against the start
      // button's 420 by 180, which leaves a glowing rim of 25 at the sides and 15 above and below.
      b.Child("Doing", [&](UINode& d) {
        d.At(0, -50)
            .Size(470, 210)
            .Image()
            .Color({kGold.r, kGold.g, kGold.b, 0.35f})
            .NoRaycast()
            .Active(false)
            .Bind(panel->Doing);
      });
      b.Child("btnReduce", [&](UINode& n) {
        n.At(-330, -50);
        StepButton(n, "-", panel->btnReduce);
      });
      b.Child("btnAdd", [&](UINode& n) {
        n.At(330, -50);
        StepButton(n, "+", panel->btnAdd);
      });
      b.Child("btnStart", [&](UINode& s) {
        s.At(0, -50).Size(420, 180).Button().Bind(panel->btnStart);
        // The visible face is a child of the button, so the press moves the face while the area
        // that takes taps stays put.
        s.Child("Click", [&](UINode& face) {
          face.At(0, UITravel::kFaceRestY).Size(420, 170).Image().Color(kButton).NoRaycast().Bind(panel->Click);
          face.Child("txtStart", [&](UINode& t) {
            t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(380, 80);
            t.LocText(LocKey("游历"), 60).BestFit(28, 60).Bold().TextColor(engine::Color::White()).NoRaycast();
            // Kept as a LocalizationText because the trip switches its key between the idle and
            // the running label.
            panel->txtStart = t.Get<LocalizationText>();
          });
          // Shares its place with the energy row below: the dots show during a trip, the cost at
          // other times.
          face.Child("txtPoint", [&](UINode& t) {
            t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(380, 60).Text("", 52).Bold().NoRaycast().Active(false).Bind(
                panel->txtPoint);
          });
          face.Child("Energy", [&](UINode& e) {
            e.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(380, 60).HLayout(6);
            e.Child("Icon",
                    [](UINode& i) { i.Size(48, 60).Text("\u26A1", 44).TextColor(engine::Color::White()).NoRaycast(); });
            e.Child("txtEnergy", [&](UINode& t) {
              t.Size(150, 60).Text("-5", 44, TextAnchor::MiddleLeft).Bold().NoRaycast().Bind(panel->txtEnergy);
            });
          });
        });
        s.Child("Multiple", [&](UINode& m) {
          m.Anchor(1, 1).At(-6, -6).Size(120, 60).Image().Color(kClose).NoRaycast();
          m.Child("txtRewardMultiple", [&](UINode& t) {
            t.Stretch()
                .Text("X1", 40)
                .Bold()
                .TextColor(engine::Color::White())
                .NoRaycast()
                .Bind(panel->txtRewardMultiple);
          });
        });
      });
      b.Child("imgAllReward", [&](UINode& r) {
        // Scaled to 0 and not deactivated, so PopRewardBubble needs just a scale tween to show it.
        r.At(0, 100).Size(440, 96).Image(kBubbleSprites[0]).Scale(0).NoRaycast().Bind(panel->imgAllReward);
        r.Child("txtRewardDes", [&](UINode& t) {
          t.Stretch(12, 6, 12, 6)
              .Text("", 44)
              .BestFit(22, 44)
              .Bold()
              .TextColor(kInk)
              .NoRaycast()
              .Bind(panel->txtRewardDes);
        });
      });
    });
  });
}

}  // namespace

engine::GameObject* UITravel::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITravel>();
  // The close button gets its action from this panel: OnOpen ties btnBack to OnBackClick.
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kTravelCardWidth, kTravelCardHeight)
                                           .At(0, kCardY)
                                           .Title(LocKey("游历"))
                                           .CloseName("btnBack")
                                           .OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Bg);
  panel->btnBack = frame.Close().Get<MyButton>();
  // Looked up once here, so the multiple buttons just swap sprites. The array must not be longer
  // than kBubbleSprites.
  for (std::size_t i = 0; i < panel->SpRewardBg.size(); ++i)
    panel->SpRewardBg[i] = engine::SpriteLibrary::Get(kBubbleSprites[i]);
  BuildScene(frame.card, panel);
  BuildFeed(frame.card, panel);
  BuildBottom(frame.card, panel);
  return root.go();
}

// ------------------------------------------------------------------ lifecycle

std::span<const EventID> UITravel::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

void UITravel::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID != static_cast<int>(EventID::RefreshDataUI)) return;
  // The energy may have changed, so the cost is coloured anew, without popping the bubble. During
  // a trip this call returns at once.
  RefreshEnergy(false);
  if (RedPoint) {
    const GameManager* gm = GameEntry::GM();
    RedPoint->SetActive(gm && gm->IsFullIdleReward);
  }
}

void UITravel::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (PlayerItem) PlayerItem->Init(true);
  GameManager* gm = GameEntry::GM();
  if (gm) gm->IdleSeconds();  // refreshes the full-idle flag
  if (RedPoint) RedPoint->SetActive(gm && gm->IsFullIdleReward);
}

void UITravel::ChooseLevelData() {
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  const int passed = levels->PassedLevel();
  // With 3 levels passed it asks for 2; with none passed the index would be -1, so the default
  // level is used. The result supplies the backdrop's theme and the story of the first card, while
  // the trip's events come from another level.
  _levelData = passed > 0 ? levels->GetLevelData(passed - 1) : levels->DefaultLevelData();
}

void UITravel::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  ChooseLevelData();
  DataManager* tables = GameEntry::Data();
  if (BgMoveControl && _levelData && tables) {
    // A missing theme skips the setup, but the walk starts all the same.
    if (LevelThemeData* theme = tables->GetLevelThemeData(_levelData->ThemeID)) BgMoveControl->Init(*theme);
    BgMoveControl->DoWalk();
  }
  // The tweens can outlive the panel, so their callbacks hold a weak reference and check it.
  engine::Weak<UITravel> self(this);
  engine::Tween popIn = PopupFrame::PopIn(this, Mask, Bg);
  popIn.OnComplete([self] {
    UITravel* p = self.Get();
    if (!p || !p->Bottom) return;
    // Chained to the end of the pop-in: first the card, then the bottom panel in 0.25 s, then the
    // bubble.
    TweenCacheHelper::AsTypeCache<UITravel>(
        engine::DOAnchorPosY(p->Bottom, 0, 0.25f).SetEase(engine::Ease::OutQuad).OnComplete([self] {
          if (UITravel* q = self.Get()) q->PopRewardBubble();
        }));
  });
  RefreshEnergy(false);
  if (btnReduce) UtilExtension::SetGray(btnReduce, false);
  // The returned handles are kept because OnClose needs them to remove exactly these listeners.
  if (btnAdd) addListener_ = btnAdd->onClick().AddListener([this] { OnAddClick(); });
  if (btnReduce) reduceListener_ = btnReduce->onClick().AddListener([this] { OnReduceClick(); });
  if (btnStart) startListener_ = btnStart->onClick().AddListener([this] { OnStartClick(); });
  if (btnBack) backListener_ = btnBack->onClick().AddListener([this] { OnBackClick(); });
  if (btnIdleIncome) idleListener_ = btnIdleIncome->onClick().AddListener([this] { OnIdleIncomeClick(); });
  // Seeds the trip's rewards with a coin entry of zero. Type 0 makes no card, and an amount of 0
  // starts no flying icons.
  std::shared_ptr<RewardData> none = tables ? tables->GetRewardData(RewardID::金币) : nullptr;
  if (!none) none = std::make_shared<RewardData>(RewardID::金币, 0);
  // Set whichever way the entry was made, so opening the screen pays nothing.
  none->Reward = 0;
  AddReward(std::move(none), 0);
  if (txtGold) txtGold->set_text("0");
}

void UITravel::OnClose() {
  UIBaseOf::OnClose();
  // Stops the cached tweens before the cards they may run beside go back to the pool.
  TweenCacheHelper::ClearTypeCache<UITravel>();
  RecycleCards();
  if (btnAdd && addListener_) btnAdd->onClick().RemoveListener(addListener_);
  if (btnReduce && reduceListener_) btnReduce->onClick().RemoveListener(reduceListener_);
  if (btnStart && startListener_) btnStart->onClick().RemoveListener(startListener_);
  if (btnBack && backListener_) btnBack->onClick().RemoveListener(backListener_);
  if (btnIdleIncome && idleListener_) btnIdleIncome->onClick().RemoveListener(idleListener_);
  // Zeroed handles make a second close skip the removals.
  addListener_ = reduceListener_ = startListener_ = backListener_ = idleListener_ = 0;
}

void UITravel::RecycleCards() {
  for (UILevelEventInfo* card : _items)
    if (card && card->IsActive) card->RecycleSelf();
  _items.clear();
}

// ------------------------------------------------------------------ the multiple

int UITravel::Coin() const {
  // AddRewardRoutine merges rewards by ID, so the first coin entry already holds the total.
  for (const auto& reward : _rewardDatas)
    if (reward && IsCoins(*reward)) return reward->Reward;
  return 0;
}

void UITravel::RefreshEnergy(bool needShowReward) {
  // The labels stay as they are during a trip; EndTrip clears the flag before it calls this.
  if (_isDoing) return;
  const DataManager* tables = GameEntry::Data();
  // Without the data tables the cost counts as too high.
  const bool short_ = !tables || tables->CurEnergy() < Cost();
  if (txtEnergy) {
    const std::string cost = "-" + std::to_string(Cost());
    // Too little energy wraps the cost in a warning colour, otherwise the plain text is set to
    // white.
    txtEnergy->set_text(short_ ? ColorHelper::ToColorText(cost, ColorHelper::EColorType::DangerousText) : cost);
    if (!short_) txtEnergy->set_color(engine::Color::White());
  }
  if (txtRewardDes) {
    std::string text = Localized("奖励倍数");
    // The localized text carries "XX" where the number goes; a text without it is shown as it is.
    if (const auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(multiple));
    txtRewardDes->set_text(text);
  }
  if (txtRewardMultiple) txtRewardMultiple->set_text("X" + std::to_string(multiple));
  if (needShowReward) PopRewardBubble();
}

void UITravel::PopRewardBubble() {
  if (!imgAllReward) return;
  engine::RectTransform* bubble = imgAllReward->transform();
  // Quick presses on plus or minus restart the bubble and don't let two sequences pull at its
  // scale.
  engine::Tweens::Kill(bubble);
  auto seq = engine::Tweens::Sequence();
  seq.Append(engine::DOScale(bubble, 1, 0.25f).SetEase(engine::Ease::OutBack));
  // Together with the 0.25 s of growing, this starts the shrinking 2 s after the press; the bubble
  // is gone at 2.25 s.
  seq.AppendInterval(2 - 0.25f);
  seq.Append(engine::DOScale(bubble, 0, 0.25f).SetEase(engine::Ease::InBack));
  // The sequence has to carry the bubble as its target, or the Kill above wouldn't find it.
  seq.SetTarget(bubble);
  TweenCacheHelper::AsTypeCache<UITravel>(std::move(seq));
}

void UITravel::OnAddClick() {
  if (_isDoing || multiple >= kMultiples.back()) return;
  // A step up leaves the lowest multiple, so minus works again.
  if (btnReduce) UtilExtension::Reset(btnReduce, true);
  // Stops one short of the end, because the body reads the next entry.
  for (std::size_t i = 0; i + 1 < kMultiples.size(); ++i)
    if (kMultiples[i] == multiple) {
      multiple = kMultiples[i + 1];
      // Needed here: with steps such as 1, 2, 5 the new value 2 would match the next entry and run
      // on to 5.
      break;
    }
  if (multiple == kMultiples.back()) {
    if (imgAllReward) imgAllReward->set_sprite(SpRewardBg[1]);
    if (btnAdd) UtilExtension::SetGray(btnAdd, false);
  }
  RefreshEnergy(true);
}

void UITravel::OnReduceClick() {
  if (_isDoing || multiple <= kMultiples.front()) return;
  // A step down leaves the highest multiple, so the bubble goes back to its first sprite.
  if (imgAllReward) imgAllReward->set_sprite(SpRewardBg[0]);
  if (btnAdd) UtilExtension::Reset(btnAdd, true);
  for (std::size_t i = 1; i < kMultiples.size(); ++i)
    if (kMultiples[i] == multiple) {
      multiple = kMultiples[i - 1];
      break;
    }
  if (multiple == kMultiples.front() && btnReduce) UtilExtension::SetGray(btnReduce, false);
  RefreshEnergy(true);
}

// ------------------------------------------------------------------ buttons

void UITravel::OnBackClick() {
  // The dots loop without end and aren't in the type cache, so OnClose wouldn't stop them.
  if (txtPoint) engine::Tweens::Kill(txtPoint);
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

// The idle income belongs to the live events: reached by its name.
void UITravel::OnIdleIncomeClick() { OpenPanel(PanelID::UIIdleReward, UILevel::PopUI); }

void UITravel::OnStartClick() {
  if (_isDoing) return;
  DataManager* tables = GameEntry::Data();
  // Too little energy: the purchase pop-up opens and nothing else happens.
  if (!tables || !tables->UseEnergy(Cost())) return;
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::游历次数, {multiple});
  if (CollectionManager* collection = GameEntry::Collection())
    collection->CompleteAchievement(CollectionAchievement::游历, multiple);
  // Both counts belong to one trip and are passed to each day's card.
  _luckyWheelTimes = 0;
  _digTimes = 0;
  // Set before the press animation, so a second tap within its 0.1 s can't pay again.
  _isDoing = true;
  if (Doing) Doing->SetActive(true);
  if (!Click) return;
  engine::Weak<UITravel> self(this);
  TweenCacheHelper::AsTypeCache<UITravel>(
      engine::DOLocalMoveY(Click, kFacePressedY, 0.1f).SetEase(engine::Ease::Linear).OnComplete([self] {
        UITravel* p = self.Get();
        if (!p) return;
        if (p->txtStart) p->txtStart->ChangeKey("游历中");
        // The parent is the whole energy row, so the icon disappears with the number.
        if (p->txtEnergy) p->txtEnergy->transform()->parent()->gameObject()->SetActive(false);
        if (p->txtPoint) {
          p->txtPoint->gameObject()->SetActive(true);
          p->txtPoint->set_text("");
          // Types the dots over 1 s and repeats until it is killed by EndTrip or OnBackClick.
          engine::DOText(p->txtPoint, ". . .", 1, true).SetEase(engine::Ease::Linear).SetLoops(-1);
        }
        // The trip starts when the face has gone down, not at the tap.
        p->trip_ = engine::StartRoutine(p, p->Trip());
        // Scales the back button and the tip line away for the trip; EndTrip brings them back.
        for (engine::RectTransform* t : {p->btnBack ? p->btnBack->transform() : nullptr, p->txtTips})
          if (t) TweenCacheHelper::AsTypeCache<UITravel>(engine::DOScale(t, 0, 0.1f));
      }));
}

// ------------------------------------------------------------------ the trip

UILevelEventInfo* UITravel::NewCard() {
  PoolManager* pool = GameEntry::Pool();
  auto* card = pool && InfoContent ? pool->CreateObj<UILevelEventInfo>(InfoContent) : nullptr;
  if (!card) return nullptr;
  // Starts invisible, so it doesn't flash in the feed before its show call has filled it.
  card->transform()->set_localScale(engine::Vec3(0, 0, 1));
  // A pooled card may come back among its old siblings; the newest has to stand last in the feed.
  card->transform()->SetAsLastSibling();
  // Listed so that RecycleCards can return it at the end of the trip or on close.
  _items.push_back(card);
  return card;
}

void UITravel::ScrollFeed(std::function<void()> done) {
  engine::Weak<UITravel> self(this);
  // Callers start the scroll before they fill the card, so the short delay lets its content arrive
  // first.
  UtilExtension::Delay2Do(this, 0.05f, [self, f = std::move(done)] {
    UITravel* p = self.Get();
    if (!p || !p->InfoContent || !p->EventInfos) return;
    // The height read next must already include the new card.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(p->InfoContent);
    // Puts the content's bottom edge 10 above the feed's. A content of 900 in a view of 548 moves
    // up by 362; one of 200 gives -338 and moves down, so the first cards gather at the bottom.
    const float y = p->InfoContent->rect().height - p->EventInfos->rect().height + 10;
    // done runs when the scroll ends; it is not called if the panel has gone by then.
    engine::DOAnchorPosY(p->InfoContent, y, 0.15f).SetDelay(0.05f).SetEase(engine::Ease::Linear).OnComplete(f);
  });
}

engine::Routine UITravel::Trip() {
  // Each trip begins with an empty list, which also drops the zero entry from OnOpen.
  _rewardDatas = {};
  LevelManager* levels = GameEntry::Level();
  LevelData* chapter = levels ? levels->GetLevelData(0) : nullptr;
  if (chapter) {
    const std::string theme(chapter->ThemeName());
    // Adventure days are asked for their event with the chapter's theme before any card is made;
    // the result isn't used here.
    for (DailyData& day : chapter->Days)
      if (day.GetLevelEventType() == LevelEventType::Adventure) day.GetAdventureEventData(theme);
  }
  engine::Weak<UITravel> self(this);
  auto onReward = [self](std::shared_ptr<RewardData> reward, int type) {
    if (UITravel* p = self.Get()) p->AddReward(std::move(reward), type);
  };
  auto onLucky = [self](int lucky, int dig) {
    if (UITravel* p = self.Get()) p->LuckyEvent(lucky, dig);
  };
  // Without a chapter the loop is skipped, and the trip ends after the last wait.
  const std::size_t days = chapter ? chapter->Days.size() : 0;
  for (std::size_t i = 0; i < days; ++i) {
    UILevelEventInfo* card = NewCard();
    ScrollFeed();
    if (card && i == 0) {
      // The first day shows just the story line of the level chosen in OnOpen, or an empty text if
      // that has no days.
      const bool story = _levelData && !_levelData->Days.empty();
      card->ShowMsgInfo(1, story ? Localized(_levelData->Days.front().StoryKey) : std::string(), kCardScale);
    } else if (card) {
      // The counts are passed by value, so a card sees what earlier days added. Day numbers start
      // at 1, hence i + 1.
      engine::Routine day = card->ShowTravelMsg(_luckyWheelTimes, _digTimes, static_cast<int>(i) + 1, &chapter->Days[i],
                                                onReward, multiple, onLucky);
      // Holds the loop until the card has played its day.
      co_await std::move(day);
    }
    // A reward may still be on its way after the card is done; AddRewardRoutine sets the flag
    // again once it has been shown.
    co_await engine::WaitUntil([this] { return _canNext; });
    co_await engine::WaitSeconds(0.6);
  }
  co_await engine::WaitSeconds(1);
  EndTrip();
}

void UITravel::EndTrip() {
  // Must come before RefreshEnergy, which does nothing while the flag is set.
  _isDoing = false;
  RecycleCards();
  if (txtStart) txtStart->ChangeKey("游历");
  if (txtEnergy) txtEnergy->transform()->parent()->gameObject()->SetActive(true);
  if (txtPoint) {
    engine::Tweens::Kill(txtPoint);
    txtPoint->gameObject()->SetActive(false);
  }
  if (txtGold) txtGold->set_text("0");
  for (engine::RectTransform* t : {btnBack ? btnBack->transform() : nullptr, txtTips})
    if (t) TweenCacheHelper::AsTypeCache<UITravel>(engine::DOScale(t, 1, 0.1f));
  if (Doing) Doing->SetActive(false);
  RefreshEnergy(true);
  if (Click) {
    engine::Vec3 at = Click->localPosition();
    // The press moved the face down and nothing else lifts it, so it is put back at rest here.
    at.y = kFaceRestY;
    Click->set_localPosition(at);
  }
  auto record = std::make_shared<UISettlementData>();
  record->IsTravel = true;
  record->IsWin = true;
  // Just for display: the amounts were credited as they came in. The next trip starts a new list,
  // so this record keeps its entries.
  record->Rewards = _rewardDatas;
  const LevelManager* levels = GameEntry::Level();
  // One past the last passed level: 4 passed gives 5.
  record->Level = (levels ? levels->PassedLevel() : 0) + 1;
  record->AdventureDay = kTripDays;
  record->HistoryMaxAdventure = kTripDays;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UISettlement>(UILevel::PopUI, std::move(record));
}

void UITravel::AddReward(std::shared_ptr<RewardData> data, int type) {
  // A mini-game may close with nothing won.
  if (!data) return;
  // Runs beside the caller, so a card doesn't wait here for the reward's animation.
  engine::StartRoutine(this, AddRewardRoutine(std::move(data), type));
}

engine::Routine UITravel::AddRewardRoutine(std::shared_ptr<RewardData> data, int type) {
  // Credited before the first wait, so the payment doesn't hang on the animations that follow.
  if (DataManager* tables = GameEntry::Data()) tables->AddReward(*data);
  co_await engine::WaitSeconds(0.6);
  engine::Weak<UITravel> self(this);
  // Types 1 to 3 add a card of their own: 1 and 2 are treasures with different texts, 3 is a
  // battle result. Type 0 goes straight to the coins.
  if (type >= 1 && type <= 3) {
    UILevelEventInfo* card = NewCard();
    ScrollFeed([self] {
      UITravel* p = self.Get();
      if (!p) return;
      // For these types the end of the scroll lets the trip go on.
      p->_canNext = true;
      if (p->InfoContent) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(p->InfoContent);
    });
    if (card && type == 3) card->ShowBattleResultRewadByTravel({data});
    else if (card)
      card->ShowBigWinMsg(Localized(type == 1 ? LocKey("你开启了幸运宝藏") : LocKey("你挖出了宝藏")), data, kCardScale);
  }
  if (IsCoins(*data) && data->Reward > 0 && txtGold) {
    // Stops the trip at its next check. The scroll above can't have finished yet, since it begins
    // with a delay, so its release comes after this line.
    _canNext = false;
    Util::DoRewardAnim(
        *data, txtGold->transform(),
        [self, type] {
          UITravel* p = self.Get();
          if (!p) return;
          // Without a card there is no scroll to release the trip, so the landing coins do it.
          if (type == 0) p->_canNext = true;
          // Shows the trip's total and not this reward's amount, and reads it when the coins land.
          if (p->txtGold) p->txtGold->set_text(UtilExtension::int2String(p->Coin()));
        },
        kFlyingIcons);
  }
  // One entry per ID: 100 coins followed by 50 become a single entry of 150, which is what Coin
  // relies on.
  for (const auto& entry : _rewardDatas)
    if (entry && entry->ID == data->ID) {
      entry->Reward += data->Reward;
      co_return;
    }
  // A copy: the cards keep showing the amount they were given.
  _rewardDatas.push_back(std::make_shared<RewardData>(*data));
}

void UITravel::LuckyEvent(int lucky, int dig) {
  // Adds to the trip's counts, which the next day's card is given.
  _luckyWheelTimes += lucky;
  _digTimes += dig;
}

}  // namespace Ostrel
