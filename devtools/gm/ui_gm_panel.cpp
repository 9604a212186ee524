/*
 * Builds the GM panel out of code and keeps its fields, pickers and captions up to date.
 * BuildTemplate stacks fixed-size rows inside a popup frame and stores the controls that others
 * need in the panel's members. The buttons hold no game logic: Call forwards each press to a UIGM
 * method, which reads the amounts back through those members. ResetFields puts every control into
 * its opening state, from OnInit and again from UIGM::ShowGMPanel. Switch states and play time
 * belong to UIGM, and the speed is the engine's time scale, so the panel only displays them.
 */
#include "devtools/gm/ui_gm_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "devtools/gm/ui_gm.h"
#include "engine/app/app.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

constexpr float kGMPanelWidth = 1020;
constexpr float kGMPanelHeight = 1500;
// Leaves 30 on either side of the 1020 wide panel. The x offsets and widths in the rows below are
// laid out against this width.
constexpr float kGMRowWidth = 960;
// Labels take 12 less than this and fields and buttons 16 less, giving 80 and 76.
constexpr float kGMRowHeight = 92;
constexpr float kGMFont = 32;
constexpr engine::Color kGMField{0.26f, 0.3f, 0.46f, 1};
constexpr engine::Color kSwitchPlate{0.04f, 0.05f, 0.1f, 1};

using Handler = void (UIGM::*)();

// Runs the handler on the game's GM tools, when there are any.
std::function<void()> Call(Handler h) {
  // Only the method pointer is kept, and the component is looked up at each press, so the panel
  // can be built before a UIGM exists or outlive one.
  return [h] {
    if (UIGM* gm = UIGM::Instance()) (gm->*h)();
  };
}

UINode Row(UINode& rows, std::string name) {
  UINode row = rows.Child(std::move(name));
  // The column keeps its children's sizes, so each row has to set its own.
  row.Size(kGMRowWidth, kGMRowHeight);
  return row;
}

// x: the left edge within the row.
void Label(UINode& row, std::string_view name, std::string_view text, float x, float w) {
  row.Child(std::string(name), [&](UINode& l) {
    // Anchor and pivot both sit at the left middle, which makes x the left edge and centres the
    // label in the row's height.
    l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(x, 0).Size(w, kGMRowHeight - 12);
    l.Text(text, kGMFont, TextAnchor::MiddleLeft).Color(Palette::kText).BestFit(20, kGMFont).NoRaycast();
  });
}

engine::ui::InputField* Field(UINode& row, std::string_view name, float x, float w) {
  engine::ui::InputField* field = nullptr;
  row.Child(std::string(name), [&](UINode& f) {
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(x, 0).Size(w, kGMRowHeight - 16).Image().Color(kGMField);
    // The input field must exist before its Text child is built, because the child's callback
    // hands its text component to it.
    field = f.Add<engine::ui::InputField>();
    f.Child("Text", [&](UINode& t) {
      t.Stretch(12, 4, 12, 4).Text("", kGMFont, TextAnchor::MiddleLeft).Color(Palette::kText).NoRaycast();
      field->set_textComponent(t.Get<MyText>());
    });
    // Twelve characters hold any int with its sign, as -2147483648 takes eleven. Longer coin or
    // diamond amounts cannot be typed.
    field->set_characterLimit(12);
  });
  return field;
}

// label: a switch, whose caption's ON and OFF marks are red and green,
// which want a dark plate.
MyButton* Btn(UINode& row, std::string_view name, std::string_view caption, float x, float w,
              std::function<void()> action, MyText** label = nullptr) {
  MyButton* button = nullptr;
  row.Child(std::string(name), [&](UINode& b) {
    b.Anchor(0, 0.5f)
        .Pivot(0, 0.5f)
        .At(x, 0)
        .Size(w, kGMRowHeight - 16)
        .Image()
        .Color(label ? kSwitchPlate : Palette::kButton);
    // Adds the MyButton that the next line fetches and that is returned to the caller.
    b.Button();
    button = b.Get<MyButton>();
    b.OnClick(std::move(action));
    b.Child("Label", [&](UINode& l) {
      l.Stretch(8, 4, 8, 4).Text(caption, kGMFont - 2).Bold().BestFit(18, kGMFont - 2).NoRaycast();
      // A non-null label receives the caption's text component, so that the caption can be
      // rewritten when the switch flips.
      if (label) {
        l.Color(Palette::kText);
        *label = l.Get<MyText>();
      }
    });
  });
  return button;
}

