/*
 * Drives a three-page album screen whose pages fill themselves from pooled objects, a few per
 * frame. Each page's build routine runs on the screen object and first lays out rows, then puts
 * cells of four per row into them, pausing while its page is hidden. Switching tabs toggles the
 * page objects, which lets the matching routine go on or wait. Album events reach all three pages,
 * which redraw the cells and summaries that show the album or, on the upgrade page, match the
 * whole list again. Closing has a fixed order: routines stop first, then the pages hand their
 * pooled objects back.
 */
#include "screens/companions/album/ui_collectible.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <string>
#include <utility>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_popups.h"

namespace Ostrel {

namespace UI::UICollectible {

namespace {

constexpr float kRowWidth = 1000;
constexpr float kCellGap = 20;
// Negative, so each part of a set overlaps the one before it by 45. The same value goes into the
// plate heights and the panel height below, so the three must change together.
constexpr float kSetsSpacing = -45;
// Seconds between the starts of two neighbouring rows; the build multiplies it by a running row
// number, so the third item starts after 0.24.
constexpr float kStagger = 0.08f;
constexpr float kSlide = 0.2f;

template <class T>
T* Take(engine::RectTransform* parent) {
  // Null when there is no pool, so callers test the result before using it.
  PoolManager* pool = GameEntry::Pool();
  return pool ? pool->CreateObj<T>(parent) : nullptr;
}

void Recycle(PoolObj* obj) {
  // Skips null and objects already in the pool, so the teardown code may pass the same object
  // twice.
  if (obj && !obj->IsInPool()) obj->RecycleSelf();
}

void SetHeight(engine::RectTransform* rt, float h) {
  if (rt) rt->set_sizeDelta({rt->sizeDelta().x, h});
}

// How far off the left edge a sliding row starts.
float SlideFrom() { return -std::max(engine::ui::Camera::ui().pixelWidth(), 1080.0f); }

bool Holds(const CollectionManager::AlbumList& list, const CollectionAlbumData* album) {
  // Compares addresses, not contents: an event must carry the very album object that the lists
  // hold.
  return std::find(list.begin(), list.end(), album) != list.end();
}

float LayoutInsets(engine::RectTransform* rt) {
  if (!rt) return 0;
  auto* layout = rt->gameObject()->GetComponent<engine::ui::LayoutGroup>();
  // Counts just the top and bottom padding; the spacing between children is left to the caller. A
  // missing layout group counts as 0.
  return layout ? static_cast<float>(layout->padding().top + layout->padding().bottom) : 0;
}

}  // namespace

// ---------------------------------------------------------------- tab button

void NavigationButton::AddClickEvent(std::function<void()> action) {
  if (Button) Button->onClick().AddListener(std::move(action));
}

void NavigationButton::EnableBeSelectIContainer(bool on) {
  // The plate and the selected caption go on together while the plain caption does the opposite,
  // so one caption shows at a time.
  if (BeSelectIContainer) BeSelectIContainer->SetActive(on);
  if (SelectText) SelectText->gameObject()->SetActive(on);
  if (NoSelectText) NoSelectText->gameObject()->SetActive(!on);
}

void NavigationButton::OnDestroy() {
  if (Button) {
    Button->onClick().RemoveAllListeners();
    engine::DOKill(Button->transform());
  }
}

// ---------------------------------------------------------------- pooled parts

engine::GameObject* UICollectiblePanel::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, 400);
  auto* panel = root.Add<UICollectiblePanel>();
  root.VLayout(0).KeepChildSizes().Bind(panel->Layout);
  return root.go();
}

void UICollectiblePanel::ChangeSpacing(float spacing) {
  if (Layout) Layout->set_spacing(spacing);
}

void UICollectiblePanel::OnRecycle() {
  // The sets page gives its panels a spacing of -45. Without this reset, the owned page could draw
  // such a panel from the pool and show its rows overlapping.
  ChangeSpacing(0);
  PoolObj::OnRecycle();
}

