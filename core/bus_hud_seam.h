#pragma once
// What the bus asks of the driving HUD when its door moves: the door button's picture and the
// passenger counters. Kept in one place so the bus does not depend on how the HUD is built.

namespace bus_hud {

// The door has just opened: the button now offers to close it.
void ShowDoorClosePicture();
// The door has just closed: the button offers to open it again.
void ShowDoorOpenPicture();
// Refreshes the HUD's passenger counters.
void ShowPassengerCount();

}  // namespace bus_hud
