#pragma once
namespace Ostrel {

// In developer mode: sets the panel opening hook that puts a testing button
// on the feature screens with a test menu. Without it the hook stays unset.
void InstallTestingButtons();

}  // namespace Ostrel