engine::GameObject* UICollectibleQuiltyLineBar::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, kHeight);
  auto* bar = root.Add<UICollectibleQuiltyLineBar>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(kCardInner).NoRaycast().Bind(bar->Bg);
    bg.Child("QuiltyContainer", [&](UINode& q) {
      q.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(300, 72).Image().NoRaycast().Bind(bar->QuiltyContainer);
      q.Child("QuiltyText", [&](UINode& t) {
        t.Stretch(10, 0, 10, 0).Text("", 46).BestFit(24, 46).Bold().NoRaycast().Bind(bar->QuiltyText);
      });
    });
    bg.Child("Counter", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-30, 0).Size(300, 72).Text("", 42, engine::ui::TextAnchor::MiddleRight);
      t.BestFit(22, 42).Bold().TextColor(kText).NoRaycast().Bind(bar->Counter);
    });
  });
  return root.go();
}

void UICollectibleQuiltyLineBar::Init(int quiltyIndex, const CollectionManager::AlbumList& albums) {
  // Also called with the bar's own quilty and list to redraw the counter; assigning the list to
  // itself then changes nothing.
  list = albums;
  quilty = quiltyIndex;
  // Clamps just the lookup, while quilty keeps the index as given. RareColors is read at the same
  // position, so it needs at least as many entries as _quiltyText.
  const int at = std::clamp(quiltyIndex, 0, static_cast<int>(_quiltyText.size()) - 1);
  const auto color = CollectionManager::RareColors[static_cast<std::size_t>(at)];
  if (QuiltyContainer) {
    engine::Color c = ColorHelper::FromColor(color);
    // The plate takes the rarity colour at 30% brightness and full opacity, so a channel of 1.0
    // becomes 0.3 and the caption in the full colour stands out on it.
    QuiltyContainer->set_color({c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 1});
  }
  if (QuiltyText)
    QuiltyText->set_text(
        ColorHelper::ToColorText(UtilExtension::AsLocalization(_quiltyText[static_cast<std::size_t>(at)]), color));
  if (Counter) Counter->set_text(fmt::format("{}/{}", CollectionManager::GetUnLockCount(list), list.size()));
}

void UICollectibleQuiltyLineBar::OnRecycle() {
  // The cached slide is cleared before the positions are reset; in the other order it could still
  // move Bg afterwards.
  TweenCacheHelper::ClearObjectCache(this);
  transform()->set_anchoredPosition({0, 0});
  if (Bg) Bg->set_anchoredPosition({0, 0});
  list.clear();
  PoolObj::OnRecycle();
}

engine::GameObject* UICollectibleBar::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, kHeight);
  auto* bar = root.Add<UICollectibleBar>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch(10, 0, 10, 0).HLayout(kCellGap, engine::ui::TextAnchor::MiddleLeft).KeepChildSizes().Bind(bar->Bg);
  });
  return root.go();
}

void UICollectibleBar::OnRecycle() {
  // Reaches the slide started by the build, which is cached under this row. The replay in
  // OwnedPanel::OnEnable is cached under the page type instead, and the page clears that one
  // itself.
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) {
    engine::DOKill(Bg);
    Bg->set_anchoredPosition({0, 0});
  }
  PoolObj::OnRecycle();
}

engine::GameObject* UICollectibleSetBar::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, kHeight);
  auto* bar = root.Add<UICollectibleSetBar>();
  root.Child("Plate", [&](UINode& p) {
    // Hung from the top and 45 shorter than the bar, so the strip that the next row overlaps stays
    // free of the plate.
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(kRowWidth, kHeight + kSetsSpacing).Image().Color(kCardInner);
    p.NoRaycast();
    p.Child("BarName", [&](UINode& t) {
      t.Stretch(30, 0, 30, 0).Text("", 44, engine::ui::TextAnchor::MiddleLeft).BestFit(22, 44).Bold();
      t.TextColor(kGold).NoRaycast().Bind(bar->BarName);
    });
  });
  return root.go();
}

void UICollectibleSetBar::SetData(const std::string& text) {
  if (BarName) BarName->set_text(text);
}

