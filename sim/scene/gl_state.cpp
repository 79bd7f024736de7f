/*
 * Sets the fixed OpenGL state for the scene, and rebuilds viewport and projection for a window
 * size; both need a current context.
 */
#include "sim/scene/gl_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace lanivox {

void setupSceneGlState() {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a coplanar surface drawn later still shows.
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_NORMALIZE);
  // Light 1 gets a white diffuse colour; both lights otherwise keep GL's defaults.
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

void fitViewport(int width, int height) {
  // Keeps the aspect ratio below from dividing by zero.
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 1200.0);
  // Leaves the modelview matrix current, as renderScene expects.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace lanivox
