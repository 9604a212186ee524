#pragma once
// Objects of the game's root scene that a layer above core puts there (the
// developer tools' GM button and play-time count): each maker runs at every
// boot, once every manager exists. Makers stay registered across a reset,
// like the managers' creators.
namespace Ostrel {

using RootSceneMaker = void (*)();
// Adds a maker; one added again is not added twice.
void AddRootSceneMaker(RootSceneMaker maker);
// Runs the makers in the order they were added (the entry's creation hook).
void MakeRootScene();

}  // namespace Ostrel
