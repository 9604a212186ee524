#pragma once
// The battle speed button: shows the speed's level ("x1" to "x4"), steps to
// the next speed the player may use, and offers an advert for the top speed.
#include "engine/scene/component.h"

namespace Ostrel {

class MyButton;
class MyText;

class ChangeSpeedItem : public engine::Component {
 public:
  MyText* txtBattleSpeed = nullptr;
  MyButton* btnAds = nullptr;

  // isChallenge (the tower and dungeon screens) changes nothing.
  void Init(bool isChallenge);
  void OnChangeSpeedClick();
  void OnAdsClick();

 private:
  void ShowLevel();
};

}  // namespace Ostrel
