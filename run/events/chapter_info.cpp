/*
 * Writes the two labels of a milestone tile: when day equals maxDay it shows the cleared-chapter
 * text, otherwise the day text with its first "XX" replaced by the number; a null label is
 * skipped.
 */
#include "run/events/chapter_info.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/widgets/my_text.h"

namespace Ostrel {

void ChapterInfo::Init(int day, int maxDay, int level) {
  if (txtDay) {
    if (day == maxDay) {
      txtDay->set_text(UtilExtension::AsLocalization("通关章节"));
    } else {
      std::string text = UtilExtension::AsLocalization("XX天");
      if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(day));
      txtDay->set_text(text);
    }
  }
  if (txtLevel) txtLevel->set_text(UtilExtension::AsLocalization("章节") + std::to_string(level));
}

}  // namespace Ostrel
