/*
 * Shows the opening of a batch of treasure chests as a full page. OnInit spends the chests and
 * gathers every drawn item in results_ before it attaches a listener or starts a clip, and DoPlay
 * then goes straight to DoDraw or reaches it through two chest clips. DoDraw acts once: it takes
 * pooled cells for results_ and strings their pop-ins on one sequence, at whose end NoClickMask is
 * hidden. That sequence and the hint's tweens are cached under the panel's type, each cell's pop
 * under the cell itself, so OnClose clears the first and recycling the cells clears the second.
 */
#include "shop/treasure/ui_chests_draw.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "data/open_records.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "shop/treasure/chest_reward_face.h"
#include "engine/ui/selectable.h"
#include "shop/treasure/chest_skin.h"

namespace Ostrel {

namespace {

// Heights of the closing hint above the page's bottom edge, where it starts and where it rests.
// The template already puts it at kHintTo; DoDraw drops it to kHintFrom and lets it rise the 100
// units.
constexpr float kHintFrom = 162;
constexpr float kHintTo = 262;
constexpr int kColumns = 5;

// UseKey needs this before it indexes _ids with the kind.
bool ValidKind(int kind) { return kind >= 0 && kind < TreasureChestsManager::KindCount; }

// Each kind has its own counter in the data manager. An unknown kind or an absent manager counts
// as a refusal, which UseKey passes on before anything is counted.
bool UseBoxes(int kind, int count) {
  DataManager* data = GameEntry::Data();
  if (!data) return false;
  switch (kind) {
    case TreasureChestsManager::Bronze: return data->UseBronzeBox(count);
    case TreasureChestsManager::Silver: return data->UseSilverBox(count);
    case TreasureChestsManager::Gold: return data->UseGoldBox(count);
    case TreasureChestsManager::Pet: return data->UsePetBox(count);
    case TreasureChestsManager::Diamond: return data->UseDiamondBox(count);
    default: return false;
  }
}

using TreasureChestLook::ChestSkin;

}  // namespace

// ---- Cell

engine::GameObject* UIChestsDrawRewardItem::BuildTemplate(engine::GameObject* parent) {
  // The button sits on the root while the pop scales Bg, so the cell keeps its full place in the
  // grid from the moment it is shown.
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIChestsDrawRewardItem>();
  root.Button().Bind(cell->button_);
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image("Img_goty_gezi1").NoRaycast().Bind(cell->Bg);
    BuildChestRewardFace(bg, 1, "RewardIcon", "RewardCountText",
                         {cell->RewardIcon, cell->PieceIcon, cell->RewardCountText});
    bg.Child("P1", [&](UINode& p) {
      p.Stretch().NoRaycast();
      auto* fx = p.Add<engine::fx::ParticleEffect>();
      // DoAnimation starts the sparkle itself once the frame has grown in.
      fx->set_playOnAwake(false);
      fx->set_loop(false);
      fx->set_color(Palette::kGold);
      cell->P1 = fx;
    });
  });
  return root.go();
}

void UIChestsDrawRewardItem::SetCount(int n) {
  if (RewardCountText) RewardCountText->set_text(n == 0 || n == 1 ? std::string() : fmt::format("x{0}", n));
}

// Fills the members that ClickEvent later hands to OpenChestReward, so a pooled cell needs a new
// SetData before it is shown for another item.
void UIChestsDrawRewardItem::SetData(const TreasureChestsData& data) {
  treasureChestsData = data;
  SetCount(data.count);
  ShowChestReward(data, albumData, rewardData, Bg, RewardIcon, PieceIcon);
}

void UIChestsDrawRewardItem::DoAnimation() {
  // The root goes back to full size because only Bg is animated: Bg starts from zero in x and y
  // and grows to 1 in 0.2 s.
  transform()->set_localScale(engine::Vec3::One());
  gameObject()->SetActive(true);
  if (!Bg) return;
  engine::RectTransform* bg = Bg->transform();
  bg->set_localScale({0, 0, 1});
  // Cached under this cell, so that OnRecycle and OnDestroyed can drop the tween before its
  // captured pointer goes stale.
  TweenCacheHelper::AsObjectCache(engine::DOScale(bg, 1.0f, 0.2f).SetUpdate(true).OnComplete([this] {
    if (P1) P1->Play();
  }),
                                  this);
}

