#include "hub/events/ui_events.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/dungeon_cell.h"
#include "data/managers/dungeon_manager.h"
#include "engine/assets/templates.h"
#include "hub/mining/ui_mining.h"

namespace Ostrel {

namespace {

using namespace Palette;

void Card(UINode& page, const char* name, float y, std::string_view key, MyButton*& field, MyText** note) {
  page.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(820, 240).Button().Color(kCellPlate).Bind(field);
    b.Child("Label", [&](UINode& l) {
      l.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -30).Size(760, 90).LocText(key, 60).BestFit(30, 60).Bold();
      l.TextColor(kGold).NoRaycast();
    });
    if (note)
      b.Child("Note", [&](UINode& t) {
        t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 30).Size(760, 70).Text("", 44).BestFit(22, 44).TextColor(kText);
        t.NoRaycast().Bind(*note);
      });
  });
}

}  // namespace

engine::GameObject* UIEvents::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEvents>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(960, 1300).Card("Background").Title(LocKey("活动"))).card;
  for (int i = 0; i < 2; ++i)
    card.Child(i == kChallengePage ? "BtnChallengePage" : "BtnDungeonPage", [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(i == kChallengePage ? -200.0f : 200.0f, -140).Size(360, 100).Button();
      b.Color(kTabOff).Bind(panel->PageButtons[static_cast<std::size_t>(i)]).OnClick([panel, i] {
        panel->ShowPage(i);
      });
      b.Child("Label", [&](UINode& l) {
        l.Stretch(8, 4, 8, 4).LocText(i == kChallengePage ? "挑战" : "副本", 44).BestFit(20, 44).Bold();
        l.TextColor(engine::Color::White()).NoRaycast();
      });
    });
  card.Child("ChallengePage", [&](UINode& p) {
    p.Stretch(0, 0, 0, 260).Bind(panel->Pages[kChallengePage]);
    Card(p, "BtnChallengeTower", -20, "挑战之塔", panel->BtnChallengeTower, &panel->txtTowerFloor);
    Card(p, "BtnMining", -300, "挖矿", panel->BtnMining, nullptr);
  });
  card.Child("DungeonPage", [&](UINode& p) {
    p.Stretch(0, 0, 0, 260).Bind(panel->Pages[kDungeonPage]).Active(false);
    p.Child("Dungeons", [&](UINode& d) {
      d.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -20).Size(830, 550).Grid({400, 260}, {30, 30}).Bind(panel->Dungeons);
    });
  });
  panel->BtnChallengeTower->onClick().AddListener([] { OpenPanel(PanelID::UIChallengeTower, UILevel::PopUI); });
  panel->BtnMining->onClick().AddListener([] {
    if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIMining>(UILevel::PopUI);
  });
  return root.go();
}

void UIEvents::OnInit(const UIPanelDataPtr& data) {
  UIBase::OnInit(data);
  ShowPage(kChallengePage);
  ShowTowerCard();
  // The cells are the dungeon screens'; without them (a hub on its own) the page stays empty.
  PoolManager* pool = GameEntry::Pool();
  DungeonManager* dungeons = GameEntry::Dungeon();
  if (!pool || !dungeons || !Dungeons || !engine::Templates::Has(DungeonCellBase::kTemplateName)) return;
  DungeonInfo* infos[] = {dungeons->Dungeon1Info, dungeons->Dungeon2Info, dungeons->Dungeon3Info,
                          dungeons->Dungeon4Info};
  for (std::size_t i = 0; i < DungeonItems.size(); ++i) {
    DungeonItems[i] = pool->CreateObj<DungeonCellBase>(DungeonCellBase::kTemplateName, Dungeons);
    if (DungeonItems[i]) DungeonItems[i]->Init(infos[i]);
  }
}

void UIEvents::OnClose() {
  UIBase::OnClose();
  for (DungeonCellBase*& cell : DungeonItems) {
    if (cell) cell->RecycleSelf();
    cell = nullptr;
  }
}

void UIEvents::ShowPage(int index) {
  page = index == kDungeonPage ? kDungeonPage : kChallengePage;
  for (std::size_t i = 0; i < Pages.size(); ++i) {
    if (Pages[i]) Pages[i]->SetActive(static_cast<int>(i) == page);
    if (PageButtons[i] && PageButtons[i]->targetGraphic())
      PageButtons[i]->targetGraphic()->set_color(static_cast<int>(i) == page ? kTabOn : kTabOff);
  }
}

void UIEvents::DoEvent(int eventID, const EventArgs& args) {
  UIBase::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshUIEvents)) ShowTowerCard();
}

void UIEvents::ShowTowerCard() {
  DataManager* data = GameEntry::Data();
  if (!txtTowerFloor || !data) return;
  txtTowerFloor->set_text(UtilExtension::AsLocalization("层数") + " " + data->FloorMsg());
}

}  // namespace Ostrel
