// The frame's transforms, in drawing order; the lane goes last, under its shadows.
#include "sim/scene/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "sim/model/gl_rotation.h"

namespace lanivox {
namespace {

// A pin's attitude turns it about its base, 7.5 below the model's origin.
constexpr float kPinBaseDepth = 7.5f;
constexpr float kBallShadowDepth = 4.0f;
constexpr float kGutterShadowX = 25.5f;

bool inPlay(const PinState& pin) { return pin.inPlay == 1; }

void turnAboutBase(const Quaternion& orientation) {
  glTranslatef(0.0f, -kPinBaseDepth, 0.0f);
  applyGlRotation(orientation);
  glTranslatef(0.0f, kPinBaseDepth, 0.0f);
}

void drawPins(const SceneModels& models, const WorldSnapshot& world) {
  for (const PinState& pin : world.pins) {
    if (!inPlay(pin)) continue;
    glPushMatrix();
    glTranslatef(0.0f, pin.lift + pin.drop + pin.y, 0.0f);
    glTranslatef(pin.x, 0.0f, pin.z);
    turnAboutBase(pin.orientation);
    glRotatef(static_cast<float>(pin.spin), 0.0f, 1.0f, 0.0f);
    models.pinModel->render();
    glPopMatrix();
  }
}

void drawCollisionSpheres(const SceneModels& models, const WorldSnapshot& world) {
  for (const PinState& pin : world.pins) {
    if (!inPlay(pin)) continue;
    glPushMatrix();
    glTranslatef(pin.x, pin.drop, pin.z);
    for (int s = 0; s < kSpheresPerPin; ++s) {
      const Quaternion& centre = pin.spheres[static_cast<std::size_t>(s)];
      glPushMatrix();
      glTranslatef(static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z));
      // Spheres 1 and 2 are the pin's body, 3 and 4 its neck and head.
      (s < 2 ? models.collisionSphereModel : models.collisionSphereSmallModel)->render();
      glPopMatrix();
    }
    glPopMatrix();
  }
}

void drawPinShadows(const SceneModels& models, const WorldSnapshot& world) {
  for (const PinState& pin : world.pins) {
    if (!inPlay(pin)) continue;
    glPushMatrix();
    glTranslatef(pin.x, pin.drop, pin.z);
    glScalef(1.0f, 0.0f, 1.0f);  // flattened onto the plane the pin stands on
    turnAboutBase(pin.orientation);
    models.pinShadowModel->render();
    glPopMatrix();
  }
}

void drawBall(const SceneModels& models, const BallState& ball,
              const std::array<Quaternion, kGutterRollSteps>& gutterRollPath, float cameraPitch) {
  const float bx = ball.x;
  const float by = ball.y;
  const float bz = ball.z;
  if (ball.gutter == 0) {
    glPushMatrix();
    glTranslatef(bx, by, bz);
    glPushMatrix();
    applyGlRotation(ball.orientation);
    models.ballModel->render();
    glPopMatrix();
    glPushMatrix();
    // Undoes the camera's pitch so the shine keeps its 45 degrees whatever the view.
    glRotatef(45.0f - cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(bx * 0.5f, 0.0f, 0.0f, 1.0f);
    models.ballShineModel->renderAdditive();
    glPopMatrix();
    glTranslatef(0.0f, -kBallShadowDepth, 0.0f);
    models.ballShadowModel->render();
    glPopMatrix();
    return;
  }

  glPushMatrix();
  int step = static_cast<int>(ball.gutterRoll);  // toward zero
  if (step < 0) step = 0;
  if (step >= kGutterRollSteps) step = kGutterRollSteps - 1;
  const Quaternion& offset = gutterRollPath[static_cast<std::size_t>(step)];
  // One roll path serves both gutters: gutter 1 takes its x mirrored.
  const double outward = ball.gutter == 1 ? -offset.x : offset.x;
  glTranslatef(static_cast<float>(bx + outward), static_cast<float>(by + offset.y - kBallShadowDepth), bz);
  glPushMatrix();
  applyGlRotation(ball.orientation);
  models.ballModel->render();
  glPopMatrix();
  glRotatef(bx, 0.0f, 0.0f, 1.0f);
  models.ballShineModel->renderAdditive();
  glPopMatrix();

  glPushMatrix();
  glTranslatef(ball.gutter == 1 ? kGutterShadowX : -kGutterShadowX, by - kBallShadowDepth, bz);
  models.gutterShadowModel->render();
  glPopMatrix();
}

}  // namespace

WorldSnapshot snapshotOf(const World& world) { return WorldSnapshot{world.ball, world.pins}; }

bool renderScene(const SceneModels& models, const WorldSnapshot& world,
                 const std::array<Quaternion, kGutterRollSteps>& gutterRollPath, const SceneView& view) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();

  // Straight behind the ball's lateral position, 75 down the lane at height 1; then the whole
  // world tilts about x through the origin.
  const double eyeX = world.ball.x;
  gluLookAt(eyeX, 1.0, 75.0, eyeX, 0.0, 0.0, 0.0, 1.0, 0.0);
  glRotatef(view.cameraPitch, 1.0f, 0.0f, 0.0f);

  drawPins(models, world);
  if (view.showCollisionSpheres == 1) drawCollisionSpheres(models, world);
  drawPinShadows(models, world);
  if (world.ball.active == 1) drawBall(models, world.ball, gutterRollPath, view.cameraPitch);

  // Just under y = 0, so the shadows lying at y = 0 stay on top.
  glTranslatef(0.0f, -0.1f, 0.0f);
  models.laneModel->render();
  return true;
}

}  // namespace lanivox