void UIChestsDrawRewardItem::ClickEvent() { OpenChestReward(treasureChestsData, albumData, rewardData, Bg); }

void UIChestsDrawRewardItem::Start() {
  // The listener's number is kept so that OnDestroyed can take off this one listener and leave
  // others on the button alone.
  if (MyButton* button = button_.Get()) clickListener_ = button->onClick().AddListener([this] { ClickEvent(); });
}

void UIChestsDrawRewardItem::OnRecycle() {
  // The tween has to go before the scale is reset; a pop still running would otherwise shrink the
  // frame again, and the next user of the pooled cell would get it half grown.
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) Bg->transform()->set_localScale(engine::Vec3::One());
  PoolObj::OnRecycle();
}

void UIChestsDrawRewardItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  if (MyButton* button = button_.Get()) {
    button->onClick().RemoveListener(clickListener_);
    engine::Tweens::Kill(button->transform());
  }
}

// ---- Panel

engine::GameObject* UIChestsDraw::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChestsDraw>();
  root.Child("Background", [&](UINode& b) {
    b.Stretch().Image().Color({0.03f, 0.04f, 0.1f, 0.94f}).Bind(panel->Background);
    b.Add<UIFullScreenPanel>();
  });
  root.Child("BoxFigure", [&](UINode& f) {
    f.At(0, 60).Size(0, 0);
    panel->BoxFigure = BuildFigure(f, "TreasureChest", FigureKind::Artifact, LocKey("宝箱"), false);
    f.Scale(1.6f);
  });
  root.Child("RewardBar", [&](UINode& r) {
    r.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -300).Size(900, 150).Image().Color(kCard).NoRaycast().Bind(panel->RewardBar);
    r.Child("Label", [](UINode& l) {
      l.Stretch(20, 10, 20, 10).LocText(LocKey("恭喜获得"), 72).BestFit(36, 72).Bold().TextColor(kGold).NoRaycast();
    });
  });
  root.Child("ScrollView", [&](UINode& sv) {
    // Five cells of 170 and four gaps of 14 take 906 of the 960 width, which leaves 54 for the
    // grid's margins. A larger kSize or kColumns has to fit the same width.
    sv.Anchor(0.5f, 0.5f).At(0, -40).Size(960, 1000);
    sv.VerticalScroll([&](UINode& c) {
      c.Grid({UIChestsDrawRewardItem::kSize, UIChestsDrawRewardItem::kSize}, {14, 14});
      c.With<engine::ui::GridLayoutGroup>([](engine::ui::GridLayoutGroup& g) {
        g.set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        g.set_constraintCount(kColumns);
        g.set_childAlignment(engine::ui::TextAnchor::UpperCenter);
        g.set_padding({12, 12, 16, 16});
      });
      c.Bind(panel->Content);
    });
    sv.Bind(panel->ScrollView);
  });
  root.Child("ClickToCloseText", [&](UINode& t) {
    t.Anchor(0.5f, 0).At(0, kHintTo).Size(900, 80).LocText(LocKey("点击任意位置关闭"), 44).BestFit(22, 44);
    t.TextColor(kText).NoRaycast().Bind(panel->ClickToCloseText);
  });
  root.Child("SkipAniamtion", [&](UINode& s) {
    s.Anchor(0.5f, 0).At(0, 140).Size(440, 80).HLayout(16).KeepChildSizes();
    s.Add<UIReBuildLayout>();
    s.Bind(panel->SkipAniamtion);
    s.Child("Toggle", [&](UINode& n) {
      n.Size(70, 70).Image().Color(kMuted);
      auto* toggle = n.Add<engine::ui::Toggle>();
      n.Bind(panel->Toggle);
      n.Child("Checkmark", [&](UINode& c) {
        c.Stretch(10, 10, 10, 10).Image().Color(kGold).NoRaycast();
        toggle->set_graphic(c.Get<engine::ui::Image>());
      });
    });
    s.Child("SkipAnimationText", [&](UINode& b) {
      b.Size(340, 70).Button().Bind(panel->SkipAnimationText);
      ButtonCaption(b, LocKey("跳过动画"), 40, kText);
    });
  });
  // Built after its siblings so that it lies over them and takes the taps while the cells are
  // still appearing. DrawItems hides it when its sequence completes.
  root.Child("NoClickMask", [&](UINode& m) {
    m.Stretch().Image().Color({0, 0, 0, 0});
    m.Add<UIFullScreenPanel>()->oneClick = false;
    m.Bind(panel->NoClickMask);
  });
  return root.go();
}

