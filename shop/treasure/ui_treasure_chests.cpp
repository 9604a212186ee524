#include "shop/treasure/ui_treasure_chests.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "core/ui/palette.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_builder.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/collection_tables.h"

namespace Ostrel {

namespace {

constexpr engine::Color kKind{0.2f, 0.24f, 0.4f, 1};
constexpr engine::Color kKindSelected{0.72f, 0.43f, 0.11f, 1};

TreasureChestsManager* Chests() { return GameEntry::TreasureChests(); }

bool UseBoxes(int kind, int count) {
  DataManager& data = *GameEntry::Data();
  switch (kind) {
    case TreasureChestsManager::Bronze: return data.UseBronzeBox(count);
    case TreasureChestsManager::Silver: return data.UseSilverBox(count);
    case TreasureChestsManager::Gold: return data.UseGoldBox(count);
    case TreasureChestsManager::Pet: return data.UsePetBox(count);
    case TreasureChestsManager::Diamond: return data.UseDiamondBox(count);
    default: return false;
  }
}

// A fixed label follows the language by its key; a label the screen words
// itself is plain text, set again at each refresh.
void Label(UINode& b, std::string_view key, float size, MyText** field = nullptr) {
  b.Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8);
    if (field) l.Text("", size).Bind(*field);
    else l.LocText(key, size);
    l.BestFit(20, size).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

}  // namespace

engine::GameObject* UITreasureChests::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  auto* panel = root.Add<UITreasureChests>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -260).Size(900, 140).LocText(LocKey("宝箱"), 88).BestFit(40, 88).Bold();
    t.TextColor(Palette::kGold);
  });
  root.Child("TopContainer", [&](UINode& top) {
    top.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -420)
        .Size(980, 420)
        .Image()
        .Color(Palette::kCard)
        .Child("ChestName",
               [&](UINode& t) {
                 t.At(0, 140).Size(520, 100).Text("", 64).BestFit(30, 64).Bold().TextColor(Palette::kGold);
                 t.NoRaycast().Bind(panel->ChestName);
               })
        .Child("ProgressCountText",
               [&](UINode& t) {
                 t.At(-150, -20).Size(620, 160).Text("", 36).BestFit(20, 36).TextColor(Palette::kText).NoRaycast();
                 t.Bind(panel->ProgressCountText);
               })
        .Child("RewardButton",
               [&](UINode& b) {
                 b.At(340, -20).Size(240, 130).Image().Color({0.25f, 0.6f, 0.3f, 1}).Button().Bind(panel->RewardButton);
                 Label(b, LocKey("领取"), 46);
               })
        .Child("RuleButton", [&](UINode& b) {
          b.At(375, 150).Size(200, 90).Image().Color({0.3f, 0.35f, 0.55f, 1}).Button().Bind(panel->RuleButton);
          Label(b, LocKey("奖池预览"), 36);
        });
  });
  root.Child("BoxButtonList", [&](UINode& list) {
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -870).Size(1000, 200).HLayout(10).KeepChildSizes();
    for (std::size_t k = 0; k < BoxNames.size(); ++k) {
      list.Child("BoxButton" + std::to_string(k), [&](UINode& b) {
        b.Size(190, 190).Image().Color(kKind).Button().Bind(panel->boxButtons[k]);
        b.Child("Name", [&](UINode& t) {
           t.At(0, 35).Size(180, 90).LocText(BoxNames[k], 34).BestFit(18, 34).TextColor(Palette::kText).NoRaycast();
         }).Child("Count", [&](UINode& t) {
          t.At(0, -50).Size(180, 60).Text("", 36).TextColor(Palette::kText).NoRaycast().Bind(panel->boxCounts[k]);
        });
      });
    }
  });
  root.Child("OpenButton", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1110).Size(520, 140).Image().Color(Palette::kButton).Button();
    b.Bind(panel->OpenButton);
    Label(b, LocKey("藏品打开"), 50, &panel->OpenButtonText);
  });
  root.Child("AdButton", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1110).Size(520, 140).Image().Color({0.75f, 0.5f, 0.15f, 1}).Button();
    b.Bind(panel->AdButton);
    Label(b, LocKey("看广告"), 44, &panel->AdButtonText);
  });
  root.Child("ResultText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1280).Size(960, 330).Text("", 34).BestFit(18, 34);
    t.TextColor(Palette::kText).NoRaycast().Bind(panel->ResultText);
  });
  return root.go();
}

void UITreasureChests::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  for (std::size_t k = 0; k < boxButtons.size(); ++k)
    if (boxButtons[k]) boxButtons[k]->onClick().AddListener([this, k] { Select(static_cast<int>(k)); });
  if (OpenButton) OpenButton->onClick().AddListener([this] { OpenChests(GetOpenCount()); });
  if (RuleButton) RuleButton->onClick().AddListener([this] { ShowPrizePool(); });
  if (RewardButton)
    RewardButton->onClick().AddListener([this] {
      if (TreasureChestsManager* chests = Chests(); chests && chests->CanUsePoint()) chests->UsePoint();
      RefreshUI();
    });
  if (AdButton)
    AdButton->onClick().AddListener([this] {
      TreasureChestsManager* chests = Chests();
      if (!chests) return;
      const int kind = selectIndex;
      // The advert's chests are opened at once, the whole batch together.
      chests->ShowAds(kind, [this, kind] {
        if (kind == selectIndex) OpenChests(TreasureChestsManager::GetAdsDrawCount(kind));
      });
    });
}

