/*
 * Fills, animates and builds the widgets that the artifact tabs and pop-ups share. The builders at
 * the end hand back the node they were given, so calls can be chained; the setters run later on
 * the widgets bound from such nodes. The setters skip a null widget, so callers need not check
 * each binding. Atlas, pool and tips are fetched through GameEntry at each use, and a step whose
 * manager is absent is skipped. No state is kept between calls.
 */
#include "screens/companions/artifacts/artifact_parts.h"

#include "battle/hud/fighter_templates.h"
#include "battle/sim/artifact_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_text.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/tables/artifact_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel::artifactparts {

namespace {

constexpr engine::Color kEmptyStar{0.4f, 0.4f, 0.46f, 1};

// A text without the placeholder stays as it is; a second occurrence is left standing.
void ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
  if (const std::size_t at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
}

}  // namespace

std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }

std::string LocXX(std::string_view key, int xx) {
  std::string s = Loc(key);
  ReplaceFirst(s, "XX", std::to_string(xx));
  return s;
}

// YY is looked for after XX has been filled in: "XX/YY" with 3 and 5 becomes "3/YY", then "3/5".
std::string LocXXYY(std::string_view key, int xx, int yy) {
  std::string s = LocXX(key, xx);
  ReplaceFirst(s, "YY", std::to_string(yy));
  return s;
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

// The colour compares the raw numbers, not their formatted texts. An exact match is enough: 5 of 5
// is White, 4 of 5 is DangerousText.
std::string CountText(int owned, int need) {
  const std::string text = UtilExtension::int2String(owned) + "/" + UtilExtension::int2String(need);
  return ColorHelper::ToColorText(
      text, owned < need ? ColorHelper::EColorType::DangerousText : ColorHelper::EColorType::White);
}

void SetText(MyText* text, std::string_view value) {
  if (text) text->set_text(value);
}

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

void SetSprite(engine::ui::Image* image, std::string_view name, AtlasType atlas) {
  AtlasManager* atlases = GameEntry::Atlas();
  if (!image || !atlases || name.empty()) return;
  if (const engine::gfx::Sprite* sprite = atlases->LoadSprite(atlas, name)) image->set_sprite(sprite);
}

void FillStars(engine::RectTransform* row, int filled) {
  if (!row) return;
  // Stars count by child position, so a child without an Image is skipped but still uses up an
  // index. With five stars and filled = 3, children 0 to 2 light up and 3 and 4 go dim; a count
  // above the row's length lights the whole row.
  for (int i = 0; i < row->childCount(); ++i)
    if (auto* star = row->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>()) {
      SetSprite(star, i < filled ? ArtifactUIDataHelper::StarYellowIconName : ArtifactUIDataHelper::StarNoneIconName);
      // Dimmed as well, so that an empty star stands apart whatever its sprite.
      star->set_color(i < filled ? engine::Color::White() : kEmptyStar);
    }
}

void Toast(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(Loc(key));
}

void ReleaseFigures(engine::RectTransform* host) {
  if (!host) return;
  // Runs from the last child down, because a child that leaves the host would shift the indices of
  // those after it.
  for (int i = host->childCount() - 1; i >= 0; --i) {
    engine::GameObject* child = host->GetChild(i)->gameObject();
    if (auto* pooled = child->GetComponent<PoolObj>()) {
      // An object already back in its pool must not be returned a second time.
      if (!pooled->IsInPool()) pooled->RecycleSelf(true);
    } else {
      engine::Scene::Destroy(child);
    }
  }
}

void ShowIdleFigure(engine::RectTransform* host, const ArtifactData& data) {
  // Clears the host before the checks below, so the old figure goes even when no new one can be
  // made.
  ReleaseFigures(host);
  PoolManager* pool = GameEntry::Pool();
  if (!host || !pool) return;
  RegisterFighterTemplates();
  if (auto* figure = pool->CreateObj<ArtifactBase>(data.AssetName, host)) {
    // The pool keeps an object's world placement; the figure stands on its host.
    figure->transform()->set_localPosition(engine::Vec3::Zero());
    figure->Init(nullptr);
    figure->PlayAnim("ui_idle", true);
  }
}

engine::Tween PopFromZero(engine::RectTransform* rect, float seconds) {
  if (!rect) return engine::Tween();
  // A scale tween still running would go on writing the scale against the new one.
  engine::DOKill(rect);
  rect->set_localScale(engine::Vec3::Zero());
  return engine::DOScale(rect, 1, seconds);
}

engine::Tween GrowChildrenInTurn(engine::RectTransform* parent, float seconds, float gap) {
  if (!parent) return engine::Tween();
  engine::Tween s = engine::Tweens::Sequence();
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::RectTransform* child = parent->GetChild(i);
    engine::DOKill(child);
    child->set_localScale(engine::Vec3::Zero());
    // Child i starts at i * gap, so turns overlap when gap is shorter than seconds: with 0.2 and
    // 0.08 the third child grows from 0.16 to 0.36. Children added to the parent after this call
    // are not part of the sequence.
    s.Insert(static_cast<float>(i) * gap, engine::DOScale(child, 1, seconds));
  }
  return s;
}

// Best fit may shrink the text to half its size, so a 40 label ranges from 20 to 40.
UINode& Label(UINode& n, float fontSize, engine::Color color, engine::ui::TextAnchor align) {
  return n.Text("", fontSize, align).BestFit(fontSize * 0.5f, fontSize).TextColor(color).NoRaycast();
}

UINode& KeyButton(UINode& b, std::string_view key, engine::Color color, float fontSize) {
  b.Button().Color(color);
  b.Child("Label", [&](UINode& l) {
    l.Stretch(10, 6, 10, 6)
        .LocText(key, fontSize)
        .BestFit(fontSize * 0.5f, fontSize)
        .Bold()
        .TextColor(engine::Color::White());
    // The label covers most of the button, so it must let the pointer through for the press to
    // land on the button.
    l.NoRaycast();
  });
  return b;
}

UINode& SymbolButton(UINode& b, std::string_view symbol, engine::Color color, float fontSize) {
  b.Button().Color(color);
  b.Child("Label", [&](UINode& l) {
    l.Stretch(4, 4, 4, 4).Text(symbol, fontSize).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
  return b;
}

UINode& StarRow(UINode& n, int count, float size, float spacing) {
  n.HLayout(spacing).KeepChildSizes();
  // FillStars addresses these stars by child index, so another child placed among them would shift
  // the count.
  for (int i = 0; i < count; ++i)
    n.Child("Star" + std::to_string(i + 1),
            [&](UINode& s) { s.Size(size, size).Image(ArtifactUIDataHelper::StarNoneIconName).NoRaycast(); });
  return n;
}

}  // namespace Ostrel::artifactparts
