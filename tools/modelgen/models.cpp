// The shapes and materials of the nine models.
#include "tools/modelgen/models.h"

#include <cmath>
#include <numbers>

#include "tools/modelgen/centre.h"
#include "tools/modelgen/shapes.h"

namespace lanivox::modelgen {
namespace {

// Base-to-top profile of a ten-pin (height above the base, radius): widest around spheres 1
// and 2 (2.5 and 6.25 up), slim neck below sphere 3 (10.5), round head at sphere 4 (13.7).
const std::vector<std::array<float, 2>> kPinProfile = {
    {0.0f, 0.0f},   {0.0f, 1.0f},   {0.4f, 1.3f},   {1.2f, 1.75f},  {2.2f, 2.1f},   {3.2f, 2.32f},
    {4.3f, 2.4f},   {5.4f, 2.34f},  {6.4f, 2.14f},  {7.4f, 1.84f},  {8.3f, 1.45f},  {9.1f, 1.1f},
    {9.8f, 0.93f},  {10.4f, 0.9f},  {11.1f, 0.95f}, {11.8f, 1.08f}, {12.6f, 1.22f}, {13.3f, 1.27f},
    {13.9f, 1.22f}, {14.4f, 1.05f}, {14.75f, 0.72f}, {14.95f, 0.32f}, {15.0f, 0.0f},
};
constexpr float kPinOrigin = 7.5f;

std::vector<ProfilePoint> pinProfile() {
  std::vector<ProfilePoint> p;
  for (const auto& [h, r] : kPinProfile) p.push_back({r, h - kPinOrigin});
  smoothProfile(p);
  return p;
}

Material withLight(Material m, float emissive, float specular, float shininess) {
  for (int k = 0; k < 3; ++k) {
    m.emissive[k] = m.diffuse[k] * emissive;
    m.specular[k] = specular;
  }
  m.shininess = shininess;
  return m;
}

PlainModel pin() {
  ModelBuilder b;
  b.beginGroup(b.addMaterial(withLight(colourMaterial(0.85f, 0.85f, 0.85f, "pin.bmp"), 0.3f, 0.5f, 40.0f)));
  addLathe(b, pinProfile(), 24);
  return std::move(b.model);
}

PlainModel pinShadow() {
  // The drawing flattens it onto the lane; only its outline matters, so no texture and no
  // light: a flattened normal is meaningless.
  ModelBuilder b;
  Material m = colourMaterial(0.0f, 0.0f, 0.0f);
  m.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = {0.16f, 0.13f, 0.10f, 1.0f};
  b.beginGroup(b.addMaterial(m));
  addLathe(b, pinProfile(), 16);
  return std::move(b.model);
}

PlainModel marker(float radius, float r, float g, float bl) {
  ModelBuilder b;
  b.beginGroup(b.addMaterial(withLight(colourMaterial(r, g, bl), 0.45f, 0.2f, 10.0f)));
  addLathe(b, sphereProfile(radius, 10), 16);
  return std::move(b.model);
}

PlainModel ball() {
  ModelBuilder b;
  b.beginGroup(b.addMaterial(withLight(colourMaterial(0.9f, 0.9f, 0.9f, "ball.bmp"), 0.3f, 0.7f, 60.0f)));
  addLathe(b, sphereProfile(4.0f, 18), 32);
  return std::move(b.model);
}

PlainModel ballShine() {
  // A shell just outside the ball; s is the angle from the highlight over 70 degrees, into a
  // gradient that is black beyond it, so adding it lights only one soft spot. The drawing
  // turns it 45 degrees about x from the eye, so the spot's direction is given before that
  // turn: up, a little left and toward the viewer once turned.
  ModelBuilder b;
  Material m = colourMaterial(1.0f, 1.0f, 1.0f, "ball_shine.bmp");
  m.emissive = {1.0f, 1.0f, 1.0f, 1.0f};
  b.beginGroup(b.addMaterial(m));
  addLathe(b, sphereProfile(4.06f, 18), 32);
  const float c = std::cos(std::numbers::pi_v<float> / 4.0f);
  const Vec3 eye = {-0.35f, 0.45f, 0.82f};
  Vec3 spot = {eye[0], c * (eye[1] + eye[2]), c * (eye[2] - eye[1])};
  const float n = std::sqrt(spot[0] * spot[0] + spot[1] * spot[1] + spot[2] * spot[2]);
  for (float& v : spot) v /= n;
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = b.model.vertices[std::size_t(t.vertexIndices[k])].position;
      const float cosA = (p[0] * spot[0] + p[1] * spot[1] + p[2] * spot[2]) / 4.06f;
      const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosA)));
      // Kept below 1: under the default GL_REPEAT, s = 1 would blend in the bright texel 0.
      t.s[k] = std::fmin(0.97f, angle / (70.0f * std::numbers::pi_v<float> / 180.0f));
      t.t[k] = 0.5f;
    }
  return std::move(b.model);
}