engine::GameObject* UICollectibleSetsEffectPanel::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, kHeight);
  auto* panel = root.Add<UICollectibleSetsEffectPanel>();
  root.Child("Plate", [&](UINode& p) {
    // The mirror of the title plate: it sits at the bottom and leaves the top 45 free, where the
    // last row of cells reaches into this panel.
    p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(kRowWidth, kHeight + kSetsSpacing).Image().Color(kCardInner);
    p.NoRaycast();
    p.Child("SetEffects", [&](UINode& t) {
      t.Stretch(30, 10, 30, 10).Text("", 34, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 34);
      t.TextColor(kMuted).NoRaycast().Bind(panel->SetEffects);
    });
  });
  return root.go();
}

void UICollectibleSetsEffectPanel::SetData(std::vector<std::string> lines, std::vector<CollectionAlbumData*> albums,
                                           CollectionSuitData* suit) {
  // The lines, albums and suit are kept so that the text can be composed again later without the
  // page passing them in.
  selfAtbList = std::move(lines);
  list = std::move(albums);
  suitData = suit;
  SetData();
}

void UICollectibleSetsEffectPanel::SetData() {
  const int level = suitData ? suitData->CurLevel() : -1;
  std::string text;
  for (std::size_t i = 0; i < selfAtbList.size(); ++i) {
    if (i > 0) text += '\n';
    if (static_cast<int>(i) <= level)
      text += ColorHelper::ToColorText(selfAtbList[i], ColorHelper::EColorType::GainsText);
    else text += selfAtbList[i];
  }
  if (SetEffects) SetEffects->set_text(text);
}

void UICollectibleSetsEffectPanel::OnRecycle() {
  selfAtbList.clear();
  list.clear();
  // Drops the pointer along with the lists, so a pooled panel keeps no tie to the suit it last
  // showed.
  suitData = nullptr;
  PoolObj::OnRecycle();
}

// ---------------------------------------------------------------- pages

Ostrel::UICollectible* CollectiblePage::Host() {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<Ostrel::UICollectible>() : nullptr;
}

void CollectiblePage::Start() {
  // Guards against a second build, which would append its rows and cells to those of the first.
  if (_started) return;
  _started = true;
  if (Ostrel::UICollectible* host = Host()) engine::StartRoutine(host, BuildItemsByRoutine());
}

void CollectiblePage::OnEnable() {
  // Releases a build waiting in UntilShown; the page also returns to its top each time it is
  // shown.
  _isBuild = true;
  ResetPosition();
}

void CollectiblePage::OnDisable() { _isBuild = false; }

void CollectiblePage::ResetPosition() {
  if (!ScrollView || !Content) return;
  // Leftover scroll speed would carry the content away from the top again, so movement is stopped
  // and inertia is off while the position is set.
  ScrollView->StopMovement();
  ScrollView->set_inertia(false);
  Content->set_anchoredPosition({0, 0});
  ScrollView->set_inertia(true);
}

engine::routine_detail::WaitAwaiter<bool> CollectiblePage::UntilShown() {
  // The condition reads a member of the page, so the page must outlive the routine.
  // UICollectible::OnClose stops the routines before it empties the pages.
  return engine::WaitUntil([this] { return _isBuild; });
}

UICollectibleItem* CollectiblePage::TakeCell(engine::RectTransform* parent) {
  auto* cell = Take<UICollectibleItem>(parent);
  // Cells are recorded in the order they are taken. UpgradePanel::Reconcile relies on this: the
  // index in _items gives a cell's row and its candidate.
  if (cell) _items.push_back(cell);
  return cell;
}

void CollectiblePage::RecycleCells() {
  for (UICollectibleItem* cell : _items) Recycle(cell);
  _items.clear();
}

// ---- Owned

