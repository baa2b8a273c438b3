/*
 * Picks the way back along a walking path at random.
 */
#include "passengers/passenger_waypoint.h"

Waypoint* PassengerWaypoint::Prev() const {
    return DrawFrom(previousTarget);
}
