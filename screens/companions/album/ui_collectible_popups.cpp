/*
 * Builds and runs three album pop-ups: the members and bonuses of a suit, the story of one item,
 * and the rules text. For each, BuildTemplate makes the node tree and binds its nodes to the
 * panel's fields, OnInit plays the pop-in and OnClose stops tweens and unhooks the close button.
 * The suit pop-up has the longest path: OnInit runs InitData, which resolves the suit and unpacks
 * it into two lists, then InitUI, which pours those lists into a fixed pool of hidden cells and
 * lines. The story fills its icon and text from the album in its record, while the rules text is
 * set when the template is built.
 */
#include "screens/companions/album/ui_collectible_popups.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/collection_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::SetIcon;
using ScreenHelpers::Show;
using namespace Palette;

// All three OnClose methods end the button's life here: its click listeners go and any tween on
// its transform stops, so neither acts on a pop-up that has closed. A null button is accepted.
void UnwireClose(MyButton* close) {
  if (!close) return;
  close->onClick().RemoveAllListeners();
  engine::DOKill(close->transform());
}

// The frame all three pop-ups share: the mask closes, so does the button.
PopupFrame AlbumPopupFrame(UINode& root, UIBase* panel, float w, float h, std::string_view title) {
  PopupFrameSpec spec(w, h);
  spec.Card("Background").CloseName("CloseButton").MaskCloses();
  // With no title given, the title node gets just a name. The suit pop-up uses this path, because
  // its title is the suit's name and is not known until InitUI.
  if (title.empty()) spec.TitleName("SetNameText");
  else spec.Title(title).TitleName("TopBarText");
  return PopupFrame::Build(root, panel, spec);
}

}  // namespace

// ---------------------------------------------------------------- shared line

namespace UI::UICollectibleItemDetail {

// InitUI calls this with one entry of desList. A bar with no text node ignores the call.
void UICollectibleItemDetailItemBar::SetData(const std::string& text) {
  if (ItemBarText) ItemBarText->set_text(text);
}

void UICollectibleItemDetailItemBar::PlayUpdateAnimation() {
  // The count goes up before the EffectBar check, so it records requests to play, including those
  // on a bar with no effect node.
  ++played;
  if (!EffectBar) return;
  if (auto* figure = EffectBar->GetComponent<engine::anim::SkeletonFigure>()) {
    // Clearing the tracks first makes a repeated call start the effect afresh instead of carrying
    // on from the run before.
    figure->state().ClearTracks();
    figure->state().SetAnimation(0, "lg3", false);
  }
}

}  // namespace UI::UICollectibleItemDetail

// ---------------------------------------------------------------- suit pop-up

