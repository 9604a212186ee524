/*
 * Builds, fills and animates one skill card. The template creates the node tree and binds its
 * parts to the item's fields, and SetData later writes text, sprites and colours into those
 * fields. One quality index decides the frame, the colours, the caption and the closing burst, so
 * SetData has to run before a pop-in whose burst should match the card. The pop-in scales the Bg
 * node and not the root, which leaves the burst holders, siblings of Bg, at full size.
 */
#include "run/skills/skill_item.h"

#include <algorithm>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/skills/skill_data.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel::UI::UIChooseSkill {

namespace {

using EColor = ColorHelper::EColorType;

// Dark ink for the caption on the bright quality bar; the description's light ink sits on the card
// colour, which is the same hue shaded to 0.32.
constexpr engine::Color kInk{0.12f, 0.1f, 0.16f, 1};
constexpr engine::Color kDesInk{0.95f, 0.93f, 0.88f, 1};
constexpr engine::Color kUpgrade{0.3f, 0.85f, 0.35f, 1};

// Captions are shown in capitals (Chinese is left as it is: only ASCII letters change).
std::string Upper(std::string text) {
  // Works byte by byte. Taken as unsigned char, the bytes of a multi-byte UTF-8 character are 128
  // or more, outside 'a' to 'z', so no character is broken.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
  return text;
}

// Falls back to 0 and not to the nearest end: 3 and -1 both give 0. The result is a valid index
// into the per-quality arrays.
int ClampQuality(int quality) { return quality >= 0 && quality < SkillItem::kQualityCount ? quality : 0; }

// Alpha is set to 1, so the shaded colour is opaque whatever alpha c had.
engine::Color Shade(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

}  // namespace

int SkillItem::QualityOf(const SkillData& skill) {
  // back() must not be called on an empty string.
  if (skill.IconFrameName.empty()) return 0;
  // "SkillFrame_Legend2" ends in '2', and '2' - '1' is 1. A name ending in a letter gives a number
  // far above 2, which ClampQuality turns into 0.
  return ClampQuality(skill.IconFrameName.back() - '1');
}

engine::GameObject* SkillItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight).Button({}, 0);
  auto* item = root.Add<SkillItem>();
  item->Button = root.Get<MyButton>();
  const EColor qualities[kQualityCount] = {EColor::ItemCommon, EColor::ItemLegendary, EColor::ItemMythic};
  // Fills the colour arrays before any node is built, because the background, the bar and the
  // particles below read them.
  for (int q = 0; q < kQualityCount; ++q) {
    const engine::Color c = ColorHelper::FromColor(qualities[q]);
    item->qualityBarSprites[static_cast<std::size_t>(q)] = c;
    item->skillItemSprites[static_cast<std::size_t>(q)] = Shade(c, 0.32f);
  }
  // The visible parts take no raycasts, so a tap anywhere on the card is left to the root's
  // button.
  root.Child("Bg", [&](UINode& bg) {
    bg.Size(kWidth, kHeight)
        .Image()
        .Color(item->skillItemSprites[0])
        .NoRaycast()
        .Bind(item->Bg)
        .Child("Inner",
               [](UINode& n) {
                 // A faint white veil instead of a colour of its own: it lightens whatever quality
                 // colour SetData gives Bg and needs no recolouring.
                 n.Stretch(8, 8, 8, 8).Image().Color({1, 1, 1, 0.06f}).NoRaycast();
               })
        .Child("QualityBar",
               [&](UINode& n) {
                 n.Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -16)
                     .Size(kWidth - 32, 64)
                     .Image()
                     .Color(item->qualityBarSprites[0])
                     .NoRaycast()
                     .Bind(item->QualityBar)
                     .Child("QualityText", [&](UINode& t) {
                       t.Stretch(8, 0, 8, 0)
                           .Text("", 34)
                           .BestFit(20, 34)
                           .Bold()
                           .TextColor(kInk)
                           .NoRaycast()
                           .Bind(item->QualityText);
                     });
               })
        .Child("IconContainer",
               [&](UINode& n) {
                 n.At(0, 110)
                     .Size(184, 184)
                     .Image()
                     .NoRaycast()
                     .Bind(item->IconContainer)
                     .Child("Icon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(item->Icon); })
                     .Child("IsUpgrade", [&](UINode& u) {
                       u.Anchor(1, 1).Pivot(0.5f, 0.5f).At(-8, -8).Size(56, 56).Image().Color(kUpgrade).NoRaycast();
                       u.Child("Arrow", [](UINode& a) { a.Stretch().Text("↑", 36).Bold().NoRaycast(); });
                       // Hidden until SetData switches it by the upgrade flag.
                       u.Active(false).Bind(item->IsUpgrade);
                     });
               })
        .Child("TitleText",
               [&](UINode& t) {
                 t.At(0, -26)
                     .Size(kWidth - 32, 84)
                     .Text("", 38)
                     .BestFit(24, 38)
                     .Bold()
                     .TextColor(engine::Color::White())
                     .NoRaycast()
                     .Bind(item->TitleText);
               })
        .Child("DesText", [&](UINode& t) {
          t.Anchor(0.5f, 0)
              .Pivot(0.5f, 0)
              .At(0, 24)
              .Size(kWidth - 40, 210)
              .Text("", 28, engine::ui::TextAnchor::UpperLeft)
              .BestFit(16, 28)
              .TextColor(kDesInk)
              .NoRaycast()
              .Bind(item->DesText);
        });
  });
  // One burst per quality, each under its own holder (hidden until its card has appeared).
  for (int q = 0; q < kQualityCount; ++q)
    root.Child("Effect" + std::to_string(q), [&](UINode& holder) {
      holder.Size(kWidth, kHeight).Active(false).Child("Particle", [&](UINode& n) {
        n.Size(kWidth, kHeight).With<engine::fx::ParticleEffect>([&](engine::fx::ParticleEffect& fx) {
          fx.set_color(item->qualityBarSprites[static_cast<std::size_t>(q)]);
          // PlayQualityEffect activates the holder and then calls Play itself, so activation alone
          // must not start the burst.
          fx.set_playOnAwake(false);
          fx.set_duration(0.6f);
        });
        item->skillEffectParticleList[static_cast<std::size_t>(q)] = n.Get<engine::fx::ParticleEffect>();
      });
    });
  return root.go();
}

