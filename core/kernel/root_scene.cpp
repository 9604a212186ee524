/*
 * Keeps a duplicate-free list of non-null function pointers and calls them one after another.
 */
#include "core/kernel/root_scene.h"

#include <algorithm>
#include <vector>

namespace Ostrel {

namespace {
std::vector<RootSceneMaker>& Makers() {
  // Built at first use, so a maker may be added even during static initialisation.
  static std::vector<RootSceneMaker> makers;
  return makers;
}
}  // namespace

void AddRootSceneMaker(RootSceneMaker maker) {
  std::vector<RootSceneMaker>& makers = Makers();
  if (maker && std::find(makers.begin(), makers.end(), maker) == makers.end()) makers.push_back(maker);
}

void MakeRootScene() {
  for (RootSceneMaker maker : Makers()) maker();
}

}  // namespace Ostrel
