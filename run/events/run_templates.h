#pragma once

namespace Ostrel {

// Gives the run screen's pooled objects their templates: the encounter
// actors (each named as its class, with its figure and its keys), the day
// icons, the message cards, the rows of the chapter screens, the big-luck
// draw's flying item and the lucky counter widget. Names that have a
// template keep it.
void RegisterRunTemplates();

}  // namespace Ostrel
