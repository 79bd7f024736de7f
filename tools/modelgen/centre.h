// The lane model: our lane's deck, gutters and pit, and the bowling centre around it
// (neighbouring lanes, kickbacks, the masking unit with its lights, floor, walls and ceiling).
//
// One unit is about an inch. The deck's surface is y = 0, the pit floor y = -14; x runs across
// the lanes, z along them toward the bowler (the deck ends at the pit at z = -21).
#pragma once

#include "sim/model/format/model.h"
#include "tools/modelgen/model_builder.h"

namespace lanivox::modelgen {

// Gutter cross-section: an elliptic channel from the deck edge (21) to the capping (30),
// 4.8 deep at its centre line (25.5).
inline constexpr float kGutterCentre = 25.5f;
inline constexpr float kGutterHalfWidth = 4.5f;
inline constexpr float kGutterDepth = 4.8f;

// The channel's depth (negative) at dx from its centre line, and its inward normal there.
float gutterSurface(float dx);
Vec3 gutterNormal(float dx, float y);

// The normal the generator writes for a surface whose true normal is `n`. Both lights shine
// from the eye, so a level surface seen level would get none of them and a wall along the view
// never would: every normal is leaned toward the bowler's end and a little up, which keeps a
// surface's light within a narrow band at every view pitch (0 to 90 degrees). The shadows
// lying on a surface take the same lean, so they meet it in the same lit colour.
Vec3 towardViewer(const Vec3& n);

// Materials shared by a surface and the shadow lying on it.
Material deckMaterial();
Material gutterMaterial();

// The lane model with its surroundings.
PlainModel lane();

}  // namespace lanivox::modelgen