namespace UI::UICollectibleSetsDetail {

// The album pointer is stored even when it is null, but then the method returns before it draws
// anything, so the cell keeps its previous look.
void SetsDetailItem::SetData(CollectionAlbumData* album) {
  collectionAlbumData = album;
  if (!album) return;
  SetIcon(ItemIcon, album->GetIconName());
  if (ItemName) ItemName->set_text(album->NameByKeyColor());
  if (FrameImg) {
    // Rare counts from 1 while the colour table counts from 0. Rare 1 gives index 0 and Rare 5
    // gives index 4; the clamp sends 0 to index 0 and 7 to index 4, so an odd table value can't
    // read outside those five entries.
    const int at = std::clamp(album->Rare - 1, 0, 4);
    FrameImg->set_color(ColorHelper::FromColor(CollectionManager::RareColors[static_cast<std::size_t>(at)]));
  }
  // Each branch treats both the icon and the frame, so a cell filled a second time takes its look
  // from the new album's state.
  if (album->IsUnlock()) {
    UtilExtension::Reset(ItemIcon);
    UtilExtension::Reset(FrameImg);
  } else {
    UtilExtension::SetGray(ItemIcon);
    UtilExtension::SetGray(FrameImg);
  }
  SetLevel();
}

// Draws either piece progress for a locked album or stars for an unlocked one. Everything is
// hidden first, so a second call, or a cell given another album, starts from a blank row.
void SetsDetailItem::SetLevel() {
  for (engine::GameObject* s : prevLevels) Show(s, false);
  for (engine::GameObject* s : nextLevels) Show(s, false);
  Show(ProcessBar, false);
  if (!collectionAlbumData) return;
  if (!collectionAlbumData->IsUnlock()) {
    const int have = collectionAlbumData->PieceCount(), need = collectionAlbumData->CurNeedPiece();
    // No bar is drawn for an album without pieces, and the test on need also keeps the division
    // below from dividing by zero. With 3 pieces of 10 the text reads (3/10) and the bar fills to
    // 0.3.
    if (have <= 0 || need <= 0) return;
    Show(ProcessBar, true);
    if (ValueText) ValueText->set_text(fmt::format("({}/{})", have, need));
    if (ValueBar) ValueBar->set_fillAmount(static_cast<float>(have) / static_cast<float>(need));
    return;
  }
  const int stars = collectionAlbumData->StarCount();
  // The second set of stars replaces the first instead of adding to it. Five stars light five of
  // prevLevels; eight stars light 8 - 6 = 2 of nextLevels and none of prevLevels. The cap at 10
  // limits the index into nextLevels to 3, so the arrays must hold at least six and four entries.
  if (stars <= 6) {
    for (int i = 0; i < stars; ++i) Show(prevLevels[static_cast<std::size_t>(i)], true);
  } else {
    for (int i = 0; i < std::min(stars, 10) - 6; ++i) Show(nextLevels[static_cast<std::size_t>(i)], true);
  }
  if (!LevelPanel) return;
  engine::RectTransform* panel = LevelPanel->transform();
  // activeSelf reads each star's own switch, so the count is right even while a parent of the cell
  // is inactive. It has to come after the loops above have lit the stars.
  int shown = 0;
  for (int i = 0; i < panel->childCount(); ++i)
    if (panel->GetChild(i)->gameObject()->activeSelf()) ++shown;
  // A long row of stars shrinks to fit the cell.
  if (shown < 4) return;
  // Each star past the third takes 4/30 off the scale: four stars give about 0.87, five about 0.73
  // and six 0.6. Six is the most that can be lit at once, so the scale stays well above zero. The
  // hidden stars are scaled along with the lit ones.
  const float scale = 1.0f - 4.0f * static_cast<float>(shown - 3) / 30.0f;
  for (int i = 0; i < panel->childCount(); ++i) panel->GetChild(i)->set_localScale(engine::Vec3{scale, scale, 1});
}

}  // namespace UI::UICollectibleSetsDetail

