/*
 * Rebuilds layouts from the children up, so that each parent rebuilt here measures children that
 * were rebuilt before it. ReBuildLayout either walks the whole subtree or stops at the root's
 * direct children.
 */
#include "core/widgets/ui_re_build_layout.h"

#include "engine/scene/rect_transform.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

void RebuildDepthFirst(engine::RectTransform* node) {
  for (int i = 0; i < node->childCount(); ++i) RebuildDepthFirst(node->GetChild(i));
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(node);
}

}  // namespace

void UIReBuildLayout::ReBuildLayout() {
  // The fallback is stored, so later calls use the same rectangle.
  if (!father) father = transform();
  engine::RectTransform* root = father.Get();
  if (!root) return;
  if (byDfs) {
    RebuildDepthFirst(root);
    return;
  }
  for (int i = 0; i < root->childCount(); ++i)
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(root->GetChild(i));
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

void UIReBuildLayout::Start() {
  if (runAtStart) ReBuildLayout();
}

}  // namespace Ostrel
