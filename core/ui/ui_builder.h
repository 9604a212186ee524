#pragma once
// A short, fluent way for template builders to make a widget tree and bind
// a panel's or widget's fields to its parts:
//
//   GameObject* UIShop::BuildTemplate(GameObject* parent) {
//     auto root = Build(parent, "UIShop").Stretch();
//     auto* shop = root.Add<UIShop>();
//     root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.8f}); })
//         .Child("Body", [&](UINode& n) {
//           n.Size(900, 1200).Image("shop_bg", true)
//               .Child("Title", [&](UINode& t) { t.At(0, 520).Size(800, 100).Text("商店", 56).Bind(shop->title); })
//               .Child("Close", [&](UINode& b) { b.At(400, 560).Size(120, 120).Button("btn_close").Bind(shop->btnClose); });
//         });
//     return root.go();
//   }
//
// Every call returns the node, so calls chain; Child runs its callback on
// the new child and returns the parent. Geometry is in canvas units of the
// 1080 x 1920 reference canvas; At is the anchored position (y up).
//
// A field of the panel bound with Bind is remembered by the panel, which
// nulls it in ClearUIComponents: panels write no clearing of their own. The
// panel must be added with Add (which tells it its size) before its fields
// are bound under it.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/ui/ui_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace Ostrel {

class UINode {
 public:
  explicit UINode(engine::GameObject* go) : go_(go) {}

  engine::GameObject* go() const { return go_; }
  engine::RectTransform* rect() const { return go_->transform(); }
  operator engine::GameObject*() const { return go_; }  // NOLINT: a node stands for its object

  // ---- Naming and state
  UINode& Name(std::string name);
  UINode& Active(bool active);

  // ---- Geometry
  // Fills the parent, with insets (left, bottom, right, top).
  UINode& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  UINode& Size(float width, float height);
  // Anchored position: offset of the pivot from the anchor, y up.
  UINode& At(float x, float y);
  // Anchor point in the parent (0..1 each), for both corners.
  UINode& Anchor(float x, float y);
  UINode& Anchors(engine::Vec2 min, engine::Vec2 max);
  UINode& Pivot(float x, float y);
  UINode& Scale(float s);

  // ---- Widgets (each adds its component when the node has none yet)
  // An image; no sprite name: a plain colour quad. nativeSize sizes the node to the sprite.
  UINode& Image(std::string_view sprite = {}, bool nativeSize = false);
  UINode& Sliced();
  UINode& Filled(engine::ui::Image::FillMethod method, float amount = 1);
  // Colour of the node's graphic (image or text).
  UINode& Color(engine::Color c);
  UINode& Alpha(float a);
  // The graphic lets the pointer through.
  UINode& NoRaycast();
  // A MyText; alignment defaults to the middle centre.
  UINode& Text(std::string_view text, float fontSize = 40,
               engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
  // A LocalizationText showing key in the current language, re-texted when
  // the language changes. For every template text that comes from a key.
  UINode& LocText(std::string_view key, float fontSize = 40,
                  engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
  UINode& TextColor(engine::Color c) { return Color(c); }
  UINode& BestFit(float minSize, float maxSize);
  UINode& Bold(bool bold = true);
  // A MyButton; with a sprite name the node also gets that image, without
  // one (and no graphic yet) a clear image to catch the pointer.
  UINode& Button(std::string_view sprite = {}, int animType = 1);
  UINode& LongPress(bool on = true);
  UINode& ClickSound(std::string clip);
  UINode& OnClick(std::function<void()> action);
  UINode& Group(float alpha = 1);
  UINode& HLayout(float spacing = 0, engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
  UINode& VLayout(float spacing = 0, engine::ui::TextAnchor align = engine::ui::TextAnchor::UpperCenter);
  UINode& Grid(engine::Vec2 cell, engine::Vec2 spacing = {});
  // Children of a layout keep the sizes they have (no stretching to fill).
  UINode& KeepChildSizes();
  // A list that scrolls up and down inside this node: a clamped scroll rect
  // (bind it from this node), a masked viewport that takes drags between the
  // rows, and under it "Content", pinned to the top and as tall as its rows;
  // layOut gives the content its layout and binds it.
  UINode& VerticalScroll(const std::function<void(UINode& content)>& layOut);

  // ---- Any component
  template <class T, class... A>
  T* Add(A&&... args) {
    T* added = go_->AddComponent<T>(std::forward<A>(args)...);
    if constexpr (std::is_base_of_v<UIPanel, T>) added->SetFootprint(sizeof(T));
    return added;
  }
  // Adds T (or takes the one there) and configures it.
  template <class T, class F>
  UINode& With(F&& configure) {
    configure(*go_->GetOrAddComponent<T>());
    return *this;
  }
  template <class T>
  T* Get() const {
    return go_->GetComponent<T>();
  }

  // ---- Binding fields: the node's object, its rectangle, or its component of that type
  template <class T>
  UINode& Bind(T*& field) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      field = go_;
    } else if constexpr (std::is_same_v<T, engine::RectTransform>) {
      field = go_->transform();
    } else {
      field = go_->GetComponent<T>();
      if (!field) MissingBind(typeid(T).name());
    }
    Remember(&field, [](void* f) { *static_cast<T**>(f) = nullptr; });
    return *this;
  }
  template <class T>
  UINode& Bind(engine::Weak<T>& field) {
    T* raw = nullptr;
    Bind(raw);
    field = raw;
    Remember(&field, [](void* f) { static_cast<engine::Weak<T>*>(f)->Reset(); });
    return *this;
  }

  // ---- Children
  // Makes a child, runs build on it, and returns this node.
  template <class F>
  UINode& Child(std::string name, F&& build) {
    UINode child(engine::GameObject::Create(std::move(name), go_));
    build(child);
    return *this;
  }
  // Makes a child and returns it.
  UINode Child(std::string name) { return UINode(engine::GameObject::Create(std::move(name), go_)); }
  // Runs f on this node (for steps that are not calls of the node).
  template <class F>
  UINode& Do(F&& f) {
    f(*this);
    return *this;
  }

 private:
  engine::ui::Graphic* graphic() const { return go_->GetComponent<engine::ui::Graphic>(); }
  void MissingBind(const char* type) const;
  // Gives a bound field to the panel over this node when the field is that panel's.
  void Remember(void* field, void (*clear)(void*)) const;
  engine::GameObject* go_;
};

// A new node under the parent (null: the scene root).
inline UINode Build(engine::GameObject* parent, std::string name = "Node") {
  return UINode(engine::GameObject::Create(std::move(name), parent));
}
inline UINode Build(engine::RectTransform* parent, std::string name = "Node") {
  return Build(parent ? parent->gameObject() : nullptr, std::move(name));
}
// A node for an object that already exists.
inline UINode Node(engine::GameObject* go) { return UINode(go); }

// A button's caption, a child "Label": the key's text in bold, filling the
// button but for a small margin, fitted down to half its size, letting the
// pointer through to the button.
void ButtonCaption(UINode& button, std::string_view key, float size, engine::Color color = engine::Color::White());

}  // namespace Ostrel