engine::Routine OwnedPanel::BuildItemsByRoutine() {
  CollectionManager* collection = GameEntry::Collection();
  if (!collection) co_return;
  _rareDataList = collection->GetAllCollectionAlbumDataWithSplitByRare();
  _listsTaken = true;
  const float from = SlideFrom();
  int k = 1;
  // Maps a rarity to its index in sections, because empty rarities get no section. With albums in
  // rarities 4 and 1 alone, sectionOf[4] is 0, sectionOf[1] is 1 and the others stay -1.
  std::array<int, 5> sectionOf{-1, -1, -1, -1, -1};
  // Runs from 4 down to 0, so the highest rarity index stands at the top of the page.
  for (int i = 4; i >= 0; --i) {
    const auto& list = _rareDataList[static_cast<std::size_t>(i)];
    if (list.empty()) continue;
    co_await UntilShown();
    Section s;
    s.panel = Take<UICollectiblePanel>(Content);
    if (!s.panel) co_return;
    s.header = Take<UICollectibleQuiltyLineBar>(s.panel->transform());
    if (s.header) {
      _quiltyLineBars.push_back(s.header);
      s.header->Init(i, list);
      if (s.header->Bg) {
        s.header->Bg->set_anchoredPosition({from, 0});
        // The delay grows with k, which runs on across headers, rows and sections: the first
        // header waits 0.08, its first row 0.16. The slides therefore overlap, each lasting 0.2.
        TweenCacheHelper::AsObjectCache(engine::DOAnchorPosX(s.header->Bg, 0, kSlide).SetDelay(kStagger * k), s.header);
      }
    }
    ++k;
    // Rounds up to full rows of four: 9 albums give (9 + 3) / 4 = 3 rows, the last holding one
    // cell.
    const std::size_t rows = (list.size() + 3) / 4;
    for (std::size_t r = 0; r < rows; ++r) {
      auto* row = Take<UICollectibleBar>(s.panel->transform());
      if (!row) continue;
      if (row->Bg) {
        row->Bg->set_anchoredPosition({from, 0});
        TweenCacheHelper::AsObjectCache(engine::DOAnchorPosX(row->Bg, 0, kSlide).SetDelay(kStagger * k), row);
      }
      ++k;
      s.rows.push_back(row);
    }
    // Uses the rows really obtained, not the number wanted, so a row the pool could not give
    // leaves no gap in the panel's height.
    SetHeight(s.panel->transform(),
              UICollectibleBar::kHeight * static_cast<float>(s.rows.size()) + UICollectibleQuiltyLineBar::kHeight);
    sectionOf[static_cast<std::size_t>(i)] = static_cast<int>(sections.size());
    sections.push_back(std::move(s));
    // Spreads the work at one section per frame; the cell loop below does the same with one cell
    // per frame.
    co_await engine::NextFrame();
  }
  co_await UntilShown();
  co_await engine::NextFrame();
  for (int i = 4; i >= 0; --i) {
    const int at = sectionOf[static_cast<std::size_t>(i)];
    if (at < 0) continue;
    const auto& list = _rareDataList[static_cast<std::size_t>(i)];
    for (std::size_t j = 0; j < list.size(); ++j) {
      co_await UntilShown();
      const auto& rows = sections[static_cast<std::size_t>(at)].rows;
      // Fewer rows than planned may exist. Albums whose row index falls past the end are passed
      // over, and the loop goes on to the next rarity afterwards.
      if (j / 4 >= rows.size() || !rows[j / 4]) continue;
      if (UICollectibleItem* cell = TakeCell(rows[j / 4]->Bg)) cell->SetDate(list[j]);
      co_await engine::NextFrame();
    }
  }
}

void OwnedPanel::OnEnable() {
  CollectiblePage::OnEnable();
  // On the first showing there is nothing to replay, as the build slides its own rows in. Later
  // showings replay the slide for the sections that exist by then.
  if (sections.empty() || !_listsTaken) return;
  const float from = SlideFrom();
  engine::Sequence seq = engine::Tweens::Sequence();
  for (Section& s : sections) {
    if (s.header) {
      if (s.header->Bg) s.header->Bg->set_anchoredPosition({from, 0});
      // The count may have changed while the page was hidden, so the header is filled again from
      // its own list.
      s.header->Init(s.header->quilty, s.header->list);
      seq.AppendInterval(kStagger);
      if (s.header->Bg) seq.Append(engine::DOAnchorPosX(s.header->Bg, 0, kSlide));
    }
    for (UICollectibleBar* row : s.rows) {
      if (!row || !row->Bg) continue;
      row->Bg->set_anchoredPosition({from, 0});
      seq.AppendInterval(kStagger);
      // The sequence plays strictly one after another, unlike the overlapping slides of the build:
      // each item takes 0.08 + 0.2, so the third starts to move at 0.64.
      seq.Append(engine::DOAnchorPosX(row->Bg, 0, kSlide));
    }
  }
  // Cached under the page type, which lets OnDisable and ToRecycling clear the replay without
  // keeping a handle to it.
  TweenCacheHelper::AsTypeCache<OwnedPanel>(seq);
}

