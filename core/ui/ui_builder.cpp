/*
 * Implements the chainable calls that template builders use to turn a bare object into a widget.
 * Most calls fetch the component they need or add it, then set it, so repeating a call changes the
 * same component. Calls that act on an existing graphic or layout do not create one, which makes
 * their place in the chain matter. Bound fields are reported to the nearest panel above the node,
 * so that the panel can null them later.
 */
#include "core/ui/ui_builder.h"

#include "core/format/util_extension.h"
#include "core/localization/localization_text.h"
#include "core/singleton.h"
#include "engine/assets/sprite_library.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

namespace Ostrel {

namespace {

engine::ui::Image* ImageOf(engine::GameObject* go) { return go->GetOrAddComponent<engine::ui::Image>(); }

MyText* TextOf(engine::GameObject* go) { return go->GetOrAddComponent<MyText>(); }

}  // namespace

void UINode::MissingBind(const char* type) const {
  engine::log::Errorf("模板绑定失败: {} 上没有 {}", go_->Path(), detail::SingletonObjectName(type));
}

void UINode::Remember(void* field, void (*clear)(void*)) const {
  // The nearest panel up the tree; a field outside it belongs to a widget
  // (a cell built under the panel, say) and is that widget's business.
  UIPanel* panel = go_->GetComponentInParent<UIPanel>(true);
  if (!panel) return;
  // The panel needs its own size to tell whether a field lies inside it, and Add is what records
  // that size.
  if (!panel->HasFootprint()) {
    engine::log::Errorf("模板绑定: {} 的面板不是由 Add 加上的, 绑定的字段不会被清除", go_->Path());
    return;
  }
  // Binding a Weak field first binds a local raw pointer, which also arrives here; it lies outside
  // the panel, so only the Weak field itself is remembered.
  if (panel->Holds(field)) panel->RememberBound(field, clear);
}

UINode& UINode::Name(std::string name) {
  go_->set_name(std::move(name));
  return *this;
}

UINode& UINode::Active(bool active) {
  go_->SetActive(active);
  return *this;
}

UINode& UINode::Stretch(float left, float bottom, float right, float top) {
  rect()->Stretch(left, bottom, right, top);
  return *this;
}

UINode& UINode::Size(float width, float height) {
  rect()->SetSizeWithCurrentAnchors(0, width);
  rect()->SetSizeWithCurrentAnchors(1, height);
  return *this;
}

UINode& UINode::At(float x, float y) {
  rect()->set_anchoredPosition({x, y});
  return *this;
}

UINode& UINode::Anchor(float x, float y) { return Anchors({x, y}, {x, y}); }

UINode& UINode::Anchors(engine::Vec2 min, engine::Vec2 max) {
  // Keeps the node's size across the change of anchors.
  const engine::Vec2 size = rect()->rect().size();
  rect()->set_anchorMin(min);
  rect()->set_anchorMax(max);
  return Size(size.x, size.y);
}

UINode& UINode::Pivot(float x, float y) {
  rect()->set_pivot({x, y});
  return *this;
}

UINode& UINode::Scale(float s) {
  rect()->set_localScale({s, s, s});
  return *this;
}

UINode& UINode::Image(std::string_view sprite, bool nativeSize) {
  engine::ui::Image* img = ImageOf(go_);
  if (!sprite.empty()) img->set_sprite(engine::SpriteLibrary::Get(sprite));
  // Replaces a size set earlier in the chain; a Size call after Image wins.
  if (nativeSize && img->sprite()) img->SetNativeSize();
  return *this;
}

UINode& UINode::Sliced() {
  ImageOf(go_)->set_type(engine::ui::Image::Type::Sliced);
  return *this;
}

UINode& UINode::Filled(engine::ui::Image::FillMethod method, float amount) {
  engine::ui::Image* img = ImageOf(go_);
  img->set_type(engine::ui::Image::Type::Filled);
  img->set_fillMethod(method);
  img->set_fillAmount(amount);
  return *this;
}

// Needs a graphic on the node already, so it goes after Image, Text or Button.
UINode& UINode::Color(engine::Color c) {
  if (engine::ui::Graphic* g = graphic()) {
    g->set_color(c);
  } else {
    engine::log::Errorf("模板设置颜色失败: {} 上没有图形", go_->Path());
  }
  return *this;
}

// Reads the colour back so that only the alpha changes. Without a graphic it does nothing and,
// unlike Color, logs nothing.
UINode& UINode::Alpha(float a) {
  if (engine::ui::Graphic* g = graphic()) {
    engine::Color c = g->color();
    c.a = a;
    g->set_color(c);
  }
  return *this;
}

// Acts on the graphic present now; called before the graphic is added, it has no effect.
UINode& UINode::NoRaycast() {
  if (engine::ui::Graphic* g = graphic()) g->set_raycastTarget(false);
  return *this;
}

UINode& UINode::Text(std::string_view text, float fontSize, engine::ui::TextAnchor align) {
  MyText* t = TextOf(go_);
  t->set_text(text);
  t->set_fontSize(fontSize);
  t->set_alignment(align);
  // Texts rarely take taps; the widget under them should.
  t->set_raycastTarget(false);
  return *this;
}

UINode& UINode::LocText(std::string_view key, float fontSize, engine::ui::TextAnchor align) {
  // A second LocText on the same node finds this component and just changes its key.
  auto* t = go_->GetComponent<LocalizationText>();
  if (t == nullptr) {
    // The plain text is kept and shows the key's current translation, but nothing here makes it
    // follow a language change.
    if (go_->GetComponent<engine::ui::Text>() != nullptr) {
      engine::log::Errorf("UINode {}: LocText on a node that has a plain text already", go_->name());
      return Text(UtilExtension::AsLocalization(key), fontSize, align);
    }
    t = go_->AddComponent<LocalizationText>();
  }
  // Shown at once; the widget localizes again when it starts and on every language change.
  t->Key = key;
  Text(UtilExtension::AsLocalization(key), fontSize, align);
  return *this;
}

// Goes after LocText: on a bare node TextOf adds a plain MyText, and LocText does not add its
// component beside a text that is already there.
UINode& UINode::BestFit(float minSize, float maxSize) {
  MyText* t = TextOf(go_);
  t->set_resizeTextForBestFit(true);
  t->set_resizeTextMinSize(minSize);
  t->set_resizeTextMaxSize(maxSize);
  return *this;
}

UINode& UINode::Bold(bool bold) {
  TextOf(go_)->set_bold(bold);
  return *this;
}

UINode& UINode::Button(std::string_view sprite, int animType) {
  if (!sprite.empty()) {
    Image(sprite);
  } else if (!graphic()) {
    // The pointer needs a graphic to hit, so a bare node gets an invisible one. An existing
    // graphic keeps its look.
    ImageOf(go_)->set_color(engine::Color::Clear());
  }
  MyButton* b = go_->GetOrAddComponent<MyButton>();
  b->AnimType = animType;
  return *this;
}

// Like ClickSound and OnClick, this adds the MyButton if it is missing, so their order does not
// matter; only Button also provides a graphic to tap.
UINode& UINode::LongPress(bool on) {
  go_->GetOrAddComponent<MyButton>()->IsLongPrassButton = on;
  return *this;
}

UINode& UINode::ClickSound(std::string clip) {
  go_->GetOrAddComponent<MyButton>()->ClipName = std::move(clip);
  return *this;
}

UINode& UINode::OnClick(std::function<void()> action) {
  // Listeners add up: two OnClick calls make one tap run both actions.
  go_->GetOrAddComponent<MyButton>()->onClick().AddListener(std::move(action));
  return *this;
}

UINode& UINode::Group(float alpha) {
  go_->GetOrAddComponent<engine::ui::CanvasGroup>()->set_alpha(alpha);
  return *this;
}

UINode& UINode::HLayout(float spacing, engine::ui::TextAnchor align) {
  auto* h = go_->GetOrAddComponent<engine::ui::HorizontalLayoutGroup>();
  h->set_spacing(spacing);
  h->set_childAlignment(align);
  return *this;
}

UINode& UINode::VLayout(float spacing, engine::ui::TextAnchor align) {
  auto* v = go_->GetOrAddComponent<engine::ui::VerticalLayoutGroup>();
  v->set_spacing(spacing);
  v->set_childAlignment(align);
  return *this;
}

UINode& UINode::Grid(engine::Vec2 cell, engine::Vec2 spacing) {
  auto* g = go_->GetOrAddComponent<engine::ui::GridLayoutGroup>();
  g->set_cellSize(cell);
  g->set_spacing(spacing);
  return *this;
}

// Child runs its callback at once, so the nested lambdas can capture scroll and layOut by
// reference. Each call makes a new Viewport, so call it once for a node.
UINode& UINode::VerticalScroll(const std::function<void(UINode& content)>& layOut) {
  auto* scroll = go_->GetOrAddComponent<engine::ui::ScrollRect>();
  scroll->set_horizontal(false);
  scroll->set_movementType(engine::ui::ScrollRect::MovementType::Clamped);
  Child("Viewport", [&](UINode& vp) {
    // The image is there to be hit by drags; its alpha of 0.01 leaves it all but invisible.
    vp.Stretch().Image().Color({1, 1, 1, 0.01f});
    vp.Add<engine::ui::RectMask2D>();
    scroll->set_viewport(vp.rect());
    vp.Child("Content", [&](UINode& c) {
      // With the pivot on the top edge, the content grows downwards as rows are added.
      c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
      // layOut should add a layout group, as the fitter below takes its height from the preferred
      // size: three rows of 100 with a spacing of 20 give 340.
      layOut(c);
      c.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
        f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
      });
      scroll->set_content(c.rect());
    });
  });
  return *this;
}

UINode& UINode::KeepChildSizes() {
  // Goes after HLayout or VLayout; with neither on the node nothing happens, and a Grid is not
  // affected.
  if (auto* l = go_->GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>()) {
    l->set_childControlWidth(false);
    l->set_childControlHeight(false);
    l->set_childForceExpandWidth(false);
    l->set_childForceExpandHeight(false);
  }
  return *this;
}

void ButtonCaption(UINode& button, std::string_view key, float size, engine::Color color) {
  button.Child("Label", [&](UINode& l) {
    // On a button of 200 by 80 the caption's box is 184 by 72, and a size of 40 may shrink to 20.
    l.Stretch(8, 4, 8, 4).LocText(key, size).BestFit(size / 2, size).Bold().TextColor(color).NoRaycast();
  });
}

}  // namespace Ostrel