// A picker: the drop-down with its caption, and a step to either side for
// the long tables whose list would pass the screen.
engine::ui::Dropdown* Picker(UINode& row, std::string_view name, float x, float w) {
  engine::ui::Dropdown* dropdown = nullptr;
  row.Child(std::string(name), [&](UINode& d) {
    // Sixty is kept free at each end for the step buttons. For x 110 and w 440 the drop-down
    // covers 170 to 490, with the buttons at 110 to 166 and 494 to 550.
    d.Anchor(0, 0.5f).Pivot(0, 0.5f).At(x + 60, 0).Size(w - 120, kGMRowHeight - 16).Image().Color(Palette::kCellPlate);
    dropdown = d.Add<engine::ui::Dropdown>();
    d.Child("Label", [&](UINode& t) {
      t.Stretch(10, 4, 10, 4)
          .Text("", kGMFont - 4, TextAnchor::MiddleCenter)
          .Color(Palette::kText)
          .BestFit(16, kGMFont - 4);
      t.NoRaycast();
      dropdown->set_captionText(t.Get<MyText>());
    });
  });
  // The step buttons keep only a weak reference, so a press after the drop-down is gone finds no
  // options and does nothing.
  engine::Weak<engine::ui::Dropdown> weak(dropdown);
  auto step = [weak](int by) {
    return [weak, by] {
      engine::ui::Dropdown* d = weak.Get();
      const int n = d ? static_cast<int>(d->options().size()) : 0;
      // Wraps at both ends. With 5 options, stepping back from 0 gives (0 - 1 + 5) % 5 = 4, and
      // stepping on from 4 gives 10 % 5 = 0. Adding n keeps the left side from going negative,
      // since % keeps the sign in C++, and the test on n avoids a division by zero.
      if (n > 0) d->set_value((d->value() + by + n) % n);
    };
  };
  Btn(row, std::string(name) + "Prev", "<", x, 56, step(-1));
  Btn(row, std::string(name) + "Next", ">", x + w - 56, 56, step(1));
  return dropdown;
}

void Fill(engine::ui::Dropdown* d, const std::vector<std::string>& ids) {
  // Options are added once and kept, so repeated resets do not duplicate them. A picker that got
  // an empty list is tried again at the next reset.
  if (!d || !d->options().empty()) return;
  d->AddOptions(ids);
  // Rows small enough for the whole list to stay on the screen.
  const float rows = static_cast<float>(std::max<std::size_t>(ids.size(), 1));
  // Twenty IDs would give 90 each and are held to 60, while sixty IDs give 30. Counting at least
  // one row avoids dividing by zero for an empty list.
  d->set_itemHeight(std::clamp(1800.0f / rows, 16.0f, 60.0f));
  d->SetValueWithoutNotify(0);
  // The value was set without notice, so the caption is refreshed by hand to show the first ID.
  d->RefreshShownValue();
}

}  // namespace

