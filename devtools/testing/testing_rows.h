#pragma once
// Developer test menus are declared, not laid out: a menu returns an ordered
// list of row declarations (title, button, line, counter, input) and the
// testing bubble turns each into a pooled row under its body.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class InputField;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

enum class EuiTestingButtonEnum {
  UICarnivalTesting = 0,
  UIArtifactTesting = 1,
  UITreasureChestsTesting = 2,
  UIGachaTesting = 3
};

class IuiTestingButtonComponentType {
 public:
  virtual ~IuiTestingButtonComponentType() = default;
  // Takes the declaration's row from its pool under parent and fills it.
  virtual PoolObj* PushItemTo(engine::RectTransform* parent) = 0;
};

using TestingTypeList = std::vector<std::unique_ptr<IuiTestingButtonComponentType>>;

class IuiTestingButtonInstance {
 public:
  virtual ~IuiTestingButtonInstance() = default;
  virtual EuiTestingButtonEnum Id() const = 0;
  // A new list of the menu's rows, in display order.
  virtual TestingTypeList Parse() = 0;
};

// ---- Rows

class UitTitle : public PoolObj {
 public:
  static constexpr std::string_view Name = "UitTitle";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  MyText* Text = nullptr;
};

class UitButton : public PoolObj {
 public:
  static constexpr std::string_view Name = "UitButton";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  MyButton* Bg = nullptr;
  MyText* Text = nullptr;

  void SetData(std::string_view text, std::function<void()> action);
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void Clear();
  int click_ = 0;
};

class UItLine : public PoolObj {
 public:
  static constexpr std::string_view Name = "UItLine";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class UitCount : public PoolObj {
 public:
  static constexpr std::string_view Name = "UitCount";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  MyButton* SubButton = nullptr;
  MyText* Text = nullptr;
  MyButton* AddButton = nullptr;

  // The text shows get() at once and again after each click.
  void SetData(std::function<std::string()> get, std::function<void()> sub, std::function<void()> add);
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void Clear();
  void Show();
  std::function<std::string()> get_;
  int sub_ = 0, add_ = 0;
};

class UitInputField : public PoolObj {
 public:
  static constexpr std::string_view Name = "UitInputField";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::ui::InputField* InputField = nullptr;
  MyText* PlaceHolderText = nullptr;
  MyButton* EditorButton = nullptr;
  MyButton* Button = nullptr;

  // A click of Button hands the field's text to action, as typed.
  void SetData(std::string_view placeholder, std::function<void(const std::string&)> action);
  void OnCreate(const std::string& poolName) override;
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  int confirm_ = 0, focus_ = 0;
};

// ---- Declarations

class UitTitleType : public IuiTestingButtonComponentType {
 public:
  explicit UitTitleType(std::string titleName) : _titleName(std::move(titleName)) {}
  PoolObj* PushItemTo(engine::RectTransform* parent) override;
  std::string _titleName;
};

class UitButtonType : public IuiTestingButtonComponentType {
 public:
  UitButtonType(std::string text, std::function<void()> action)
      : _buttonText(std::move(text)), _action(std::move(action)) {}
  PoolObj* PushItemTo(engine::RectTransform* parent) override;
  std::string _buttonText;
  std::function<void()> _action;
};

class UitLineType : public IuiTestingButtonComponentType {
 public:
  PoolObj* PushItemTo(engine::RectTransform* parent) override;
};

class UitCountType : public IuiTestingButtonComponentType {
 public:
  UitCountType(std::function<std::string()> get, std::function<void()> sub, std::function<void()> add)
      : _getAction(std::move(get)), _subAction(std::move(sub)), _addAction(std::move(add)) {}
  PoolObj* PushItemTo(engine::RectTransform* parent) override;
  std::function<std::string()> _getAction;
  std::function<void()> _subAction;
  std::function<void()> _addAction;
};

class UitInputFieldType : public IuiTestingButtonComponentType {
 public:
  UitInputFieldType(std::string placeholder, std::function<void(const std::string&)> action)
      : _placeholderText(std::move(placeholder)), _action(std::move(action)) {}
  PoolObj* PushItemTo(engine::RectTransform* parent) override;
  std::string _placeholderText;
  std::function<void(const std::string&)> _action;
};

// Builders of declaration lists, so menus read as their row tables.
struct TestingRows {
  TestingTypeList list;
  TestingRows& Title(std::string text);
  TestingRows& Button(std::string text, std::function<void()> action);
  TestingRows& Line();
  TestingRows& Count(std::function<std::string()> get, std::function<void()> sub, std::function<void()> add);
  TestingRows& Input(std::string placeholder, std::function<void(const std::string&)> action);
};

}  // namespace Ostrel