namespace {

using UI::UICollectibleItemDetail::UICollectibleItemDetailItemBar;
using UI::UICollectibleSetsDetail::SetsDetailItem;

// A cell is a square frame of 200 by 200 at the top and a name strip 80 high at the bottom, which
// leaves 10 of the 290 between them. Changing either size also moves the grid in BuildTemplate,
// which is computed from them.
constexpr float kMemberW = 200;
constexpr float kMemberH = 290;

// Builds one empty cell and stores its nodes in the SetsDetailItem that SetData and SetLevel later
// work on. A node that is not stored here can't be updated by them.
void BuildMember(UINode& parent, int index) {
  parent.Child("Item" + std::to_string(index + 1), [&](UINode& m) {
    m.Size(kMemberW, kMemberH);
    auto* item = m.Add<SetsDetailItem>();
    m.Child("Frame", [&](UINode& f) {
      f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(kMemberW, kMemberW).Image().NoRaycast();
      item->FrameImg = f.Get<engine::ui::Image>();
      f.Child("Plate", [](UINode& p) { p.Stretch(6, 6, 6, 6).Image().Color(kCardInner).NoRaycast(); });
      f.Child("ItemIcon", [&](UINode& i) {
        i.Size(150, 150).Image().NoRaycast();
        item->ItemIcon = i.Get<engine::ui::Image>();
      });
      f.Child("LevelPanel", [&](UINode& lp) {
        // The panel is 192 wide, and six stars of 30 with five gaps of 2 take 190, so a full first
        // set fits even before SetLevel shrinks it.
        lp.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 8).Size(kMemberW - 8, 30).HLayout(2).KeepChildSizes();
        item->LevelPanel = lp.go();
        for (std::size_t i = 0; i < item->prevLevels.size(); ++i)
          lp.Child("Star" + std::to_string(i + 1), [&](UINode& s) {
            s.Size(30, 30).Image().Color(kGold).NoRaycast().Active(false);
            item->prevLevels[i] = s.go();
          });
        // Names run on from the first set, so nextLevels[0] is Star7. Both sets share one layout
        // row, and hidden stars take no room in it, so the lit ones close up.
        for (std::size_t i = 0; i < item->nextLevels.size(); ++i)
          lp.Child("Star" + std::to_string(i + 7), [&](UINode& s) {
            s.Size(34, 34).Image().Color({0.95f, 0.35f, 0.85f, 1}).NoRaycast().Active(false);
            item->nextLevels[i] = s.go();
          });
      });
      // The bar sits on the same spot as the star row. They don't collide because SetLevel returns
      // after showing the bar and hides it before lighting stars.
      f.Child("ProcessBar", [&](UINode& bar) {
        bar.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 8).Size(kMemberW - 20, 34).Image().Color({0.04f, 0.05f, 0.1f, 0.9f});
        bar.NoRaycast().Active(false);
        item->ProcessBar = bar.go();
        bar.Child("ValueBar", [&](UINode& v) {
          v.Stretch(3, 3, 3, 3)
              .Image()
              .Color({0.12f, 0.42f, 0.18f, 1})
              .Filled(engine::ui::Image::FillMethod::Horizontal, 0);
          v.NoRaycast();
          item->ValueBar = v.Get<engine::ui::Image>();
        });
        bar.Child("ValueText", [&](UINode& t) {
          t.Stretch().Text("", 24).BestFit(12, 24).Bold().TextColor(engine::Color::White()).NoRaycast();
          item->ValueText = t.Get<MyText>();
        });
      });
    });
    m.Child("ItemName", [&](UINode& t) {
      // The anchors span the cell's width, so a sizeDelta of 0 in x means exactly as wide as the
      // cell, while 80 is a real height.
      t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Do([](UINode& x) { x.rect()->set_sizeDelta({0, 80}); });
      t.Text("", 28).BestFit(14, 28).Bold().TextColor(kText).NoRaycast();
      item->ItemName = t.Get<MyText>();
    });
    // Cells start hidden, and InitUI switches on as many as the suit has albums.
    m.Active(false);
  });
}

}  // namespace

engine::GameObject* UICollectibleSetsDetail::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectibleSetsDetail>();
  PopupFrame frame = AlbumPopupFrame(root, panel, 960, 1180, {});
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Title().Bind(panel->SetNameText);
  frame.Close().Bind(panel->CloseButton);
  card.Child("ScrollView", [&](UINode& sv) {
    // Four cells of 200 with three gaps of 20 take 860 of the 880 width, and a fifth would not
    // fit, so the grid wraps after four. Two rows with their gap need 600 of the 620 height.
    sv.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(880, 2 * kMemberH + 40);
    sv.Grid({kMemberW, kMemberH}, {20, 20});
    sv.Bind(panel->ScrollContent);
    for (int i = 0; i < kItems; ++i) BuildMember(sv, i);
  });
  // This message lies over the grid area. The two don't show together, since without a suit
  // albumDataList is empty and no cell is switched on.
  card.Child("EmptyState", [&](UINode& e) {
    e.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -300).Size(820, 200).Bind(panel->EmptyState).Active(false);
    e.Child("Text", [](UINode& t) {
      t.Stretch().LocText(LocKey("不属于任何套装"), 44).BestFit(22, 44).TextColor(kMuted).NoRaycast();
    });
  });
  card.Child("SetEffect", [&](UINode& se) {
    se.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 60)
        .Size(880, 330)
        .Image()
        .Color(kCellPlate)
        .NoRaycast()
        .Bind(panel->SetEffect);
    // Lines must stay the first child of SetEffect, because Bars() finds it by index 0. Less its
    // insets the box is 298 high, room for four lines: 4 * 68 + 3 * 6 = 290.
    se.Child("Lines", [&](UINode& lines) {
      lines.Stretch(24, 16, 24, 16).VLayout(6).KeepChildSizes();
      for (int i = 0; i < kLines; ++i)
        lines.Child("Line" + std::to_string(i + 1), [&](UINode& l) {
          l.Size(832, 68);
          auto* bar = l.Add<UICollectibleItemDetailItemBar>();
          l.Child("ItemBarText", [&](UINode& t) {
            t.Stretch().Text("", 34, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 34).TextColor(kText).NoRaycast();
            bar->ItemBarText = t.Get<MyText>();
          });
          l.Active(false);
        });
    });
  });
  return root.go();
}

