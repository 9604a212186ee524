#include "screens/hero/talents/ui_talent.h"

#include <string>

#include "core/ui/palette.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

constexpr float kBarWidth = 900;
constexpr float kButtonWidth = 300;
constexpr float kButtonGap = 330;
constexpr engine::Color kButton{0.2f, 0.24f, 0.42f, 1};
constexpr engine::Color kMaxAddValue{0.84f, 1, 0.29f, 1};  // #D6FF4A
// A light violet: the full stat stands out and still reads on the navy button.
constexpr engine::Color kMaxName{0.78f, 0.58f, 1, 1};  // #C794FF
constexpr engine::Color kDanger{0.95f, 0.3f, 0.25f, 1};

struct StatButton {
  std::string_view name;
  std::string_view key;
};
constexpr StatButton kStats[] = {
    {"HpButton", LocKey("生命")}, {"AtkButton", LocKey("攻击力")}, {"DefButton", LocKey("防御")}};

TalentManager* Talents() { return GameEntry::Talent(); }

// The stat's trainings in the stage and what they have added (the gain per
// training in whole numbers), by button index.
int StatLevel(const TalentData& t, int i) { return i == 0 ? t.HpLv() : i == 1 ? t.AtkLv() : t.DefLv(); }
bool StatIsMax(const TalentData& t, int i) { return i == 0 ? t.IsMaxHpLv() : i == 1 ? t.IsMaxAtkLv() : t.IsMaxDefLv(); }
double StatAdded(const TalentData& t, int i) {
  const float gain = i == 0 ? t.BasicHpAdd : i == 1 ? t.BasicAtkAdd : t.BasicDefAdd;
  return static_cast<double>(StatLevel(t, i)) * static_cast<int>(gain);
}
bool Upgrade(TalentManager& talents, int i) {
  return i == 0 ? talents.UpgradeHp() : i == 1 ? talents.UpgradeAtk() : talents.UpgradeDef();
}

void BuildAddButton(UINode& n, UITalent* panel, int index) {
  using namespace Palette;
  const StatButton stat = kStats[index];
  auto* view = n.Add<UI::UITalent::AddButton>();
  n.Bind(panel->addButtons[static_cast<std::size_t>(index)]);
  n.Anchor(0.5f, 0.5f)
      .At(kButtonGap * static_cast<float>(index - 1), -260)
      .Size(kButtonWidth, 420)
      .Button()
      .Color(kButton)
      .Bind(view->Button)
      .OnClick([panel, index] { panel->AddButtonClickEvent(index); })
      .Child("NameText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -30)
                   .Size(260, 80)
                   .LocText(stat.key, 48)
                   .BestFit(24, 48)
                   .Bold()
                   .TextColor(kText)
                   .NoRaycast()
                   .Bind(view->NameText);
             })
      .Child("LevelText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -120)
                   .Size(260, 70)
                   .Text("", 40)
                   .BestFit(22, 40)
                   .TextColor(kMuted)
                   .NoRaycast()
                   .Bind(view->LevelText);
             })
      .Child("AddValue",
             [&](UINode& t) {
               t.Anchor(0.5f, 0.5f)
                   .At(0, -10)
                   .Size(260, 80)
                   .Text("", 52)
                   .BestFit(24, 52)
                   .Bold()
                   .TextColor(kGold)
                   .NoRaycast()
                   .Bind(view->AddValue);
             })
      .Child("SpendPanel",
             [&](UINode& p) {
               p.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 30)
                   .Size(240, 80)
                   .Image()
                   .Color(kCardInner)
                   .NoRaycast()
                   .Bind(view->SpendPanel)
                   .Child("SpendValueText", [&](UINode& t) {
                     t.Stretch(10, 0, 10, 0)
                         .Text("", 40)
                         .BestFit(22, 40)
                         .Bold()
                         .TextColor(engine::Color::White())
                         .NoRaycast()
                         .Bind(view->SpendValueText);
                   });
             })
      .Child("IsSelectIcon", [&](UINode& i) {
        i.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 40)
            .Size(60, 60)
            .Image()
            .Color(kGold)
            .NoRaycast()
            .Bind(view->IsSelectIcon)
            .Active(false);
      });
}

}  // namespace

namespace UI::UITalent {

void AddButton::ChangeState(bool isMax) {
  if (SpendPanel) SpendPanel->SetActive(!isMax);
  if (IsSelectIcon) IsSelectIcon->SetActive(isMax);
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("满级"));
  if (AddValue) AddValue->set_color(isMax ? kMaxAddValue : engine::Color::White());
  if (NameText) NameText->set_color(isMax ? kMaxName : Palette::kText);
}

void AddButton::SetLevelValue(int level) {
  if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + " " + std::to_string(level));
}

void AddButton::SetAddValue(double value) {
  if (AddValue) AddValue->set_text("+" + UtilFormat::Num2String(value));
}

