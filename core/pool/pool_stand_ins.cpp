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

// The preloaded widgets whose screens (battle, run events, star challenge,
// pet lottery, chest draw) bring the real templates. Until a screen
// registers its own, the pool makes these plain cells so that the launch
// preload and the pools behave the same with or without that screen.
constexpr StandIn kStandIns[] = {
    {QAssetBundle::Uidamageitem_tpl::UIDAMAGEITEM, 200, 80},
    {QAssetBundle::Uiskeletonvfx_tpl::UISKELETONVFX, 200, 200},
    {QAssetBundle::Uileveleventinfo_tpl::UILEVELEVENTINFO, 160, 160},
    {QAssetBundle::Uistarchallengerewarditem_tpl::UISTARCHALLENGEREWARDITEM, 180, 180},
    {QAssetBundle::Uipetlotteryitem_tpl::UIPETLOTTERYITEM, 180, 180},
    {QAssetBundle::Uichestsdrawrewarditem_tpl::UICHESTSDRAWREWARDITEM, 180, 180},
};

}  // namespace

void RegisterPoolStandInTemplates() {
  for (const StandIn& s : kStandIns) {
    if (engine::Templates::Has(s.name)) continue;
    engine::Templates::Register(std::string(s.name), [s](engine::GameObject* parent) -> engine::GameObject* {
      auto n = Build(parent, std::string(s.name)).Size(s.width, s.height);
      n.Add<PoolObj>();
      return n.go();
    });
  }
}

}  // namespace Ostrel