UIFullScreenPanel* UIChestsDraw::FullScreenPanel() {
  return Background ? Background->GetComponent<UIFullScreenPanel>() : nullptr;
}

engine::RectTransform* UIChestsDraw::SvRt() const { return ScrollView ? ScrollView->transform() : nullptr; }

void UIChestsDraw::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Spent, drawn and granted here, all at once: the animation and the cells
  // that follow only show the batch.
  if (!UseKey()) {
    // Nothing has been drawn and no listener attached at this point, so a refused batch closes
    // with an empty results_.
    Close();
    return;
  }
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  const UIChestsDrawData& draw = *Data();
  // One chest may give several items, so results_ can be longer than DrawCount. DrawItems later
  // makes its cells in this same order.
  results_.clear();
  for (int i = 0; chests && i < draw.DrawCount; ++i) {
    std::vector<TreasureChestsData> items = chests->DrawItem(draw.SelectIndex);
    results_.insert(results_.end(), items.begin(), items.end());
  }
  InitButton();
  InitMask();
  // Comes last because with skipping on it runs DoDraw within this call, and that reads results_.
  DoPlay();
}

void UIChestsDraw::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // entered_ pairs one EnterNewFullUI with one ExitUI in OnClose, even if OnOpen runs again while
  // the panel is open.
  if (NavigationBarManager* nav = GameEntry::NavigationBar(); nav && !entered_) {
    nav->EnterNewFullUI();
    entered_ = true;
  }
}

bool UIChestsDraw::UseKey() {
  const UIChestsDrawData& draw = *Data();
  // A negative count is refused along with an unknown kind; a count of 0 passes on the next line,
  // spending and reporting nothing, and gives an empty batch.
  if (!ValidKind(draw.SelectIndex) || draw.DrawCount < 0) return false;
  if (draw.DrawCount == 0) return true;
  if (!UseBoxes(draw.SelectIndex, draw.DrawCount)) return false;
  // Reached only after the boxes were taken, so a refused batch adds nothing to the task or the
  // analytics.
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::开启宝箱, draw.DrawCount);
  if (SDKManager* sdk = GameEntry::SDK())
    sdk->SendEvent(_ids[static_cast<std::size_t>(draw.SelectIndex)], {std::to_string(draw.DrawCount)});
  return true;
}

void UIChestsDraw::DoPlay() {
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  if (chests && chests->SkipAnimation()) DoDraw();
  else DoAnimation();
}

void UIChestsDraw::InitButton() {
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  if (Toggle) {
    // Set without notice, since this only mirrors the stored setting and the listener below would
    // write it back.
    Toggle->SetIsOnWithoutNotify(chests && chests->SkipAnimation());
    Toggle->onValueChanged().AddListener([](bool on) {
      if (TreasureChestsManager* c = GameEntry::TreasureChests()) c->SetSkipAnimation(on);
    });
  }
  if (SkipAnimationText)
    SkipAnimationText->onClick().AddListener([this] {
      TreasureChestsManager* c = GameEntry::TreasureChests();
      if (!c) return;
      // The caption flips the stored setting and then copies it to the toggle. With a notifying
      // setter the toggle's listener would store it a second time.
      c->SetSkipAnimation(!c->SkipAnimation());
      if (Toggle) Toggle->SetIsOnWithoutNotify(c->SkipAnimation());
    });
  if (NoClickMask)
    NoClickMask->AddOnClickEvent([this] {
      // During the reveal a tap closes the page only if skipping is switched on; otherwise the
      // mask swallows it. Closing early loses no item, as OnInit has already drawn them all.
      if (Toggle && Toggle->isOn()) Close();
    });
}

