#include "core/bus_hud_seam.h"

// The HUD controller is not part of the build yet; until it is, the bus has no HUD to update.
namespace bus_hud {

void ShowDoorClosePicture() {}
void ShowDoorOpenPicture() {}
void ShowPassengerCount() {}

}  // namespace bus_hud
