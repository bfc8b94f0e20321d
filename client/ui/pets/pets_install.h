#pragma once
// The pets screens' templates and window keys: "UI/NewPetPopUp", "UI/NewPetAbilitiesPopUp",
// "UI/PetsAbilitiesPopUp" and the enclosure's windows ("UI/PetsMainUI"), with the models a pet
// shows in a window; the HUD carries the queue of new-abilities pop-ups.

namespace cairn::engine {
class GameObject;
class World;
}  // namespace cairn::engine

namespace cairn::ui {

void InstallPetsScreens(engine::World& world);
// The enclosure's windows alone (InstallPetsScreens installs them too).
void InstallPetsWindows(engine::World& world);
// The queue that shows a pop-up per pet with new abilities while the HUD is active.
void AddNewAbilitiesQueue(engine::GameObject& hudRoot);

}  // namespace cairn::ui
