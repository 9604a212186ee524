#pragma once
// The screens the task, carnival and gacha jump-to buttons close and open,
// handed to the data layer (TaskManager::SetPlaceHooks).
namespace Ostrel {

void InstallLivePlaces();

}  // namespace Ostrel
