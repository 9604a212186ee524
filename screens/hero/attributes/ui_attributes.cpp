/*
 * Builds and runs a pop-up sheet that lists attributes under type headings, with a tips bubble for
 * a tapped name. OnInit starts CreateItemsInInit, which takes pooled bars one per frame, fills
 * them from the tables and the player data and records them in map by attribute ID. DoEvent uses
 * that map to rewrite a single value when an attribute changes. DoClose plays the hide tween and
 * then asks for the close; OnClose stops the build and hands the bars back to the pool, so both
 * have to work on a half-built sheet.
 */
#include "screens/hero/attributes/ui_attributes.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/attributes/attribute.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/attribute_tables.h"
#include "engine/core/log.h"
#include "engine/tween/tween_transform.h"
#include "screens/hero/attributes/ui_tips_bubble.h"

namespace Ostrel {

namespace {

constexpr float kAttributesCardWidth = 900;
// Fits the card: 900 less the scroll view's side margins of 40 each leaves 820.
constexpr float kBarWidth = 800;

void BuildTipsBubble(UINode& root, UIAttributes* panel) {
  using namespace Palette;
  root.Child("TipsBubble", [&](UINode& b) {
    b.Stretch().Image().Color(engine::Color::Clear());
    auto* bubble = b.Add<UITipsBubble>();
    b.Bind(panel->TipsBubble);
    // Content is a zero-size point in the middle of its parent, and the background extends up and
    // right from it because its pivot and anchor are 0, 0.
    b.Child("Content", [&](UINode& c) {
      c.Anchor(0.5f, 0.5f)
          .Pivot(0, 0)
          .Size(0, 0)
          .Bind(bubble->contentRectTransform)
          .Child("Background", [&](UINode& bg) {
            bg.Anchor(0, 0)
                .Pivot(0, 0)
                .At(0, 0)
                .Size(320, 180)
                .Image()
                .Color({0.1f, 0.12f, 0.22f, 0.97f})
                .NoRaycast()
                .Bind(bubble->backgroundRectTransform)
                .Child("TopBar",
                       [&](UINode& bar) {
                         bar.Anchor(0.5f, 1)
                             .Pivot(0.5f, 1)
                             .At(0, -24)
                             .Size(260, 64)
                             .Image()
                             .Color({0.2f, 0.24f, 0.4f, 1})
                             .NoRaycast()
                             .Bind(bubble->topBarRectRectTransform)
                             .Child("Top", [&](UINode& t) {
                               t.Stretch(12, 0, 12, 0)
                                   .Text("", 40)
                                   .BestFit(24, 40)
                                   .Bold()
                                   .TextColor(kGold)
                                   .Bind(bubble->txtTop);
                             });
                       })
                .Child("Des", [&](UINode& t) {
                  t.Anchor(0.5f, 1)
                      .Pivot(0.5f, 1)
                      .At(0, -104)
                      .Size(272, 40)
                      .Text("", 32, engine::ui::TextAnchor::UpperLeft)
                      .TextColor(kText)
                      .Bind(bubble->txtDes);
                });
          });
    });
    // Stays off until a name is tapped; the action set in CreateItemsInInit turns it on.
    b.Active(false);
  });
}

}  // namespace

// ---- Bars

engine::GameObject* UIAttributesTypeBar::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kBarWidth, 80);
  auto* bar = root.Add<UIAttributesTypeBar>();
  root.Child("txtType", [&](UINode& t) {
    t.Stretch(10, 0, 10, 0).Text("", 40).BestFit(20, 40).Bold().TextColor(Palette::kGold).Bind(bar->txtType);
  });
  return root.go();
}

void UIAttributesTypeBar::Inti(const AttributeTypeData& type) { SetTextKeyByAttributeTypeData(type); }
void UIAttributesTypeBar::SetTextKeyByAttributeTypeData(const AttributeTypeData& type) { SetTextKey(type.Name); }
void UIAttributesTypeBar::SetTextKey(std::string_view key) {
  if (txtType) txtType->set_text(UtilExtension::AsLocalization(key));
}

