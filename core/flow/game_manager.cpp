/*
 * Opts out of event registration on construction, publishes the event count and logs each launch.
 */
#include "core/flow/game_manager.h"

#include "engine/core/log.h"

namespace Ostrel {

GameManager::GameManager() { NeedRegisterEvent = false; }

void GameManager::OnSingletonInit() { EventLength = kEventIDCount; }

void GameManager::Launcher() {
  ++launchCount_;
  engine::log::Info("游戏开始");
}

}  // namespace Ostrel