void OwnedPanel::OnDisable() {
  CollectiblePage::OnDisable();
  // Rows caught halfway stay where they are; the next OnEnable puts them back at the left edge
  // before it starts the slide again.
  TweenCacheHelper::ClearTypeCache<OwnedPanel>();
}

void OwnedPanel::RefreshUI(CollectionAlbumData* album) {
  // Headers are matched by the list they hold and cells by their album. Cells not yet built need
  // no refresh, because the build fills them from the album when their turn comes.
  for (UICollectibleQuiltyLineBar* header : _quiltyLineBars)
    if (header && Holds(header->list, album)) header->Init(header->quilty, header->list);
  for (UICollectibleItem* cell : _items)
    if (cell && cell->collectionAlbumData == album) cell->SetDate(album);
}

void OwnedPanel::ToRecycling() {
  // The replay must end before the rows go back, or it would still be moving rows that sit in the
  // pool.
  TweenCacheHelper::ClearTypeCache<OwnedPanel>();
  for (Section& s : sections) {
    Recycle(s.header);
    for (UICollectibleBar* row : s.rows) {
      if (!row) continue;
      // Cells leave before the row that is their parent, so no row enters the pool with cells
      // under it. Their entries are set to null, and RecycleCells below picks up whatever is left.
      for (UICollectibleItem*& cell : _items)
        if (cell && row->Bg && cell->transform()->parent() == row->Bg) {
          Recycle(cell);
          cell = nullptr;
        }
      Recycle(row);
    }
    Recycle(s.panel);
  }
  RecycleCells();
  sections.clear();
  _quiltyLineBars.clear();
}

// ---- Sets

engine::Routine SetsPanel::BuildItemsByRoutine() {
  DataManager* data = GameEntry::Data();
  if (!data) co_return;
  // The effect panel keeps the address of suit beyond this loop, so the suit data must stay in
  // place until the panel is recycled.
  for (CollectionSuitData& suit : data->GetAllCollectionSuitData()) {
    co_await UntilShown();
    auto [members, lines] = suit.Unpacking();
    Section s;
    s.members = members;
    s.panel = Take<UICollectiblePanel>(Content);
    if (!s.panel) co_return;
    s.panel->ChangeSpacing(kSetsSpacing);
    s.title = Take<UICollectibleSetBar>(s.panel->transform());
    if (s.title) s.title->SetData(UtilExtension::AsLocalization(suit.Name));
    // Each part adds its own height less the 45 of overlap. A title, two rows and an effect panel
    // are four parts, which takes 180 off the sum of their heights.
    float height = UICollectibleSetBar::kHeight + kSetsSpacing;
    for (std::size_t r = 0; r < (members.size() + 3) / 4; ++r)
      if (auto* row = Take<UICollectibleBar>(s.panel->transform())) {
        s.rows.push_back(row);
        height += UICollectibleBar::kHeight + kSetsSpacing;
      }
    s.effect = Take<UICollectibleSetsEffectPanel>(s.panel->transform());
    if (s.effect) {
      _effectPanels.push_back(s.effect);
      s.effect->SetData(lines, members, &suit);
      height += UICollectibleSetsEffectPanel::kHeight + kSetsSpacing;
    }
    // The padding is added last, as the layout group places the parts inside it.
    SetHeight(s.panel->transform(), height + LayoutInsets(s.panel->transform()));
    sections.push_back(std::move(s));
    co_await engine::NextFrame();
  }
  for (Section& s : sections) {
    for (std::size_t j = 0; j < s.members.size(); ++j) {
      co_await UntilShown();
      if (j / 4 >= s.rows.size()) continue;
      if (UICollectibleItem* cell = TakeCell(s.rows[j / 4]->Bg)) {
        cell->SetDate(s.members[j]);
        // The rows of this page do not slide in, so each cell plays its own entrance instead.
        cell->DoShowAnimation();
      }
      co_await engine::NextFrame();
    }
  }
}

