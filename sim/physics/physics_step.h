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
// The ball against every pin in play: the deepest of a pin's four contacts gets the response.
// `boxes` bound the pins' spheres as placed for this dispatch.
void collideBallWithPins(World& world, double ballSpeedTerm, const SphereBoxes& boxes);
// Every ordered pair of pins in play.
void collidePinPairs(World& world, const SphereBoxes& boxes);

}  // namespace lanivox
