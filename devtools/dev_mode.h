#pragma once
// Developer mode: on only when the game was started with --dev (or a test
// asks for it). Every developer tool checks it where it acts, not only where
// it shows: without it there is no GM button, panel, console, frame-rate
// readout or log console, whatever Configs/TestConfig.json says.
namespace Ostrel::DevMode {

bool On();
void Set(bool on);

}  // namespace Ostrel::DevMode