// Walks the children in build order, hidden ones included, so entry i is the cell that receives
// albumDataList[i]. The list is made anew on each call.
std::vector<SetsDetailItem*> UICollectibleSetsDetail::Items() const {
  std::vector<SetsDetailItem*> out;
  if (!ScrollContent) return out;
  for (int i = 0; i < ScrollContent->childCount(); ++i)
    if (auto* item = ScrollContent->GetChild(i)->gameObject()->GetComponent<SetsDetailItem>()) out.push_back(item);
  return out;
}

// Returns the bonus lines in build order, matching desList by index. It comes back empty when
// SetEffect is missing or has no children.
std::vector<UICollectibleItemDetailItemBar*> UICollectibleSetsDetail::Bars() const {
  std::vector<UICollectibleItemDetailItemBar*> out;
  if (!SetEffect || SetEffect->transform()->childCount() == 0) return out;
  engine::RectTransform* lines = SetEffect->transform()->GetChild(0);
  for (int i = 0; i < lines->childCount(); ++i)
    if (auto* bar = lines->GetChild(i)->gameObject()->GetComponent<UICollectibleItemDetailItemBar>())
      out.push_back(bar);
  return out;
}

void UICollectibleSetsDetail::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  // InitData must run before InitUI, which reads the suit and the two lists that it sets.
  InitData();
  InitUI();
}

// The record may name a suit or just an album. A given suit wins; otherwise the album's suit is
// looked up and written back into the record. When neither leads to a suit, collectionSuitData is
// null and both lists stay empty, which InitUI shows as the empty state.
void UICollectibleSetsDetail::InitData() {
  UICollectibleSetsDetailData* record = Data();
  if (record->CollectionAlbumData && !record->CollectionSuitData)
    if (CollectionManager* collection = GameEntry::Collection())
      record->CollectionSuitData = collection->GetSuitDataByAlbum(*record->CollectionAlbumData);
  collectionSuitData = record->CollectionSuitData;
  // Both lists are emptied before the suit is tested, so having no suit can't leave an earlier
  // suit's members behind.
  albumDataList.clear();
  desList.clear();
  if (collectionSuitData) std::tie(albumDataList, desList) = collectionSuitData->Unpacking();
}

void UICollectibleSetsDetail::InitUI() {
  // An item no suit lists: the pop-up says so instead of showing a suit.
  Show(EmptyState, !collectionSuitData);
  if (SetNameText)
    SetNameText->set_text(collectionSuitData ? UtilExtension::AsLocalization(collectionSuitData->Name)
                                             : UtilExtension::AsLocalization(LocKey("套装")));
  const auto items = Items();
  // All cells are hidden before the needed ones are shown. The loop stops at the shorter of the
  // two lists: three albums light the first three cells, and albums beyond the pool are left out
  // without notice. The bonus lines below follow the same pattern.
  for (SetsDetailItem* item : items) Show(item->gameObject(), false);
  for (std::size_t i = 0; i < albumDataList.size() && i < items.size(); ++i) {
    Show(items[i]->gameObject(), true);
    items[i]->SetData(albumDataList[i]);
  }
  const auto bars = Bars();
  for (UICollectibleItemDetailItemBar* bar : bars) Show(bar->gameObject(), false);
  for (std::size_t i = 0; i < desList.size() && i < bars.size(); ++i) {
    Show(bars[i]->gameObject(), true);
    bars[i]->SetData(desList[i]);
  }
  Show(SetEffect, collectionSuitData != nullptr);
}