void UITreasureChests::OnShow() {
  UIBaseOf::OnShow();
  RefreshUI();
}

void UITreasureChests::OnHide() {
  selectIndex = 0;
  UIBaseOf::OnHide();
}

void UITreasureChests::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) RefreshUI();
}

int UITreasureChests::GetOpenCount() const {
  TreasureChestsManager* chests = Chests();
  if (!chests || selectIndex < 0 || selectIndex >= static_cast<int>(BoxNames.size())) return 0;
  const int owned = chests->GetBoxCount()[static_cast<std::size_t>(selectIndex)];
  if (owned <= 9) return std::max(owned, 0);
  return owned <= 50 ? 10 : 50;
}

void UITreasureChests::Select(int kind) {
  if (kind < 0 || kind >= static_cast<int>(BoxNames.size())) return;
  selectIndex = kind;
  RefreshUI();
}

void UITreasureChests::RefreshUI() {
  TreasureChestsManager* chests = Chests();
  if (!chests) return;
  const std::array<int, 5> counts = chests->GetBoxCount();
  for (std::size_t k = 0; k < boxButtons.size(); ++k) {
    if (boxCounts[k]) boxCounts[k]->set_text("x" + std::to_string(counts[k]));
    if (boxButtons[k] && boxButtons[k]->targetGraphic())
      boxButtons[k]->targetGraphic()->set_color(static_cast<int>(k) == selectIndex ? kKindSelected : kKind);
  }
  const auto s = static_cast<std::size_t>(selectIndex);
  if (ChestName) ChestName->set_text(UtilExtension::AsLocalization(BoxNames[s]));

  const std::vector<Pair>& queue = chests->GetTreasuryStack();
  const int nextKind = queue.empty() ? TreasureChestsManager::BoxReward[static_cast<std::size_t>(chests->CurIndex())]
                                     : queue.front().key;
  if (ProgressCountText)
    ProgressCountText->set_text(
        fmt::format("{0} {1}/{2}\n{3}: {4}", UtilExtension::AsLocalization("积分"), chests->CurPointSum(),
                    chests->NeedAllPointValue(), UtilExtension::AsLocalization("下一个奖励"),
                    UtilExtension::AsLocalization(BoxNames[static_cast<std::size_t>(nextKind)])));
  if (RewardButton) RewardButton->gameObject()->SetActive(!queue.empty());

  const bool advert = chests->GetAdsCount(selectIndex) >= 1 && counts[s] <= 0;
  if (OpenButton) OpenButton->gameObject()->SetActive(!advert);
  if (AdButton) AdButton->gameObject()->SetActive(advert);
  if (AdButtonText)
    AdButtonText->set_text(fmt::format("{0} x{1} ({2}/{3})", UtilExtension::AsLocalization("看广告"),
                                       TreasureChestsManager::GetAdsDrawCount(selectIndex),
                                       chests->GetAdsCount(selectIndex), chests->GetAdsMaxLimit(selectIndex)));
  const int n = GetOpenCount();
  if (OpenButton) OpenButton->set_interactable(n > 0);
  if (OpenButtonText)
    OpenButtonText->set_text(n > 0 ? fmt::format("{0}x{1}", UtilExtension::AsLocalization("藏品打开"), n)
                                   : UtilExtension::AsLocalization("暂无宝箱"));
}

bool UITreasureChests::OpenChests(int count) {
  TreasureChestsManager* chests = Chests();
  if (!chests || count <= 0 || !UseBoxes(selectIndex, count)) return false;
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::开启宝箱, count);
  lastItems_.clear();
  for (int i = 0; i < count; ++i) {
    std::vector<TreasureChestsData> items = chests->DrawItem(selectIndex);
    lastItems_.insert(lastItems_.end(), items.begin(), items.end());
  }
  ShowResult();
  RefreshUI();
  return true;
}

void UITreasureChests::ShowResult() { ShowItems(lastItems_, true); }

void UITreasureChests::ShowPrizePool() {
  if (TreasureChestsManager* chests = Chests()) ShowItems(chests->GetPrizePool(selectIndex), false);
}

void UITreasureChests::ShowItems(const std::vector<TreasureChestsData>& items, bool sum) {
  if (!ResultText) return;
  // One entry per kind of item; a batch adds its amounts up.
  std::map<std::string, int> rewards;
  std::vector<std::string> order;
  for (const TreasureChestsData& item : items) {
    std::string name;
    int amount = item.count;
    if (item.IsCollection()) {
      const CollectionAlbumData* album = GameEntry::Data()->GetCollectionAlbumData(item.collectionAlbumID);
      name = album ? UtilExtension::AsLocalization(album->Name) : IdText(item.collectionAlbumID);
      if (!item.IsPieces()) amount = 1;
    } else {
      name = UtilExtension::AsLocalization(IdText(item.rewardID));
    }
    if (!sum) {
      order.push_back(fmt::format("{0} x{1}", name, amount));
      continue;
    }
    if (!rewards.contains(name)) order.push_back(name);
    rewards[name] += amount;
  }
  if (!sum) {
    std::string text;
    for (const std::string& entry : order) text += entry + "   ";
    ResultText->set_text(text);
    return;
  }
  std::string text;
  for (const std::string& name : order) text += fmt::format("{0} x{1}   ", name, rewards[name]);
  ResultText->set_text(text);
}

}  // namespace Ostrel
