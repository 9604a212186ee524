#pragma once

namespace Ostrel {

// Gives the run screen's pooled objects their templates: the encounter
// actors (each named as its class, with its figure and its keys), the day
// icons and the message cards. Names that have a template keep it.
void RegisterRunTemplates();

}  // namespace Ostrel
