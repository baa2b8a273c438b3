#pragma once
// A long drive through a city with full traffic, watched: the driving scene with the city as its
// start city, the traffic limit at its highest, and the route autopilot driving the player's bus
// from goal to goal (terminals and stops in turn). Every traffic vehicle is watched for collisions
// (with the bus, with other traffic), for standing still, and for leaving the road (the light cars
// for collisions); the traffic's
// speed is sampled twice a second. Used by the console's `traffic-soak` and by the game-level test.
//
// Diagnostics on stderr: BISKOTA_SOAK_DEBUG=1 prints each counted collision (who, where, relative
// heading, speed, braking, lane) and each vehicle off the road; BISKOTA_SOAK_OFF=road,term,entry,bus
// switches off the road spawners, the terminals' crowd spawners, the crowd areas or the AI buses.

#include <iosfwd>
#include <string>

#include "content/map/map_library.h"
#include "platform/engine.h"

namespace content::traffic {

struct SoakReport {
    float seconds = 0;        // simulated
    float busKm = 0;          // distance the bus drove
    int goalsReached = 0;     // autopilot goals the bus arrived at
    int aiBusCollisions = 0;  // traffic vehicles that struck the player's bus (one per pair per 10 s)
    int aiAiCollisions = 0;   // pairs of traffic vehicles that struck each other (the same)
    int stuckOver20s = 0;     // vehicles that stood still for more than 20 s
    int stallRecycled = 0;    // vehicles recycled by their stall watch
    int offRoad = 0;          // vehicles whose middle left the carriageway for more than 1 s
    float meanSpeed = 0;      // km/h over every sample of every active vehicle
    int handedOut = 0;        // vehicles placed on the road during the drive
    int lightCars = 0;        // raycasting light cars (SimpleAI) seen on the road
    int lightCarsPlaced = 0;  // ... and how many times the spawners placed one
    int maxActive = 0;        // the most traffic vehicles active at once
    int minSpawnedAI = 0, maxSpawnedAI = 0, maxAI = 0;
    bool everyActiveOnRoad = true;  // at every sample, every active vehicle stood on a carriageway
    float firstTrafficAhead = -1;   // s until a vehicle was first seen within 150 m ahead of the bus
    float firstTrafficBehind = -1;  // ... and behind it
    // The city's AI buses (the ones switched on near the player's bus while they are).
    int cityBuses = 0;          // AI buses in the city
    float cityBusKm = 0;        // driven by them
    int cityBusCalls = 0;       // calls at stops and terminals
    int cityBusRedStops = 0;    // stops before a red light
    int cityBusCollisions = 0;  // with traffic or the player's bus (one per pair per 10 s)
    int cityBusStuck = 0;       // stood still over 20 s, not at a stop, a red light or a queue for one
};

struct SoakOptions {
    float seconds = 60;
    float frameDt = 1.0f / 60.0f;
    int quality = 2;                   // the traffic limit of this quality level (20 at 2)
    std::ostream* progress = nullptr;  // a line every `progressEvery` s of simulated time
    float progressEvery = 60;
};

// Loads "Essential" with `city` as the start city (replacing whatever is open), waits for the city,
// then drives and watches. False with `error` when the city does not come up or the bus has no goal.
bool RunTrafficSoak(engine::World& world, const map::CityMap& city, const SoakOptions& options,
                    SoakReport& report, std::string& error);

std::string FormatSoakReport(const std::string& city, const SoakReport& r);

}  // namespace content::traffic
