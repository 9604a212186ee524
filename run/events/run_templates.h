#pragma once

namespace Ostrel {

// Gives the run screen's pooled objects their templates: the encounter
// actors (each named as its class, with its figure and its keys), the day
// icons, the message cards and the rows of the chapter screens. Names that
// have a template keep it.
void RegisterRunTemplates();

}  // namespace Ostrel