engine::GameObject* UIAttributesValueBar::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kBarWidth, 76);
  auto* bar = root.Add<UIAttributesValueBar>();
  root.Child("objBg", [&](UINode& bg) {
    bg.Stretch().Image().Color({0.2f, 0.24f, 0.4f, 1}).NoRaycast().Bind(bar->objBg);
    bg.Active(false);
  });
  root.Child("txtName", [&](UINode& t) {
    t.Anchor(0, 0.5f)
        .Pivot(0, 0.5f)
        .At(24, 0)
        .Size(480, 70)
        .Text("", 36, engine::ui::TextAnchor::MiddleLeft)
        .BestFit(18, 36)
        .TextColor(kText)
        .Button()
        .Bind(bar->txtName)
        .Bind(bar->nameButton)
        .OnClick([bar] { bar->ClickName(); });
    // The name itself takes the tap.
    bar->txtName->set_raycastTarget(true);
  });
  root.Child("txtValue", [&](UINode& t) {
    t.Anchor(1, 0.5f)
        .Pivot(1, 0.5f)
        .At(-24, 0)
        .Size(260, 70)
        .Text("", 36, engine::ui::TextAnchor::MiddleRight)
        .BestFit(18, 36)
        .Bold()
        .TextColor(kGold)
        .NoRaycast()
        .Bind(bar->txtValue);
  });
  return root.go();
}

void UIAttributesValueBar::Init(int index, std::string_view nameKey, std::string_view value) {
  // Stripes the list: rows 0 and 2 have no background, rows 1 and 3 do.
  if (objBg) objBg->SetActive(index % 2 == 1);
  if (txtName) txtName->set_text(UtilExtension::AsLocalization(nameKey));
  SetValue(value);
}

void UIAttributesValueBar::SetValue(std::string_view value) {
  if (txtValue) txtValue->set_text(value);
}

void UIAttributesValueBar::AddNameTextClickEvent(NameAction action) {
  if (action) action_.push_back(std::move(action));
}

void UIAttributesValueBar::ClickName() {
  const float x = Util::UIPointToScreenPoint(transform()->position()).x;
  // A copy: an action may reset the bar.
  const auto actions = action_;
  for (const auto& a : actions) a(x, SelfRectTransform());
}

// Init doesn't clear the actions, so they must go when the bar returns to the pool. Otherwise a
// tap in its next use would also run the old action, which holds a panel and texts from the
// earlier row.
void UIAttributesValueBar::OnRecycle() {
  PoolObj::OnRecycle();
  action_.clear();
}

// ---- The sheet

engine::GameObject* UIAttributes::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAttributes>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kAttributesCardWidth, 1300)
                                     .Card("Background")
                                     .Title(LocKey("属性"))
                                     .CloseName("ButtonClose")
                                     .OwnCloseAction()
                                     .MaskCatcher());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->ButtonClose);
  frame.card.Child("Scroll", [&](UINode& sv) {
    sv.Stretch(40, 40, 40, 130).VerticalScroll([&](UINode& c) { c.VLayout(6).KeepChildSizes().Bind(panel->Content); });
  });
  BuildTipsBubble(root, panel);
  return root.go();
}

// Shared by the first fill and by later updates, so both look alike. The sign is added without
// scaling: text 12.5 becomes 12.5% when Percent is 1 and stays 12.5 otherwise.
std::string UIAttributes::ValueText(const AttributeData& row, float value) {
  std::string text = UtilExtension::float2String(value);
  if (row.Percent == 1) text += "%";
  return text;
}

void UIAttributes::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // OnClose and DoClose leave these flags true. Without the reset, a reopened panel would ignore
  // its close button and its build would stop at the first row.
  inClose = false;
  closing_ = false;
  TweenCacheHelper::AsTypeCache<UIAttributes>(Util::DoScaleWithMask(Mask, Background, Palette::kMaskAlpha));
  if (ButtonClose) ButtonClose->onClick().AddListener([this] { DoClose(); });
  if (Mask)
    if (auto* catcher = Mask->gameObject()->GetComponent<UIFullScreenPanel>())
      catcher->AddOnClickEvent([this] { DoClose(); });
  build_ = engine::StartRoutine(this, CreateItemsInInit());
}

// closing_ covers the time of the hide tween, so a second tap on the button or the mask doesn't
// start it again. The real close waits for the tween to finish; OnClose then sets inClose, a
// separate flag read by the build.
void UIAttributes::DoClose() {
  if (closing_) return;
  closing_ = true;
  TweenCacheHelper::AsTypeCache<UIAttributes>(Util::DoHideWithMask(Mask, Background).OnComplete([] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIAttributes>();
  }));
}

