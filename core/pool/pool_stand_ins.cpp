#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/assets/asset_names.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "engine/assets/templates.h"

namespace Ostrel {

namespace {

// Size of each stand-in on the 1080 x 1920 canvas.
struct StandIn {
  std::string_view name;
  float width, height;
};

// The preloaded widgets whose layers (battle, run events, star challenge,
// pet lottery, chest draw) bring the real templates. Until a layer
// registers its own (the battle's effect widget comes at boot, see
// RegisterPooledTemplate), the pool makes these plain cells so that the
// launch preload and the pools behave the same with or without that layer:
// a program of the lower layers alone still preloads.
constexpr StandIn kStandIns[] = {
    {QAssetBundle::Uidamageitem_tpl::UIDAMAGEITEM, 200, 80},
    {QAssetBundle::Uiskeletonvfx_tpl::UISKELETONVFX, 200, 200},
    {QAssetBundle::Uileveleventinfo_tpl::UILEVELEVENTINFO, 160, 160},
    {QAssetBundle::Uistarchallengerewarditem_tpl::UISTARCHALLENGEREWARDITEM, 180, 180},
    {QAssetBundle::Uipetlotteryitem_tpl::UIPETLOTTERYITEM, 180, 180},
    {QAssetBundle::Uichestsdrawrewarditem_tpl::UICHESTSDRAWREWARDITEM, 180, 180},
};

// The names whose template is the stand-in now.
std::set<std::string, std::less<>>& StandInNames() {
  static std::set<std::string, std::less<>> names;
  return names;
}

}  // namespace

void RegisterPoolStandInTemplates() {
  for (const StandIn& s : kStandIns) {
    if (engine::Templates::Has(s.name)) continue;
    engine::Templates::Register(std::string(s.name), [s](engine::GameObject* parent) -> engine::GameObject* {
      auto n = Build(parent, std::string(s.name)).Size(s.width, s.height);
      n.Add<PoolObj>();
      return n.go();
    });
    StandInNames().emplace(s.name);
  }
}

bool IsPoolStandIn(std::string_view assetName) {
  const auto& names = StandInNames();
  return names.find(assetName) != names.end() && engine::Templates::Has(assetName);
}

void ForgetPoolStandIn(std::string_view assetName) {
  auto& names = StandInNames();
  if (auto it = names.find(assetName); it != names.end()) names.erase(it);
}

}  // namespace Ostrel
