// One physics step of the whole world, and its stages.
#pragma once

#include "sim/physics/sphere_boxes.h"
#include "sim/physics/world.h"

namespace lanivox {

// Ball motion, the two pin passes, the collision spheres, then the contacts.
void stepPhysics(World& world);

// Slides the pins, bounces them off the side walls, takes them over the pit edge and drops them.
void movePins(World& world);
// Tips the pins over by their tilt speeds.
void tiltPins(World& world);
// The contacts read the pins' spheres and their boxes as placeCollisionSpheres last placed them.
// The ball against every pin in play: the deepest of a pin's four contacts gets the response.
void collideBallWithPins(World& world, double ballSpeedTerm);
// Every ordered pair of pins in play.
void collidePinPairs(World& world);

}  // namespace lanivox