void SetsPanel::RefreshUI(CollectionAlbumData* album) {
  // Neither loop stops at the first match, so an album shown in more than one set is updated in
  // each of them.
  for (UICollectibleSetsEffectPanel* effect : _effectPanels)
    if (effect && Holds(effect->list, album)) effect->RefreshData();
  for (UICollectibleItem* cell : _items)
    if (cell && cell->collectionAlbumData == album) cell->SetDate(album);
}

void SetsPanel::ToRecycling() {
  // All cells go first, since the rows returned below are their parents.
  RecycleCells();
  for (Section& s : sections) {
    Recycle(s.title);
    Recycle(s.effect);
    for (UICollectibleBar* row : s.rows) Recycle(row);
    Recycle(s.panel);
  }
  sections.clear();
  _effectPanels.clear();
}

// ---- Upgrade

CollectionManager::AlbumList UpgradePanel::Candidates() {
  CollectionManager* collection = GameEntry::Collection();
  if (!collection) return {};
  CollectionManager::AlbumList list = collection->GetAllCanUpCollectionAlbumData();
  // Higher Rare comes first. The sort is stable, so albums of equal Rare keep the order the
  // manager gave them and do not swap places between two refreshes.
  std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return a->Rare > b->Rare; });
  return list;
}

engine::Routine UpgradePanel::BuildItemsByRoutine() {
  _isBuildItems = true;
  // Taken once for the whole build. A change that arrives while cells are still being added is
  // picked up by the refresh waiting for the build to end.
  const CollectionManager::AlbumList candidates = Candidates();
  for (std::size_t r = 0; r < (candidates.size() + 3) / 4; ++r) {
    co_await UntilShown();
    if (auto* row = Take<UICollectibleBar>(Content)) rows.push_back(row);
    co_await engine::NextFrame();
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    co_await UntilShown();
    // Rows fill in order, so once one is missing no later cell has a place either. This leaves the
    // loop, not the routine, so the flag below is still lowered.
    if (i / 4 >= rows.size()) break;
    if (UICollectibleItem* cell = TakeCell(rows[i / 4]->Bg)) {
      cell->SetDate(candidates[i]);
      cell->DoShowAnimation();
    }
    co_await engine::NextFrame();
  }
  _isBuildItems = false;
}

void UpgradePanel::RefreshUI(CollectionAlbumData* /*album*/) {
  // Not built yet: the first build takes the candidates as they are then.
  if (!_started) return;
  // A refresh still waiting for the build redraws everything once it runs.
  if (_refreshRoutine.IsRunning()) return;
  // Does not wait for the page to be shown, so a finished page is updated even while hidden. If
  // its build is paused, the refresh waits until the player returns and the build ends.
  if (Ostrel::UICollectible* host = Host()) _refreshRoutine = engine::StartRoutine(host, RefreshByRoutine());
}

engine::Routine UpgradePanel::RefreshByRoutine() {
  // Reconcile adds and removes rows and cells, which would upset the build loops that index into
  // the same vectors.
  if (_isBuildItems) co_await engine::WaitUntil([this] { return !_isBuildItems; });
  Reconcile();
}

void UpgradePanel::Reconcile() {
  // The iron stone is shared: one album's star-up can change which others
  // can take a star, so every candidate is taken again.
  const CollectionManager::AlbumList candidates = Candidates();
  // Trims from the back, so the remaining cells keep their index and row. Going from 9 candidates
  // to 7 returns cells 8 and 7 and leaves the third row empty.
  while (_items.size() > candidates.size()) {
    Recycle(_items.back());
    _items.pop_back();
  }
  const std::size_t needRows = (candidates.size() + 3) / 4;
  while (rows.size() < needRows) {
    auto* row = Take<UICollectibleBar>(Content);
    // Without a new row the vector would stay short and the loop would never end; the cell loop
    // below breaks off for the same reason.
    if (!row) break;
    rows.push_back(row);
  }
  while (_items.size() < candidates.size()) {
    // New cells continue where the old ones ended: with 7 cells present, the next goes to row 7 /
    // 4 = 1 and the one after it to row 2.
    const std::size_t r = _items.size() / 4;
    if (r >= rows.size() || !TakeCell(rows[r]->Bg)) break;
  }
  // Comes after the cells are trimmed, so the rows returned here no longer hold any.
  while (rows.size() > needRows) {
    Recycle(rows.back());
    rows.pop_back();
  }
  // Cells belong to positions, not albums. After a change in the list, each one is given whichever
  // candidate now stands at its index.
  for (std::size_t i = 0; i < _items.size() && i < candidates.size(); ++i)
    if (_items[i]) _items[i]->SetDate(candidates[i]);
}