void UICollectibleSetsDetail::OnClose() {
  UIBaseOf::OnClose();
  TweenCacheHelper::ClearTypeCache<UICollectibleSetsDetail>();
  // Tweens still running on the mask or a cell are stopped here, so that they don't go on changing
  // nodes of a closed pop-up.
  if (Mask) engine::DOKill(Mask);
  if (ScrollContent)
    for (int i = 0; i < ScrollContent->childCount(); ++i) engine::DOKill(ScrollContent->GetChild(i));
  UnwireClose(CloseButton);
}

// ---------------------------------------------------------------- story

engine::GameObject* UICollectibleStory::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectibleStory>();
  PopupFrame frame = AlbumPopupFrame(root, panel, 900, 1100, LocKey("藏品故事"));
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  card.Child("ItemIcon", [&](UINode& i) { i.At(0, kIconY).Size(260, 260).Image().NoRaycast().Bind(panel->ItemIcon); });
  card.Child("StoryText", [&](UINode& t) {
    // The insets leave the text 1100 - 70 - 620 = 410 of the card's height. Best fit lowers the
    // font from 38 to no less than 20 for a long story.
    t.Stretch(70, 70, 70, 620).Text("", 38, engine::ui::TextAnchor::UpperLeft).BestFit(20, 38).TextColor(kText);
    t.NoRaycast().Bind(panel->StoryText);
  });
  return root.go();
}

void UICollectibleStory::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  collectionAlbumData = Data()->CollectionAlbumData;
  // Without an album the pop-up still opens, with the icon and the blank text as the template made
  // them.
  if (!collectionAlbumData) return;
  SetIcon(ItemIcon, collectionAlbumData->GetIconName());
  if (ItemIcon && collectionAlbumData->IsPet()) {
    engine::RectTransform* rt = ItemIcon->transform();
    rt->set_anchoredPosition({rt->anchoredPosition().x, rt->anchoredPosition().y + 20});
  }
  if (StoryText) StoryText->set_text(UtilExtension::AsLocalization(collectionAlbumData->Des));
}

void UICollectibleStory::OnClose() {
  TweenCacheHelper::ClearTypeCache<UICollectibleStory>();
  if (Mask) engine::DOKill(Mask);
  UnwireClose(CloseButton);
  UIBaseOf::OnClose();
}

// ---------------------------------------------------------------- rules

engine::GameObject* UICollectibleRule::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectibleRule>();
  PopupFrame frame = AlbumPopupFrame(root, panel, 900, 1100, LocKey("藏品规则"));
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Title().Bind(panel->TopBarText);
  frame.Close().Bind(panel->CloseButton);
  card.Child("ContentText", [&](UINode& t) {
    // The text comes from a localization key at build time, which is why OnInit below has nothing
    // to fill in.
    t.Stretch(70, 70, 70, 170).LocText(LocKey("藏品规则说明"), 38, engine::ui::TextAnchor::UpperLeft).BestFit(20, 38);
    t.TextColor(kText).NoRaycast().Bind(panel->ContentText);
  });
  return root.go();
}

void UICollectibleRule::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

// Tweens on the mask, card and close button are stopped before the base class closes the panel,
// while the bound nodes are still in use here.
void UICollectibleRule::OnClose() {
  TweenCacheHelper::ClearTypeCache<UICollectibleRule>();
  UnwireClose(CloseButton);
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