void AddButton::SetSpendValue(double value, bool isRed) {
  if (!SpendValueText) return;
  SpendValueText->set_text(UtilFormat::Num2String(value));
  SpendValueText->set_color(isRed ? kDanger : engine::Color::White());
}

}  // namespace UI::UITalent

engine::GameObject* UITalent::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UITalent>();
  root.Child("StageText",
             [&](UINode& t) {
               t.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, -260)
                   .Size(900, 140)
                   .Text("", 88)
                   .BestFit(40, 88)
                   .Bold()
                   .TextColor(kGold)
                   .Bind(panel->StageText);
             })
      .Child("ValueBarBg", [&](UINode& bar) {
        bar.Anchor(0.5f, 0.5f)
            .At(0, 260)
            .Size(kBarWidth, 40)
            .Image()
            .Color(kCardInner)
            .Child("ValueBar",
                   [&](UINode& f) {
                     f.Stretch(4, 4, 4, 4)
                         .Image()
                         .Color(kGold)
                         .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
                         .NoRaycast()
                         .Bind(panel->ValueBar);
                   })
            .Child("CountItem", [&](UINode& c) {
              c.Anchor(0, 0.5f)
                  .Pivot(0.5f, 0.5f)
                  .At(0, 0)
                  .Size(150, 96)
                  .Image()
                  .Color(kCard)
                  .NoRaycast()
                  .Bind(panel->CountItem)
                  .Child("CountValueText", [&](UINode& t) {
                    t.Stretch(8, 0, 8, 0)
                        .Text("0", 44)
                        .BestFit(22, 44)
                        .Bold()
                        .TextColor(kGold)
                        .Bind(panel->CountValueText);
                  });
            });
      });
  for (int i = 0; i < 3; ++i) root.Child(std::string(kStats[i].name), [&](UINode& b) { BuildAddButton(b, panel, i); });
  return root.go();
}

void UITalent::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  RefreshStageName();
}

void UITalent::OnShow() {
  UIBaseOf::OnShow();
  ReflushAddButtons();
  ResetPosition();
}

void UITalent::RefreshStageName() {
  TalentManager* talents = Talents();
  TalentData* stage = talents ? talents->CurTalentData() : nullptr;
  if (StageText) StageText->set_text(stage ? stage->StageName() : std::string());
}

void UITalent::ReflushAddButtons() {
  TalentManager* talents = Talents();
  TalentData* stage = talents ? talents->CurTalentData() : nullptr;
  if (!stage) return;
  const double price = static_cast<int>(stage->UpgradePrice);
  // Red exactly when the payment would be refused.
  const bool short_ = GameEntry::Data()->Coin() < static_cast<double>(stage->UpgradePrice);
  for (int i = 0; i < 3; ++i) {
    UI::UITalent::AddButton* b = addButtons[static_cast<std::size_t>(i)];
    if (!b) continue;
    b->ChangeState(false);
    b->SetAddValue(StatAdded(*stage, i));
    b->SetSpendValue(price, short_);
    b->SetLevelValue(StatLevel(*stage, i));
    if (StatIsMax(*stage, i)) b->ChangeState(true);
  }
}

void UITalent::ResetPosition() {
  TalentManager* talents = Talents();
  if (!talents) return;
  const float position = talents->ItemPosition();
  if (ValueBar) ValueBar->set_fillAmount(position);
  if (CountItem) CountItem->set_anchoredPosition({position * kBarWidth, CountItem->anchoredPosition().y});
  if (CountValueText) CountValueText->set_text(std::to_string(talents->TotalTalentLv()));
}

void UITalent::AddButtonClickEvent(int index) {
  TalentManager* talents = Talents();
  TalentData* stage = talents ? talents->CurTalentData() : nullptr;
  if (!stage || index < 0 || index >= 3 || talents->IsMaxLv() || StatIsMax(*stage, index)) return;
  // The same test as the payment's, so a refused payment is never shown as a training.
  if (GameEntry::Data()->Coin() < static_cast<double>(stage->UpgradePrice)) {
    DataManager::OpenShortfallPopup(DataManager::Shortfall::Coin);
    return;
  }
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
  if (!Upgrade(*talents, index)) return;
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::升级天赋, 1);
  ResetPosition();
}

void UITalent::OnMilestone(const TalentData& stage) {
  const int step = stage.Step();
  if (step <= 0) return;
  // The first milestone of a stage pays its coins.
  const int milestone = (stage.TotalLv() + step - 1) / step - 1;
  if (milestone == 0) UIReward::ToShowWithGetAllReward(RewardData(RewardID::金币, static_cast<int>(stage.CoinReward)));
}

void UITalent::DoEvent(int eventID, const EventArgs& args) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshDataUI:
    case EventID::RefreshTalent: ReflushAddButtons(); break;
    case EventID::TalentStateUp:
      ReflushAddButtons();
      RefreshStageName();
      ResetPosition();
      break;
    case EventID::TalentShowUI:
      if (const auto* stage = EventArg<TalentData*>(args, 0); stage && *stage) OnMilestone(**stage);
      break;
    default: break;
  }
}

}  // namespace Ostrel