void UpgradePanel::ToRecycling() {
  // Stopped first, so a waiting refresh cannot take rows and cells again once the page has been
  // emptied.
  _refreshRoutine.Stop();
  RecycleCells();
  for (UICollectibleBar* row : rows) Recycle(row);
  rows.clear();
  // A build that was stopped midway never reaches its last line, so the flag is lowered here.
  _isBuildItems = false;
}

}  // namespace UI::UICollectible

// ---------------------------------------------------------------- screen

namespace {

// In page order: the index must agree with Page(), the button names in BuildTemplate and the
// panels built there.
constexpr std::array<std::string_view, UICollectible::kPages> kTabKeys{"拥有", "套装", "升星"};

template <class Page>
Page* BuildPage(UINode& parent, const char* name, bool active) {
  Page* page = nullptr;
  parent.Child(name, [&](UINode& p) {
    p.Stretch();
    page = p.Add<Page>();
    p.VerticalScroll([&](UINode& c) {
      c.VLayout(24).KeepChildSizes();
      // Must follow VLayout, which creates the layout group fetched here.
      c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 10, 40});
      page->Content = c.rect();
    });
    page->ScrollView = p.Get<engine::ui::ScrollRect>();
    // A page built inactive does not start building its items until its tab is opened.
    p.Active(active);
  });
  return page;
}

}  // namespace

engine::GameObject* UICollectible::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectible>();
  root.Child("Background", [](UINode& b) { b.Stretch().Image().Color(kScreen); });
  root.Child("TopBar", [&](UINode& bar) {
    bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -40).Do([](UINode& n) { n.rect()->set_sizeDelta({-60, 120}); });
    bar.Child("Title", [](UINode& t) {
      t.Stretch(140, 0, 140, 0).LocText(LocKey("藏品"), 64).BestFit(30, 64).Bold().TextColor(kGold).NoRaycast();
    });
    bar.Child("TipIcon", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Size(100, 100).Button().Color(kButton).Bind(panel->TipIcon);
      b.Child("Label",
              [](UINode& l) { l.Stretch().Text("?", 60).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });
  root.Child("Tabs", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -180).Size(1000, 110).HLayout(20).KeepChildSizes();
    for (int i = 0; i < kPages; ++i)
      row.Child(std::array{"OwnedButton", "SetsButton", "UpgradeButton"}[static_cast<std::size_t>(i)], [&](UINode& t) {
        t.Size(320, 104).Button().Color(kTabOff);
        auto* nav = t.Add<UI::UICollectible::NavigationButton>();
        nav->Button = t.Get<MyButton>();
        panel->NavigationButtons[static_cast<std::size_t>(i)] = nav;
        const std::string_view key = kTabKeys[static_cast<std::size_t>(i)];
        t.Child("BeSelectIContainer", [&](UINode& on) {
          on.Stretch().Image().Color(kTabOn).NoRaycast();
          nav->BeSelectIContainer = on.go();
          // The starting look is set here, with tab 0 selected to match the one page built active,
          // as OnInit selects no tab.
          on.Active(i == 0);
        });
        t.Child("NoSelectText", [&](UINode& l) {
          l.Stretch(8, 6, 8, 6).LocText(key, 44).BestFit(22, 44).Bold().TextColor(kMuted).NoRaycast();
          nav->NoSelectText = l.Get<LocalizationText>();
          l.Active(i != 0);
        });
        t.Child("SelectText", [&](UINode& l) {
          l.Stretch(8, 6, 8, 6).LocText(key, 44).BestFit(22, 44).Bold().TextColor(engine::Color::White()).NoRaycast();
          nav->SelectText = l.Get<LocalizationText>();
          l.Active(i == 0);
        });
      });
  });
  root.Child("Pages", [&](UINode& pages) {
    pages.Stretch(40, 180, 40, 310);
    panel->OwnedPanel = BuildPage<UI::UICollectible::OwnedPanel>(pages, "OwnedPanel", true);
    panel->SetsPanel = BuildPage<UI::UICollectible::SetsPanel>(pages, "SetsPanel", false);
    panel->UpgradePanel = BuildPage<UI::UICollectible::UpgradePanel>(pages, "UpgradePanel", false);
  });
  root.Child("BackButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(320, 110).Button().Color(kClose).Bind(panel->BackButton);
    ButtonCaption(b, LocKey("返回"), 48);
  });
  return root.go();
}