void UIChestsDraw::InitMask() {
  if (UIFullScreenPanel* catcher = FullScreenPanel()) catcher->AddOnClickEvent([this] { Close(); });
  // The grid covers most of the page: a tap between its cells (not a drag)
  // counts as one on the page.
  if (engine::RectTransform* viewport = ScrollView ? ScrollView->viewport() : nullptr) {
    auto* catcher = viewport->gameObject()->GetOrAddComponent<UIFullScreenPanel>();
    catcher->AddOnClickEvent([this] { Close(); });
  }
}

// Plays "idle" and then "idle2" on track 0, each once, and ends in DoDraw. If either clip yields
// no entry, DoDraw is called directly, so the page cannot get stuck on the chest.
void UIChestsDraw::DoAnimation() {
  engine::anim::TrackEntryPtr entry;
  if (BoxFigure) {
    BoxFigure->gameObject()->SetActive(true);
    BoxFigure->SetSkin(ChestSkin(Data()->SelectIndex));
    BoxFigure->SetToSetupPose();
    entry = BoxFigure->state().SetAnimation(0, "idle", false);
  }
  // These would cover or give away the result while the chest is opening; DoDraw shows them again.
  for (engine::GameObject* go :
       {ClickToCloseText ? ClickToCloseText->gameObject() : nullptr, RewardBar,
        SkipAniamtion ? SkipAniamtion->gameObject() : nullptr, ScrollView ? ScrollView->gameObject() : nullptr})
    if (go) go->SetActive(false);
  // Without the clip there is nothing to wait for.
  if (!entry) return DoDraw();
  // 0 waits for the first clip, 1 for the second, 2 is finished. Each handler acts in its own
  // stage only, so a repeated Complete does nothing. It is shared because both handlers outlive
  // this call.
  auto stage = std::make_shared<int>(0);
  entry->Complete += [this, stage](engine::anim::TrackEntry&) {
    if (*stage != 0) return;
    *stage = 1;
    engine::anim::TrackEntryPtr next = BoxFigure ? BoxFigure->state().SetAnimation(0, "idle2", false) : nullptr;
    if (!next) return DoDraw();
    next->Complete += [this, stage](engine::anim::TrackEntry&) {
      if (*stage != 1) return;
      *stage = 2;
      DoDraw();
    };
  };
}

void UIChestsDraw::DoDraw() {
  if (drawn_) return;
  drawn_ = true;
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_GetPet");
  // Has to precede DrawItems and the hint's tweens: they go into this same cache, and clearing it
  // later would drop the reveal.
  TweenCacheHelper::ClearTypeCache<UIChestsDraw>();
  if (BoxFigure) BoxFigure->gameObject()->SetActive(false);
  if (ClickToCloseText) ClickToCloseText->gameObject()->SetActive(true);
  if (RewardBar) RewardBar->SetActive(true);
  if (SkipAniamtion) {
    SkipAniamtion->gameObject()->SetActive(true);
    UIReBuildLayout* layout = SkipAniamtion;
    // The row was inactive until now, so its layout is rebuilt a frame after it is shown.
    BehaviourExtend::WaitToPlayByRoutineNextFrame(this, [layout] { layout->ReBuildLayout(); });
  }
  if (ScrollView) ScrollView->gameObject()->SetActive(true);
  DrawItems();
  if (ClickToCloseText) {
    MyText* hint = ClickToCloseText;
    engine::Color c = hint->color();
    c.a = 0;
    hint->set_color(c);
    engine::RectTransform* rt = hint->transform();
    rt->set_anchoredPosition({rt->anchoredPosition().x, kHintFrom});
    TweenCacheHelper::AsTypeCache<UIChestsDraw>(
        engine::DOFade(
            hint, [hint] { return hint->color(); }, [hint](engine::Color v) { hint->set_color(v); }, 1, kHintSeconds)
            .SetUpdate(true));
    TweenCacheHelper::AsTypeCache<UIChestsDraw>(engine::DOAnchorPosY(rt, kHintTo, kHintSeconds).SetUpdate(true));
  }
}