PlainModel ballShadow() {
  // The deck's own material and lit normal, so that the disc is lit as the deck it lies on.
  ModelBuilder b;
  Material m = deckMaterial();
  m.textureFile = "ball_shadow.bmp";
  b.beginGroup(b.addMaterial(m));
  addDisc(b, 4.3f, 0.0f, 32);
  const Vec3 up = towardViewer({0.0f, 1.0f, 0.0f});
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) t.vertexNormals[k] = up;
  return std::move(b.model);
}

PlainModel gutterShadow() {
  // The ball's shadow disc laid into the gutter: each point is put 0.1 above the channel,
  // which the drawing meets with the lane's own 0.1 drop, so the centre is 4.8 down.
  ModelBuilder b;
  Material m = gutterMaterial();
  m.textureFile = "gutter_shadow.bmp";
  b.beginGroup(b.addMaterial(m));
  addDisc(b, 3.6f, 0.0f, 32);
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) t.vertexNormals[k] = {0.0f, 1.0f, 0.0f};
  for (Vertex& v : b.model.vertices) v.position[1] = gutterSurface(v.position[0]);
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = b.model.vertices[std::size_t(t.vertexIndices[k])].position;
      t.vertexNormals[k] = towardViewer(gutterNormal(p[0], p[1]));
    }
  return std::move(b.model);
}

}  // namespace

std::vector<ProfilePoint> pinStandingProfile() {
  std::vector<ProfilePoint> p = pinProfile();
  for (ProfilePoint& point : p) point.y += kPinOrigin;
  return p;
}

std::vector<NamedModel> buildModels() {
  std::vector<NamedModel> models;
  models.push_back({"Pin.ms3d", pin()});
  models.push_back({"PinShadow.ms3d", pinShadow()});
  models.push_back({"CollisionSphere.ms3d", marker(2.5f, 0.1f, 0.95f, 0.25f)});
  models.push_back({"CollisionSphere_small.ms3d", marker(1.5f, 1.0f, 0.85f, 0.1f)});
  models.push_back({"Ball.ms3d", ball()});
  models.push_back({"BallShine.ms3d", ballShine()});
  models.push_back({"BallShadow.ms3d", ballShadow()});
  models.push_back({"GutterShadow.ms3d", gutterShadow()});
  models.push_back({"Lane.ms3d", lane()});
  return models;
}

std::vector<NamedImage> buildImages() {
  std::vector<NamedImage> images;
  images.push_back({"pin.bmp", pinImage()});
  images.push_back({"ball.bmp", ballImage()});
  images.push_back({"ball_shine.bmp", shineImage()});
  Image laneTexture = laneImage();
  Image gutterTexture = gutterImage();
  images.push_back({"ball_shadow.bmp", shadowImage(averageColour(laneTexture))});
  images.push_back({"gutter_shadow.bmp", shadowImage(averageColour(gutterTexture))});
  images.push_back({"lane_far.bmp", shrunk(laneTexture, 4)});
  images.push_back({"lane.bmp", std::move(laneTexture)});
  images.push_back({"gutter.bmp", std::move(gutterTexture)});
  images.push_back({"capping.bmp", cappingImage()});
  images.push_back({"pit.bmp", pitImage()});
  images.push_back({"masking.bmp", maskingImage()});
  images.push_back({"curtain.bmp", curtainImage()});
  return images;
}

}  // namespace lanivox::modelgen
