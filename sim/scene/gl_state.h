// The GL state and projection the scene is drawn with.
#pragma once

namespace lanivox {

// Texturing, smooth shading, the clear values, the depth test, perspective hint, normalised
// normals, lights 1 and 0 (light 1 with a white diffuse colour) and back-face culling.
void setupSceneGlState();

// Viewport and a 45-degree perspective (near 1, far 1200) for a client area of that size; a
// height of 0 counts as 1.
void fitViewport(int width, int height);

}  // namespace lanivox
