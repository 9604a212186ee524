#pragma once
// An editor marker: a configured field shown read-only in the editor. It has
// no effect while the game runs.
namespace Ostrel {

struct ReadOnlyAttribute {};

}  // namespace Ostrel