engine::Routine UIAttributes::CreateItemsInInit() {
  DataManager* data = GameEntry::Data();
  PlayerDataManager* player = GameEntry::PlayerData();
  PoolManager* pool = GameEntry::Pool();
  if (!data || !player || !pool || !Content) co_return;
  // Type ID -> its attribute rows, in table order.
  std::unordered_map<std::string_view, std::vector<const AttributeData*>> byType;
  // The map keeps views and pointers into the table rows, and the routine uses them over many
  // frames, so the rows must stay in place until it ends.
  for (const AttributeData& row : data->GetAllAttributeData()) byType[row.Type].push_back(&row);
  map.clear();
  for (const AttributeTypeData& type : data->GetAllAttributeTypeData()) {
    if (type.ID == kHiddenType) continue;
    auto* heading = pool->CreateObj<UIAttributesTypeBar>(Content);
    if (heading) heading->Inti(type);
    int stripe = 0;
    // A type without rows gets an empty list from operator[], which leaves its heading alone.
    for (const AttributeData* row : byType[type.ID]) {
      if (inClose) co_return;
      auto* bar = pool->CreateObj<UIAttributesValueBar>(Content);
      co_await engine::NextFrame();
      // The panel may close during the one-frame wait, so inClose is looked at again before the
      // bar is filled; by then OnClose may have recycled it.
      if (inClose || !bar) co_return;
      const AttributeID id = row->GetAttributeID();
      if (id == AttributeID::None) continue;
      float value = 0;
      switch (id) {
        case AttributeID::最终生命: value = static_cast<float>(player->FinalHpData()); break;
        case AttributeID::最终防御: value = static_cast<float>(player->FinalDefData()); break;
        case AttributeID::最终攻击力: value = static_cast<float>(player->FinalAtkData()); break;
        default: value = player->GetAttributeDataRealData(id); break;
      }
      map[id] = bar;
      // stripe restarts at 0 under each heading, so the first filled row of a group has no
      // background.
      bar->Init(stripe++, row->Name, ValueText(*row, value));
      // The views are stored in the bar's action, so the row texts have to outlive it; OnRecycle
      // drops the action.
      const std::string_view name = row->Name, des = row->Des;
      bar->AddNameTextClickEvent([this, name, des](float x, engine::RectTransform* rect) {
        if (!TipsBubble) return;
        TipsBubble->gameObject()->SetActive(true);
        const float y = Util::UIPointToScreenPoint(rect->position()).y;
        TipsBubble->Init({x, y}, name, des);
      });
    }
  }
}

void UIAttributes::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (static_cast<EventID>(eventID) != EventID::ChangeRealAttribute || args.empty()) return;
  // any_cast matches the exact type: a const AttributeData* gives null here just as an int does.
  // The second test covers a stored pointer that is itself null.
  AttributeData* const* row = std::any_cast<AttributeData*>(&args[0]);
  if (!row || !*row) {
    engine::log::Errorf("无法将{}转换为{}类型", args[0].type().name(), "AttributeData");
    return;
  }
  auto it = map.find((*row)->GetAttributeID());
  // A row of the hidden type, or one not built yet, isn't in map. Skipping a row still to come
  // loses nothing, as the build reads the value when it makes the bar.
  if (it == map.end() || !it->second) return;
  it->second->SetValue(ValueText(**row, (*row)->RealData()));
}

// The build is stopped and the tweens are killed first, so nothing adds bars or moves the card
// while the children are handed back.
void UIAttributes::OnClose() {
  inClose = true;
  build_.Stop();
  if (Background) engine::DOKill(Background);
  if (Mask) engine::DOKill(Mask);
  TweenCacheHelper::ClearTypeCache<UIAttributes>();
  if (Content) {
    PoolManager* pool = GameEntry::Pool();
    // The number of rounds is fixed at the start, while index 0 is read afresh because a recycled
    // bar is expected to leave Content: with three bars, three rounds take the first child.
    for (int n = Content->childCount(); n > 0; --n) {
      engine::RectTransform* child = Content->GetChild(0);
      if (!child) break;
      auto* obj = child->gameObject()->GetComponent<PoolObj>();
      if (pool && obj) pool->Recycle(obj->PoolName, obj);
      else child->gameObject()->SetActive(false);
    }
  }
  // The bars now belong to the pool and may be given out again, so no pointer to them may remain
  // for DoEvent.
  map.clear();
  if (ButtonClose) ButtonClose->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