engine::GameObject* UIGMPanel::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  // Added before the frame and the rows, since they store their parts in this component's members.
  auto* panel = root.Add<UIGMPanel>();
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(kGMPanelWidth, kGMPanelHeight));
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Bg);
  if (auto* title = frame.Title().Get<MyText>()) title->set_text("GM");
  frame.card.Child("Connect", [&](UINode& rows) {
    // Twelve rows of 92 with 11 gaps of 6 take 1170 of the 1320 available. One more row brings
    // that to 1268; a second would not fit.
    rows.At(0, -40).Size(kGMRowWidth, kGMPanelHeight - 180).VLayout(6, TextAnchor::UpperCenter).KeepChildSizes();
    rows.Bind(panel->Connect);

    UINode tips = Row(rows, "Tips");
    tips.Child("txtTips", [&](UINode& t) {
      t.Stretch().Text("", kGMFont, TextAnchor::MiddleCenter).Color(Palette::kGold).BestFit(18, kGMFont).NoRaycast();
      t.Bind(panel->txtTips);
    });

    UINode energy = Row(rows, "EnergyRow");
    Label(energy, "EnergyLabel", "Energy", 0, 150);
    // The member has to be set here, because OnSetEnergyClick reads the amount through it; the
    // same holds for the other fields and pickers.
    panel->Energy = Field(energy, "Energy", 150, 180);
    Btn(energy, "SetEnergy", "Set", 340, 120, Call(&UIGM::OnSetEnergyClick));
    Label(energy, "AdsLabel", "Ads", 490, 150);
    panel->AdsCount = Field(energy, "AdsCount", 640, 180);
    Btn(energy, "SetAdsCount", "Set", 830, 120, Call(&UIGM::OnSetAdsCountClick));

    UINode coin = Row(rows, "CoinRow");
    Label(coin, "CoinLabel", "Coins", 0, 150);
    panel->Coin = Field(coin, "Coin", 150, 180);
    Btn(coin, "SetCoin", "Set", 340, 120, Call(&UIGM::OnSetCoinClick));
    Label(coin, "DiamondLabel", "Diamonds", 490, 150);
    panel->Diamond = Field(coin, "Diamond", 640, 180);
    Btn(coin, "SetDiamond", "Set", 830, 120, Call(&UIGM::OnSetDiamondClick));

    UINode talent = Row(rows, "TalentRow");
    Label(talent, "TalentLabel", "Talents", 0, 150);
    panel->TalentLevel = Field(talent, "TalentLevel", 150, 180);
    Btn(talent, "SetTalentLevel", "Set", 340, 120, Call(&UIGM::OnSetTalentLevelClick));
    Btn(talent, "TalentUpgrades", "All talents to the top", 490, 460, Call(&UIGM::OnTalentUpgradesClick));

    UINode equip = Row(rows, "EquipmentRow");
    Label(equip, "EquipmentLabel", "Gear", 0, 110);
    panel->Equipment = Picker(equip, "Equipment", 110, 440);
    Label(equip, "QualityLabel", "Quality", 560, 120);
    panel->Quality = Field(equip, "Quality", 680, 130);
    Btn(equip, "AddEquipment", "Add", 830, 130, Call(&UIGM::OnAddEquipmentClick));

    UINode pet = Row(rows, "PetRow");
    Label(pet, "PetLabel", "Pet", 0, 110);
    panel->Pet = Picker(pet, "Pet", 110, 440);
    Label(pet, "PetCountLabel", "Copies", 560, 120);
    panel->PetCount = Field(pet, "PetCount", 680, 130);
    Btn(pet, "AddPet", "Set", 830, 130, Call(&UIGM::OnAddPetClick));

    UINode reward = Row(rows, "RewardRow");
    Label(reward, "RewardLabel", "Reward", 0, 110);
    panel->Reward = Picker(reward, "Reward", 110, 440);
    Label(reward, "RewardCountLabel", "Amount", 560, 120);
    panel->RewardCount = Field(reward, "RewardCount", 680, 130);
    Btn(reward, "AddReward", "Add", 830, 130, Call(&UIGM::OnAddRewardClick));

    UINode level = Row(rows, "LevelRow");
    Label(level, "LvLabel", "Level", 0, 150);
    panel->Lv = Field(level, "Lv", 150, 180);
    Btn(level, "ChangeLv", "Jump", 340, 120, Call(&UIGM::OnChangeLvClick));
    Btn(level, "CompleteLv", "Complete the level", 490, 460, Call(&UIGM::CompleteLv));

    UINode flow = Row(rows, "FlowRow");
    Btn(flow, "UnlockAllSystem", "Unlock every system", 0, 470, Call(&UIGM::OnUnlockAllSystemClick));
    Btn(flow, "ClearData", "Clear data and quit", 490, 470, Call(&UIGM::ClearData));

    UINode switches = Row(rows, "SwitchRow");
    // The last argument hands the caption to txtFPS, which OnFPSClick and ResetFields rewrite with
    // the ON or OFF mark.
    Btn(switches, "FPSSwitch", "FPS", 0, 470, Call(&UIGM::OnFPSClick), &panel->txtFPS);
    Btn(switches, "LogSwitch", "Log", 490, 470, Call(&UIGM::OnLogClick), &panel->txtLog);

    UINode speed = Row(rows, "SpeedRow");
    speed.Child("txtSpeed", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(340, kGMRowHeight - 12);
      t.Text("", kGMFont, TextAnchor::MiddleLeft).Color(Palette::kText).NoRaycast().Bind(panel->txtSpeed);
    });
    speed.Child("speed", [&](UINode& s) {
      s.Anchor(0, 0.5f).Pivot(0, 0.5f).At(360, 0).Size(580, 40).Image().Color(kGMField);
      auto* slider = s.Add<engine::ui::Slider>();
      s.Child("Fill", [&](UINode& f) {
        f.Stretch().Image().Color(Palette::kTabOn).NoRaycast();
        slider->set_fillRect(f.rect());
      });
      s.Child("Handle", [&](UINode& h) {
        h.Size(36, 64).Image().Color(Palette::kGold).NoRaycast();
        slider->set_handleRect(h.rect());
      });
      slider->set_minValue(kMinSpeed);
      slider->set_maxValue(kMaxSpeed);
      // Starts at normal speed. The listener is added only afterwards, so building the panel does
      // not touch the time scale.
      slider->SetValueWithoutNotify(1);
      slider->onValueChanged().AddListener([](float v) {
        if (UIGM* gm = UIGM::Instance()) gm->OnSpeedChange(v);
      });
      // ResetFields needs the slider to bring it back in line with the time scale.
      panel->speed = slider;
    });

    UINode times = Row(rows, "TimesRow");
    times.Child("txtGamePlayTimes", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(460, kGMRowHeight - 12);
      t.Text("", kGMFont - 2, TextAnchor::MiddleLeft).Color(Palette::kMuted).BestFit(18, kGMFont - 2).NoRaycast();
      t.Bind(panel->txtGamePlayTimes);
    });
    times.Child("txtRewardAdsCount", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(480, 0).Size(480, kGMRowHeight - 12);
      t.Text("", kGMFont - 2, TextAnchor::MiddleLeft).Color(Palette::kMuted).BestFit(18, kGMFont - 2).NoRaycast();
      t.Bind(panel->txtRewardAdsCount);
    });
  });
  return root.go();
}