void UICollectible::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  InitEvents();
}

void UICollectible::InitEvents() {
  for (int i = 0; i < kPages; ++i)
    if (auto* nav = NavigationButtons[static_cast<std::size_t>(i)])
      nav->AddClickEvent([this, i] { SetNavigationButtonAndPanelEnable(i); });
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (TipIcon)
    TipIcon->onClick().AddListener([] {
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UICollectibleRule>(UILevel::PopUI);
    });
}

void UICollectible::OnShow() {
  UIBaseOf::OnShow();
  // Paired with ExitUI in OnHide, just as closing UIEquip here is undone there.
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
  ClosePanel(PanelID::UIEquip);
}

void UICollectible::OnHide() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  // During a close of all panels, reopening UIEquip would bring up a new panel in the middle of
  // it, so that case is left out.
  if (UIManager* ui = GameEntry::UI(); ui && !ui->IsClosingAll()) OpenPanel(PanelID::UIEquip, UILevel::Common);
  UIBaseOf::OnHide();
}

UI::UICollectible::CollectiblePage* UICollectible::Page(int page) const {
  switch (page) {
    case 0: return OwnedPanel;
    case 1: return SetsPanel;
    case 2: return UpgradePanel;
    default: return nullptr;
  }
}

void UICollectible::SetNavigationButtonAndPanelEnable(int page) {
  // An index out of range changes nothing; without this check, the loop would deselect all tabs
  // and hide all pages.
  if (page < 0 || page >= kPages) return;
  for (int i = 0; i < kPages; ++i) {
    if (auto* nav = NavigationButtons[static_cast<std::size_t>(i)]) nav->EnableBeSelectIContainer(i == page);
    if (auto* p = Page(i)) p->gameObject()->SetActive(i == page);
  }
}

void UICollectible::DoEvent(int eventID, const EventArgs& args) {
  if (eventID != static_cast<int>(EventID::RefreshCollection) && eventID != static_cast<int>(EventID::CollectionUnLock))
    return;
  if (args.empty()) return;
  CollectionAlbumData* album = nullptr;
  // The pointer form of any_cast gives null on another type instead of throwing. The match is
  // exact, so a sender has to pass a non-const CollectionAlbumData*.
  if (auto* const* a = std::any_cast<CollectionAlbumData*>(&args[0])) album = *a;
  if (!album) return;
  // Hidden pages are told as well, since showing them again does not refill their cells.
  for (int i = 0; i < kPages; ++i)
    if (auto* p = Page(i)) p->RefreshUI(album);
}

void UICollectible::OnClose() {
  // A build still running could otherwise take fresh rows and cells after its page has given
  // everything back.
  engine::StopAllRoutines(this);
  for (int i = 0; i < kPages; ++i)
    if (auto* p = Page(i)) p->ToRecycling();
  for (MyButton* b : {BackButton, TipIcon})
    if (b) {
      // The back listener captures this screen, so it must not outlive the closing. The tab
      // buttons drop theirs in NavigationButton::OnDestroy.
      b->onClick().RemoveAllListeners();
      engine::DOKill(b->transform());
    }
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
