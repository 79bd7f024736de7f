// The shapes and materials of the nine models.
#include "tools/modelgen/models.h"

#include <cmath>
#include <numbers>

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

// Gutter cross-section: an elliptic channel from the deck edge (21) to the capping (30),
// 4.8 deep at its centre line (25.5).
constexpr float kGutterCentre = 25.5f;
constexpr float kGutterHalfWidth = 4.5f;
constexpr float kGutterDepth = 4.8f;

constexpr float kPitFloor = -14.0f;
constexpr float kPitBack = -36.0f;
constexpr float kPitSide = 30.0f;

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

// Materials shared by a surface and the shadow lying on it, so that the shadow's rim meets
// the surface in the same lit colour.
Material deckMaterial(const std::string& texture) { return withLight(colourMaterial(0.75f, 0.75f, 0.75f, texture), 0.35f, 0.3f, 30.0f); }
Material gutterMaterial(const std::string& texture) { return withLight(colourMaterial(0.7f, 0.7f, 0.7f, texture), 0.35f, 0.4f, 20.0f); }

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
  ModelBuilder b;
  b.beginGroup(b.addMaterial(deckMaterial("ball_shadow.bmp")));
  addDisc(b, 4.6f, 0.0f, 32);
  return std::move(b.model);
}

float gutterSurface(float dx) {
  const float f = std::fmax(0.0f, 1.0f - (dx / kGutterHalfWidth) * (dx / kGutterHalfWidth));
  return -kGutterDepth * std::sqrt(f);
}

Vec3 gutterNormal(float dx, float y) {
  // Inside of the ellipse (dx/a)^2 + (y/b)^2 = 1: minus its gradient.
  const float a2 = kGutterHalfWidth * kGutterHalfWidth, b2 = kGutterDepth * kGutterDepth;
  Vec3 n = {-dx / a2, -y / b2, 0.0f};
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1]);
  return {n[0] / len, n[1] / len, 0.0f};
}

PlainModel gutterShadow() {
  // The ball's shadow disc laid into the gutter: each point is put 0.1 above the channel,
  // which the drawing meets with the lane's own 0.1 drop, so the centre is 4.8 down.
  ModelBuilder b;
  b.beginGroup(b.addMaterial(gutterMaterial("gutter_shadow.bmp")));
  addDisc(b, 3.6f, 0.0f, 32);
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) t.vertexNormals[k] = {0.0f, 1.0f, 0.0f};
  for (Vertex& v : b.model.vertices) v.position[1] = gutterSurface(v.position[0]);
  for (Triangle& t : b.model.triangles)
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = b.model.vertices[std::size_t(t.vertexIndices[k])].position;
      t.vertexNormals[k] = gutterNormal(p[0], p[1]);
    }
  return std::move(b.model);
}

PlainModel lane() {
  ModelBuilder b;
  const int deck = b.addMaterial(deckMaterial("lane.bmp"));
  const int gutter = b.addMaterial(gutterMaterial("gutter.bmp"));
  const int capping = b.addMaterial(withLight(colourMaterial(0.8f, 0.8f, 0.8f, "capping.bmp"), 0.35f, 0.2f, 20.0f));
  const int pit = b.addMaterial(withLight(colourMaterial(0.6f, 0.6f, 0.6f, "pit.bmp"), 0.2f, 0.0f, 0.0f));
  const float w = kDeckHalfWidth;

  b.beginGroup(deck);
  addPanel(b, {-w, 0, kDeckNear}, {w, 0, kDeckNear}, {w, 0, kDeckFar}, {-w, 0, kDeckFar}, {0, 1, 0}, 6, 22,
           [&](const Vec3& p) { return std::array<float, 2>{(p[0] + w) / (2 * w), (p[2] - kDeckFar) / (kDeckNear - kDeckFar)}; });

  b.beginGroup(gutter);
  const int around = 16;
  const int along = 20;
  for (float side : {1.0f, -1.0f})
    for (int i = 0; i < around; ++i)
      for (int j = 0; j < along; ++j) {
        auto corner = [&](int ia, int ja) {
          const float alpha = std::numbers::pi_v<float> * float(ia) / float(around);
          const float dx = -kGutterHalfWidth * std::cos(alpha);  // -4.5 at the deck edge
          const float y = -kGutterDepth * std::sin(alpha);
          const float z = kDeckFar + (kDeckNear - kDeckFar) * float(ja) / float(along);
          const Vec3 n = gutterNormal(dx, y);
          return Corner{{side * (kGutterCentre + dx), y, z}, {side * n[0], n[1], 0.0f}, float(ia) / float(around), z / 12.0f};
        };
        b.addQuad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
      }

  b.beginGroup(capping);
  auto flat = [](const Vec3& p) { return std::array<float, 2>{p[0] / 8.0f, p[2] / 8.0f}; };
  auto wall = [](const Vec3& p) { return std::array<float, 2>{(p[0] + p[2]) / 8.0f, p[1] / 8.0f}; };
  for (float side : {1.0f, -1.0f}) {
    const float in = side * kPitSide, out = side * (kPitSide + 6.0f);
    addPanel(b, {in, 0, kDeckNear}, {out, 0, kDeckNear}, {out, 0, kPitBack}, {in, 0, kPitBack}, {0, 1, 0}, 1, 12, flat);
    // Kickback plates beside the pin deck, facing the lane.
    addPanel(b, {in, 0, -6}, {in, 0, kPitBack}, {in, 16, kPitBack}, {in, 16, -6}, {-side, 0, 0}, 4, 2, wall);
  }

  b.beginGroup(pit);
  addPanel(b, {-kPitSide, kPitFloor, kDeckFar}, {kPitSide, kPitFloor, kDeckFar}, {kPitSide, kPitFloor, kPitBack},
           {-kPitSide, kPitFloor, kPitBack}, {0, 1, 0}, 6, 2, flat);
  addPanel(b, {-kPitSide, kPitFloor, kPitBack}, {kPitSide, kPitFloor, kPitBack}, {kPitSide, 16, kPitBack},
           {-kPitSide, 16, kPitBack}, {0, 0, 1}, 6, 3, wall);
  for (float side : {1.0f, -1.0f}) {
    const float x = side * kPitSide;
    addPanel(b, {x, kPitFloor, kDeckFar}, {x, kPitFloor, kPitBack}, {x, 0, kPitBack}, {x, 0, kDeckFar}, {-side, 0, 0}, 2,
             2, wall);
  }
  return std::move(b.model);
}

}  // namespace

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
  images.push_back({"ball_shadow.bmp", shadowImage(kMaple)});
  images.push_back({"gutter_shadow.bmp", shadowImage(kGutterGrey)});
  images.push_back({"lane.bmp", laneImage()});
  images.push_back({"gutter.bmp", gutterImage()});
  images.push_back({"capping.bmp", cappingImage()});
  images.push_back({"pit.bmp", pitImage()});
  return images;
}

}  // namespace lanivox::modelgen