void UIGMPanel::OnInit(const UIPanelDataPtr& data) {
  // The base class takes the data first; the opening animation and the reset come after it.
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Bg);
  ResetFields();
}

void UIGMPanel::ResetFields() {
  UIGM* gm = UIGM::Instance();
  // Without a UIGM the pickers keep what they have, both switches read OFF and the play time shows
  // as 0.
  if (gm) {
    Fill(Equipment, gm->EquipmentIds);
    Fill(Pet, gm->PetIds);
    Fill(Reward, gm->RewardIds);
  }
  if (txtTips) txtTips->set_text("");
  for (engine::ui::InputField* f : {Energy, Coin, Diamond, TalentLevel, AdsCount, Lv})
    if (f) f->SetTextWithoutNotify("");
  // A valid quality to start from, as OnAddEquipmentClick accepts 0 to 14.
  if (Quality) Quality->SetTextWithoutNotify("1");
  // Pressing Set without typing therefore sets the chosen pet's copies to 0, not to the number it
  // has now.
  if (PetCount) PetCount->SetTextWithoutNotify("0");
  if (RewardCount) RewardCount->SetTextWithoutNotify("0");
  for (engine::ui::Dropdown* d : {Equipment, Pet, Reward})
    if (d) d->set_value(0);
  // Follows the speed now in force without notice, so opening the panel neither changes the speed
  // nor calls OnSpeedChange.
  if (speed) speed->SetValueWithoutNotify(engine::Time::timeScale());
  // Taken from the slider when there is one, so the label and the handle agree.
  if (txtSpeed) txtSpeed->set_text(SpeedText(speed ? speed->value() : engine::Time::timeScale()));
  if (txtRewardAdsCount) {
    SDKManager* sdk = GameEntry::SDK();
    txtRewardAdsCount->set_text("激励广告观看总次数:" + std::to_string(sdk ? sdk->TotalRewardAdsCount() : 0));
  }
  if (txtFPS) txtFPS->set_text(UIGM::SwitchLabel("FPS", gm && gm->isShowFPS));
  if (txtLog) txtLog->set_text(UIGM::SwitchLabel("Log", gm && gm->isShowLog));
  ShowPlayTime(gm ? gm->GamePlayTimes() : 0);
  // Lays the rows out now, after the texts have changed, instead of leaving it to a later layout
  // pass.
  if (Connect) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Connect);
}

void UIGMPanel::ShowPlayTime(int seconds) {
  // Called every second by the counting routine as well as on a reset, so a missing text is simply
  // passed over.
  if (!txtGamePlayTimes) return;
  Util* util = GameEntry::Util();
  // Without Util the plain number of seconds is shown instead of the formatted time.
  txtGamePlayTimes->set_text("游戏时长(" + (util ? util->Second2HMS(seconds) : std::to_string(seconds)) + ")");
}

// Shared by the reset and OnSpeedChange so both write the same form; a value of 1.5 shows as "1.5"
// in green.
std::string UIGMPanel::SpeedText(float value) { return fmt::format("游戏速度:<color=green>{}</color>", value); }

std::string UIGMPanel::Caption(const engine::ui::Dropdown* d) {
  // Fill uses row IDs as the options, so the caption is the key the add handlers look up. No
  // picker or no options gives an empty key.
  if (!d || d->options().empty()) return {};
  // The clamp keeps the index inside the list: with 5 options a value of -1 reads entry 0 and a
  // value of 7 reads entry 4.
  return d
      ->options()[static_cast<std::size_t>(std::clamp<int>(d->value(), 0, static_cast<int>(d->options().size()) - 1))]
      .text;
}

}  // namespace Ostrel