// The one transform that the scale tweens and OnDestroy's DOKill share; without a Bg it is the
// root's own.
engine::RectTransform* SkillItem::Card() const { return Bg ? Bg->transform() : transform(); }

void SkillItem::SetData(int quality, std::string_view title, std::string_view des, const engine::gfx::Sprite* icon,
                        bool isUpgrade) {
  if (Icon && icon) Icon->set_sprite(icon);
  if (TitleText && !title.empty()) TitleText->set_text(isUpgrade ? std::string(title) + "+" : std::string(title));
  if (DesText && !des.empty()) DesText->set_text(std::string(des));
  if (IsUpgrade) IsUpgrade->SetActive(isUpgrade);
  // Kept after the call, since PlayQualityEffect picks the burst by it once the card has popped
  // in.
  _chooseQuilty = ClampQuality(quality);
  const auto q = static_cast<std::size_t>(_chooseQuilty);
  // The frame changes only when the atlas and the sprite are both found; the colours and the
  // caption below are set regardless.
  if (IconContainer)
    if (AtlasManager* atlas = GameEntry::Atlas())
      if (const auto* frame = atlas->LoadSprite(AtlasType::IconAtlas, iconContainerSprites[q]))
        IconContainer->set_sprite(frame);
  if (QualityBar) QualityBar->set_color(qualityBarSprites[q]);
  if (Bg) Bg->set_color(skillItemSprites[q]);
  if (QualityText) QualityText->set_text(Upper(UtilExtension::AsLocalization(_quiltyArray[q])));
}

void SkillItem::SetData(const SkillData& skill, bool held) {
  const engine::gfx::Sprite* icon = nullptr;
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && !skill.IconName.empty())
    icon = atlas->LoadSprite(AtlasType::IconAtlas, skill.IconName);
  std::string des;
  // Des() is used when the skill has its own text or when held agrees with HasGet. Otherwise the
  // key is built here: held true, HasGet false and CanLevelUp true give the ID followed by
  // "Lv2描述", while a held skill that cannot level up keeps the "Lv1描述" key.
  if (!skill.DesBySelf.empty() || held == skill.HasGet) des = skill.Des();
  else des = skill.ID + (held && skill.CanLevelUp ? "Lv2描述" : "Lv1描述");
  SetData(QualityOf(skill), skill.Name(), UtilExtension::AsLocalization(des), icon, held);
}

int SkillItem::AddClickEvent(std::function<void()> action) {
  // Returns the listener's id, or 0 when there is no button to listen to.
  return Button ? Button->onClick().AddListener(std::move(action)) : 0;
}

void SkillItem::ClearButtonClickEvent() {
  // Removes all click listeners of the button, not just the latest. A card that is filled again
  // needs this first, or its old actions would still run on a tap.
  if (Button) Button->onClick().RemoveAllListeners();
}

// Call this before PlayDoScaleAnimation, whose tween starts from the present scale; a card already
// at 1 would show no motion.
void SkillItem::SetAnimationState() { Card()->set_localScale(engine::Vec3::Zero()); }

engine::Tween SkillItem::PlayDoScaleAnimation() {
  // Runs when the tween is created, not when a sequence reaches it. Until its turn, a queued card
  // is active but unseen because its scale is 0.
  gameObject()->SetActive(true);
  return engine::DOScale(Card(), 1.0f, kScaleSeconds).OnComplete([this] { PlayQualityEffect(); });
}

engine::Tween SkillItem::PlayDoScaleAnimationWithForm() {
  gameObject()->SetActive(true);
  engine::RectTransform* card = Card();
  // The target is read before the scale is zeroed; the other way round the tween would run from 0
  // to 0. For the same reason this must not follow SetAnimationState.
  const engine::Vec3 to = card->localScale();
  card->set_localScale(engine::Vec3::Zero());
  return engine::DOScale(card, to, kScaleSeconds).SetEase(engine::Ease::OutElastic).OnComplete([this] {
    PlayQualityEffect();
  });
}

void SkillItem::PlayQualityEffect() {
  if (!playParticleOnAnimationEnd) return;
  engine::fx::ParticleEffect* fx = skillEffectParticleList[static_cast<std::size_t>(_chooseQuilty)];
  if (!fx) return;
  // The particle's parent is the holder that the template left inactive, and the burst cannot show
  // until it is active.
  if (engine::GameObject* holder = fx->gameObject()->parent()) holder->SetActive(true);
  // Stopping first makes a repeated call start the burst afresh.
  fx->Stop(true, true);
  fx->Play();
}

void SkillItem::OnDestroy() {
  // The pop-in callbacks hold a bare this, so the card's tweens must not outlive the item.
  engine::DOKill(Card());
  if (Button) {
    engine::DOKill(Button->transform());
    Button->onClick().RemoveAllListeners();
  }
  TweenCacheHelper::ClearTypeCache<SkillItem>();
}

}  // namespace Ostrel::UI::UIChooseSkill
