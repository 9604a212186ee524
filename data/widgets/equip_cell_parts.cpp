/*
 * Builds the shared pieces of the equipment cells and changes them later. Plate, Badges and
 * LevelAndLock each add child nodes under the given body and hand the new widgets back through
 * their pointer references, which Bind fills. The caller keeps those pointers and passes them to
 * SetSprite and Show, both of which ignore a null widget.
 */
#include "data/widgets/equip_cell_parts.h"

#include <string>

#include "core/ui/palette.h"
#include "core/widgets/my_text.h"
#include "engine/assets/sprite_library.h"

namespace Ostrel::equipcell {

// A null sprite leaves the current picture in place, so an index that Entry rejects changes
// nothing.
void SetSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite) {
  if (image && sprite) image->set_sprite(sprite);
}

void Show(engine::ui::Image* image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

void Show(MyText* text, bool shown) {
  if (text) text->gameObject()->SetActive(shown);
}

void LoadColourSprites(Sprites6& frames, Sprites6& counts, Sprites6& types, Sprites4& parts) {
  using engine::SpriteLibrary;
  for (std::size_t i = 0; i < 6; ++i) {
    // Frame names count from 1 and badge names from 0: colour 0 loads Img_goty_gezi1 with
    // Img_goty_bwdi0, colour 5 loads Img_goty_gezi6 with Img_goty_bwdi5.
    frames[i] = SpriteLibrary::Get("Img_goty_gezi" + std::to_string(i + 1));
    counts[i] = SpriteLibrary::Get("Img_goty_bwdi" + std::to_string(i));
    // Both badges share one background per colour.
    types[i] = counts[i];
  }
  for (std::size_t p = 0; p < 4; ++p) parts[p] = SpriteLibrary::Get("Img_goty_bw" + std::to_string(p + 1));
}

void Plate(UINode& body, const PlateNames& names, engine::ui::Image*& plate, engine::ui::Image*& icon,
           engine::ui::Image*& frame) {
  body.Child(names.plate, [&](UINode& bg) {
    bg.Stretch()
        .Image("Img_goty_gezi1")
        .NoRaycast()
        .Bind(plate)
        .Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(Palette::kCellPlate).NoRaycast(); })
        .Child("EquipIcon", [&](UINode& n) { n.Stretch(22, 22, 22, 22).Image().NoRaycast().Bind(icon); })
        .Child(names.frame, [&](UINode& n) {
          n.Stretch().Image().Color({1, 0.9f, 0.4f, 0.5f}).NoRaycast().Bind(frame);
          // Built hidden; the owner of the cell turns the selected frame on.
          n.Active(false);
        });
  });
}

void Badges(UINode& body, const BadgeNames& names, engine::ui::Image*& typeContainer, engine::ui::Image*& typeIcon,
            engine::ui::Image*& countContainer, MyText*& count, engine::ui::Image*& ssr) {
  body.Child(names.ssr, [&](UINode& n) {
    // Anchor and pivot name the same corner, so At is the inset from it: 6 to the right and 6
    // down, with y growing upwards.
    n.Anchor(0, 1)
        .Pivot(0, 1)
        .At(6, -6)
        .Size(64, 34)
        .Image()
        .Color({0.85f, 0.2f, 0.25f, 1})
        .NoRaycast()
        .Bind(ssr)
        .Child("Label", [](UINode& l) {
          l.Stretch().Text("SSR", 24).Bold().TextColor({1, 0.92f, 0.5f, 1});
        });
    n.Active(false);
  });
  body.Child("EquipTypeContainer", [&](UINode& n) {
    n.Anchor(1, 1)
        .Pivot(1, 1)
        .At(-6, -6)
        .Size(48, 48)
        .Image()
        .NoRaycast()
        .Bind(typeContainer)
        .Child(names.typeIcon, [&](UINode& i) { i.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(typeIcon); });
  });
  body.Child(names.countContainer, [&](UINode& n) {
    n.Anchor(1, 0.5f)
        .Pivot(1, 0.5f)
        .At(-6, 6)
        .Size(60, 40)
        .Image()
        .NoRaycast()
        .Bind(countContainer)
        .Child(names.count, [&](UINode& t) {
          t.Stretch().Text("", 26).BestFit(16, 26).Bold().TextColor(engine::Color::White()).Bind(count);
        });
    // Hidden at first, along with the count text, which is its child.
    n.Active(false);
  });
}

void LevelAndLock(UINode& body, const char* levelName, MyText*& level, engine::ui::Image*& lock) {
  body.Child(levelName, [&](UINode& n) {
    n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 8);
    // The anchors span the body's width, so the -20 is relative to it: in a body 180 wide the line
    // is 160 wide, and 40 high.
    n.rect()->set_sizeDelta({-20, 40});
    n.Text("", 30, engine::ui::TextAnchor::LowerLeft)
        .BestFit(16, 30)
        .Bold()
        .TextColor(engine::Color::White())
        .Bind(level);
  });
  body.Child("LockIcon", [&](UINode& n) {
    n.Anchor(1, 0).Pivot(1, 0).At(-8, 8).Size(36, 36).Image().Color({0.75f, 0.78f, 0.85f, 1}).NoRaycast().Bind(lock);
    n.Active(false);
  });
}

}  // namespace Ostrel::equipcell