// Takes all the cells at once but leaves them hidden; the sequence then wakes one every 0.025 s,
// so 40 items take 1 s. As a single pop lasts 0.2 s, about eight cells are growing at a time.
void UIChestsDraw::DrawItems() {
  PoolManager* pool = GameEntry::Pool();
  engine::Tween seq = engine::Tweens::Sequence();
  for (const TreasureChestsData& item : results_) {
    UIChestsDrawRewardItem* cell = pool && Content ? pool->CreateObj<UIChestsDrawRewardItem>(Content) : nullptr;
    if (!cell) continue;
    cell->SetData(item);
    cell->gameObject()->SetActive(false);
    // Held weakly because the cell may be gone before its turn in the sequence comes.
    engine::Weak<UIChestsDrawRewardItem> weak(cell);
    seq.AppendInterval(kCellInterval).AppendCallback([this, weak] {
      UIChestsDrawRewardItem* c = weak.Get();
      if (!c) return;
      c->DoAnimation();
      if (!Content || !SvRt()) return;
      // The cell just shown adds to the content's height only after a layout pass, and the next
      // line reads that height.
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Content);
      const float overflow = Content->rect().height - SvRt()->rect().height;
      // Scrolls so that the newest row is in view: content 1122 high in a view of 1000 moves up by
      // 122, while content of 938 stays at 0.
      Content->set_anchoredPosition({0, std::max(overflow, 0.0f)});
    });
  }
  seq.SetUpdate(true).OnComplete([this] {
    if (NoClickMask) NoClickMask->gameObject()->SetActive(false);
  });
  TweenCacheHelper::AsTypeCache<UIChestsDraw>(std::move(seq));
}

bool UIChestsDraw::Revealed() const { return drawn_ && NoClickMask && !NoClickMask->gameObject()->activeSelf(); }

std::vector<UIChestsDrawRewardItem*> UIChestsDraw::Cells() const {
  std::vector<UIChestsDrawRewardItem*> cells;
  if (!Content) return cells;
  // A recycled cell may still hang under Content, so those already in the pool are left out.
  for (int i = 0; i < Content->childCount(); ++i)
    if (auto* cell = Content->GetChild(i)->gameObject()->GetComponent<UIChestsDrawRewardItem>();
        cell && !cell->IsInPool())
      cells.push_back(cell);
  return cells;
}

void UIChestsDraw::RecycleAllItems() {
  // Cells() returns its own list, so recycling may move children out of Content without upsetting
  // the loop.
  for (UIChestsDrawRewardItem* cell : Cells()) cell->RecycleSelf();
}

void UIChestsDraw::Close() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIChestsDraw::OnClose() {
  // Copied before the base class closes, so that the call after it does not depend on the panel's
  // data still being there.
  const std::function<void()> closed = Data()->CloseEvent;
  UIBaseOf::OnClose();
  if (closed) closed();
  if (NavigationBarManager* nav = GameEntry::NavigationBar(); nav && entered_) nav->ExitUI();
  entered_ = false;
  EventManager::Send(EventID::RefreshDataUI);
  // The sequence is dropped before the cells go back to the pool; a late callback would otherwise
  // show a cell that has been recycled.
  TweenCacheHelper::ClearTypeCache<UIChestsDraw>();
  RecycleAllItems();
}

}  // namespace Ostrel
