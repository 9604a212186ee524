#pragma once
// The ostrel program: command line, wiring of the engine to the game, the frame loop.
namespace ostrel {
int RunProgram(int argc, char** argv);
}
