#include "tools/modelgen/centre.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "tools/modelgen/images.h"
#include "tools/modelgen/models.h"
#include "tools/modelgen/shapes.h"

namespace lanivox::modelgen {
namespace {

constexpr float kPitFloor = -14.0f;
constexpr float kPitBack = -36.0f;
constexpr float kPitSide = 30.0f;  // the pit's side walls, and the gutters' outer edge
// The belt lying on the pit floor, a little above the plane a resting ball's shadow is drawn
// in (14 below the deck), so the shadow stays under it: in the pit, the ball's shadow takes
// the belt's colour.
constexpr float kBeltTop = -13.85f;
constexpr float kBeltSideMargin = 0.5f;

// Lanes side by side, centre to centre: deck 42, two gutters of 9, a division of 6.
constexpr float kLaneSpacing = 66.0f;
constexpr int kNeighbours = 3;           // on each side
constexpr int kNeighboursWithPins = 2;   // the nearest ones have their own rack standing
constexpr int kNeighbourPinSegments = 6;
constexpr float kDivisionWidth = 6.0f;   // capping and kickbacks between two lanes' gutters
constexpr float kKickbackFront = -6.0f;
constexpr float kMaskingBottom = 32.0f;
constexpr float kMaskingTop = 88.0f;
constexpr float kMaskingFront = -24.0f;
constexpr float kBackWall = -48.0f;
constexpr float kCeiling = 120.0f;
constexpr float kApproachEnd = 160.0f;   // the floor behind the bowler
constexpr float kOuterDivision = kNeighbours * kLaneSpacing + kPitSide + kDivisionWidth;
constexpr float kSideWall = kOuterDivision + 24.0f;

// The ten pins' spots on a deck (x, z), head pin first.
constexpr std::array<std::array<float, 2>, 10> kRackSpots = {{
    {0, 10}, {-6, 2}, {6, 2}, {-12, -6}, {0, -6}, {12, -6}, {-18, -14}, {-6, -14}, {6, -14}, {18, -14}}};

Vec3 normalized(const Vec3& v) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

Material surface(float r, float g, float b, const std::string& texture, float diffuse, float emission, float specular,
                 float shininess) {
  Material m = colourMaterial(r * diffuse, g * diffuse, b * diffuse, texture);
  m.ambient = {r * 0.3f, g * 0.3f, b * 0.3f, 1.0f};
  m.emissive = {r * emission, g * emission, b * emission, 1.0f};
  m.specular = {specular, specular, specular, 1.0f};
  m.shininess = shininess;
  return m;
}

Material glow(float r, float g, float b) {
  Material m = colourMaterial(0.0f, 0.0f, 0.0f);
  m.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
  m.emissive = {r, g, b, 1.0f};
  return m;
}

// A flat rectangle with its normal leaned toward the viewer (round shapes keep their own).
void panel(ModelBuilder& b, const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s, const Vec3& normal, int nu,
           int nv, const std::function<std::array<float, 2>(const Vec3&)>& uv) {
  addPanel(b, p, q, r, s, towardViewer(normal), nu, nv, uv);
}

std::array<float, 2> flatUv(const Vec3& p) { return {p[0] / 8.0f, p[2] / 8.0f}; }
std::array<float, 2> wallUv(const Vec3& p) { return {(p[0] + p[2]) / 8.0f, p[1] / 8.0f}; }
std::array<float, 2> noUv(const Vec3&) { return {0.0f, 0.0f}; }

std::vector<float> laneCentres() {
  std::vector<float> c;
  for (int k = -kNeighbours; k <= kNeighbours; ++k) c.push_back(float(k) * kLaneSpacing);
  return c;
}

// Where the surfaces along a lane (deck, gutters, capping, kickbacks) are cut across: every
// edge two surfaces share has the same corners on both, so no pixel between them is left
// undrawn.
constexpr std::array<float, 3> kAlongCuts = {kDeckFar, kKickbackFront, kDeckNear};

void addDeck(ModelBuilder& b, float cx, bool ours) {
  const float w = kDeckHalfWidth;
  for (std::size_t j = 0; j + 1 < kAlongCuts.size(); ++j)
    panel(b, {cx - w, 0, kAlongCuts[j + 1]}, {cx + w, 0, kAlongCuts[j + 1]}, {cx + w, 0, kAlongCuts[j]},
          {cx - w, 0, kAlongCuts[j]}, {0, 1, 0}, ours ? 2 : 1, 1, [&](const Vec3& p) {
            return std::array<float, 2>{(p[0] - cx + w) / (2 * w), (p[2] - kDeckFar) / (kDeckNear - kDeckFar)};
          });
}

void addGutters(ModelBuilder& b, float cx, bool ours) {
  const int around = ours ? 16 : 6;
  const int along = int(kAlongCuts.size()) - 1;
  for (float side : {1.0f, -1.0f})
    for (int i = 0; i < around; ++i)
      for (int j = 0; j < along; ++j) {
        auto corner = [&](int ia, int ja) {
          const float alpha = std::numbers::pi_v<float> * float(ia) / float(around);
          const float dx = -kGutterHalfWidth * std::cos(alpha);  // -4.5 at the deck edge
          const float y = -kGutterDepth * std::sin(alpha);
          const float z = kAlongCuts[std::size_t(ja)];
          const Vec3 n = gutterNormal(dx, y);
          return Corner{{cx + side * (kGutterCentre + dx), y, z}, towardViewer({side * n[0], n[1], 0.0f}),
                        float(ia) / float(around), z / 12.0f};
        };
        b.addQuad(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
      }
}

// The division between two lanes, from x0 to x0 + 6: capping along the lanes, and the kickback
// block beside the pin decks and pits, up to the masking unit.
void addCapping(ModelBuilder& b, float x0) {
  const float x1 = x0 + kDivisionWidth;
  panel(b, {x0, 0, kDeckNear}, {x1, 0, kDeckNear}, {x1, 0, kKickbackFront}, {x0, 0, kKickbackFront}, {0, 1, 0}, 1, 1,
        flatUv);
}

void addKickback(ModelBuilder& b, float x0) {
  const float x1 = x0 + kDivisionWidth;
  const float top = kMaskingBottom;
  for (const auto& [x, facing] : {std::pair{x0, -1.0f}, std::pair{x1, 1.0f}}) {
    // Beside the pin deck and the pit from the deck up, and beside the pit below the deck.
    panel(b, {x, 0, kKickbackFront}, {x, 0, kDeckFar}, {x, top, kDeckFar}, {x, top, kKickbackFront}, {facing, 0, 0}, 1, 1,
          wallUv);
    panel(b, {x, 0, kDeckFar}, {x, 0, kPitBack}, {x, top, kPitBack}, {x, top, kDeckFar}, {facing, 0, 0}, 1, 1, wallUv);
    panel(b, {x, kPitFloor, kDeckFar}, {x, kPitFloor, kPitBack}, {x, 0, kPitBack}, {x, 0, kDeckFar}, {facing, 0, 0}, 1,
          1, wallUv);
  }
  panel(b, {x0, 0, kKickbackFront}, {x1, 0, kKickbackFront}, {x1, top, kKickbackFront}, {x0, top, kKickbackFront},
        {0, 0, 1}, 1, 1, wallUv);
  panel(b, {x0, top, kKickbackFront}, {x1, top, kKickbackFront}, {x1, top, kDeckFar}, {x0, top, kDeckFar}, {0, 1, 0}, 1,
        1, flatUv);
  panel(b, {x0, top, kDeckFar}, {x1, top, kDeckFar}, {x1, top, kMaskingFront}, {x0, top, kMaskingFront}, {0, 1, 0}, 1, 1,
        flatUv);
}

void addPit(ModelBuilder& b, float cx, bool ours) {
  panel(b, {cx - kPitSide, kPitFloor, kDeckFar}, {cx + kPitSide, kPitFloor, kDeckFar},
        {cx + kPitSide, kPitFloor, kPitBack}, {cx - kPitSide, kPitFloor, kPitBack}, {0, 1, 0}, ours ? 6 : 1, 1, flatUv);
}

void addBelt(ModelBuilder& b, float cx) {
  const float w = kPitSide - kBeltSideMargin;
  panel(b, {cx - w, kBeltTop, kDeckFar}, {cx + w, kBeltTop, kDeckFar}, {cx + w, kBeltTop, kPitBack},
        {cx - w, kBeltTop, kPitBack}, {0, 1, 0}, 2, 1, flatUv);
}

void addStandingPins(ModelBuilder& b, float cx, const std::vector<ProfilePoint>& profile) {
  for (const auto& [x, z] : kRackSpots) {
    ModelBuilder one;
    one.beginGroup(0);
    addLathe(one, profile, kNeighbourPinSegments);
    for (const Triangle& t : one.model.triangles) {
      Corner c[3];
      for (int k = 0; k < 3; ++k) {
        const Vec3& p = one.model.vertices[std::size_t(t.vertexIndices[k])].position;
        c[k] = Corner{{p[0] + cx + x, p[1], p[2] + z}, t.vertexNormals[k], t.s[k], t.t[k]};
      }
      b.addTriangle(c[0], c[1], c[2]);
    }
  }
}

}  // namespace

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

Vec3 towardViewer(const Vec3& n) {
  const Vec3 u = normalized(n);
  return normalized({u[0], u[1] + 0.2f, u[2] + 1.0f});
}

Material deckMaterial() { return surface(1.0f, 1.0f, 1.0f, "lane.bmp", 0.32f, 0.36f, 0.12f, 24.0f); }
Material gutterMaterial() { return surface(1.0f, 1.0f, 1.0f, "gutter.bmp", 0.3f, 0.38f, 0.2f, 20.0f); }

PlainModel lane() {
  ModelBuilder b;
  const std::vector<float> centres = laneCentres();
  auto isOurs = [](float cx) { return cx == 0.0f; };

  b.beginGroup(b.addMaterial(deckMaterial()));
  addDeck(b, 0.0f, true);
  // The other lanes' decks, only ever seen from afar, in the smaller copy of the boards.
  Material farDeck = deckMaterial();
  farDeck.textureFile = "lane_far.bmp";
  b.beginGroup(b.addMaterial(farDeck));
  for (float cx : centres)
    if (!isOurs(cx)) addDeck(b, cx, false);

  b.beginGroup(b.addMaterial(gutterMaterial()));
  for (float cx : centres) addGutters(b, cx, isOurs(cx));

  b.beginGroup(b.addMaterial(surface(1.0f, 1.0f, 1.0f, "capping.bmp", 0.32f, 0.4f, 0.15f, 20.0f)));
  for (float cx : centres) addCapping(b, cx - kPitSide - kDivisionWidth);
  addCapping(b, centres.back() + kPitSide);
  for (float cx : centres) addKickback(b, cx - kPitSide - kDivisionWidth);
  addKickback(b, centres.back() + kPitSide);

  b.beginGroup(b.addMaterial(surface(1.0f, 1.0f, 1.0f, "pit.bmp", 0.3f, 0.35f, 0.0f, 0.0f)));
  for (float cx : centres) addPit(b, cx, isOurs(cx));

  // The curtain at the back of the pits, up to the masking unit.
  b.beginGroup(b.addMaterial(surface(1.0f, 1.0f, 1.0f, "curtain.bmp", 0.3f, 0.45f, 0.0f, 0.0f)));
  panel(b, {-kOuterDivision, kPitFloor, kPitBack}, {kOuterDivision, kPitFloor, kPitBack},
        {kOuterDivision, kMaskingBottom, kPitBack}, {-kOuterDivision, kMaskingBottom, kPitBack}, {0, 0, 1}, 7, 1, wallUv);

  b.beginGroup(b.addMaterial(surface(0.1f, 0.1f, 0.11f, "", 0.6f, 0.5f, 0.05f, 8.0f)));
  for (float cx : centres) addBelt(b, cx);

  // The masking unit across every lane: its face, one panel a lane, and its underside.
  b.beginGroup(b.addMaterial(surface(1.0f, 1.0f, 1.0f, "masking.bmp", 0.3f, 0.5f, 0.1f, 10.0f)));
  panel(b, {-kOuterDivision, kMaskingBottom, kMaskingFront}, {kOuterDivision, kMaskingBottom, kMaskingFront},
        {kOuterDivision, kMaskingTop, kMaskingFront}, {-kOuterDivision, kMaskingTop, kMaskingFront}, {0, 0, 1},
        2 * kNeighbours + 1, 1, [](const Vec3& p) {
          return std::array<float, 2>{(p[0] + 0.5f * kLaneSpacing) / kLaneSpacing,
                                      (p[1] - kMaskingBottom) / (kMaskingTop - kMaskingBottom)};
        });

  b.beginGroup(b.addMaterial(surface(0.2f, 0.21f, 0.26f, "", 0.5f, 0.45f, 0.0f, 0.0f)));
  panel(b, {-kOuterDivision, kMaskingBottom, kMaskingFront}, {kOuterDivision, kMaskingBottom, kMaskingFront},
        {kOuterDivision, kMaskingBottom, kPitBack}, {-kOuterDivision, kMaskingBottom, kPitBack}, {0, -1, 0}, 7, 1, noUv);
  panel(b, {-kSideWall, kMaskingTop, kMaskingFront}, {kSideWall, kMaskingTop, kMaskingFront},
        {kSideWall, kMaskingTop, kBackWall}, {-kSideWall, kMaskingTop, kBackWall}, {0, 1, 0}, 7, 1, noUv);

  // The lights under the masking unit's front edge, shining on the pin decks, and the ceiling's.
  b.beginGroup(b.addMaterial(glow(1.0f, 0.97f, 0.88f)));
  for (float cx : centres) {
    const float w = kPitSide;
    panel(b, {cx - w, kMaskingBottom - 0.01f, kMaskingFront - 0.5f}, {cx + w, kMaskingBottom - 0.01f, kMaskingFront - 0.5f},
          {cx + w, kMaskingBottom - 0.01f, kMaskingFront - 3.0f}, {cx - w, kMaskingBottom - 0.01f, kMaskingFront - 3.0f},
          {0, -1, 0}, 1, 1, noUv);
    for (float z : {10.0f, 70.0f, 130.0f})
      panel(b, {cx - 12, kCeiling - 0.5f, z + 8}, {cx + 12, kCeiling - 0.5f, z + 8}, {cx + 12, kCeiling - 0.5f, z - 8},
            {cx - 12, kCeiling - 0.5f, z - 8}, {0, -1, 0}, 1, 1, noUv);
  }

  // The building: the wall above the masking unit, the side walls, the ceiling.
  b.beginGroup(b.addMaterial(surface(0.42f, 0.38f, 0.36f, "", 0.5f, 0.45f, 0.0f, 0.0f)));
  panel(b, {-kSideWall, kMaskingTop, kBackWall}, {kSideWall, kMaskingTop, kBackWall}, {kSideWall, kCeiling, kBackWall},
        {-kSideWall, kCeiling, kBackWall}, {0, 0, 1}, 7, 1, noUv);
  for (float side : {1.0f, -1.0f}) {
    const float x = side * kSideWall;
    panel(b, {x, 0, kApproachEnd}, {x, 0, kBackWall}, {x, kCeiling, kBackWall}, {x, kCeiling, kApproachEnd},
          {-side, 0, 0}, 1, 4, noUv);
    panel(b, {x - side * (kSideWall - kOuterDivision), 0, kMaskingFront}, {x, 0, kMaskingFront},
          {x, kMaskingTop, kMaskingFront}, {x - side * (kSideWall - kOuterDivision), kMaskingTop, kMaskingFront},
          {0, 0, 1}, 1, 1, noUv);
  }
  b.beginGroup(b.addMaterial(surface(0.3f, 0.3f, 0.34f, "", 0.4f, 0.3f, 0.0f, 0.0f)));
  panel(b, {-kSideWall, kCeiling, kApproachEnd}, {kSideWall, kCeiling, kApproachEnd}, {kSideWall, kCeiling, kBackWall},
        {-kSideWall, kCeiling, kBackWall}, {0, -1, 0}, 7, 4, noUv);

  // The floor: beside the outermost lanes, and behind the decks where the bowlers stand.
  b.beginGroup(b.addMaterial(surface(0.45f, 0.2f, 0.18f, "", 0.5f, 0.4f, 0.0f, 0.0f)));
  for (float side : {1.0f, -1.0f}) {
    const float x0 = side * kOuterDivision, x1 = side * kSideWall;
    panel(b, {x0, 0, kApproachEnd}, {x1, 0, kApproachEnd}, {x1, 0, kMaskingFront}, {x0, 0, kMaskingFront}, {0, 1, 0}, 1,
          4, noUv);
  }
  panel(b, {-kOuterDivision, 0, kApproachEnd}, {kOuterDivision, 0, kApproachEnd}, {kOuterDivision, 0, kDeckNear},
        {-kOuterDivision, 0, kDeckNear}, {0, 1, 0}, 7, 1, noUv);

  // The neighbours' racks.
  b.beginGroup(b.addMaterial(surface(1.0f, 1.0f, 1.0f, "pin.bmp", 0.4f, 0.45f, 0.3f, 30.0f)));
  std::vector<ProfilePoint> profile;
  {
    std::vector<ProfilePoint> full = pinStandingProfile();
    for (std::size_t i = 0; i < full.size(); i += 3) profile.push_back(full[i]);
    if (profile.back().y != full.back().y) profile.push_back(full.back());
  }
  auto hasRack = [&](float cx) { return !isOurs(cx) && std::abs(cx) <= kNeighboursWithPins * kLaneSpacing; };
  for (float cx : centres)
    if (hasRack(cx)) addStandingPins(b, cx, profile);

  // Their shadows, as our pins' look standing: the pin's outline from above, dark, just above
  // the deck (which the drawing puts 0.1 lower still).
  Material shade = glow(0.16f, 0.13f, 0.10f);
  b.beginGroup(b.addMaterial(shade));
  float widest = 0.0f;
  for (const ProfilePoint& p : profile) widest = std::max(widest, p.r);
  for (float cx : centres)
    if (hasRack(cx))
      for (const auto& spot : kRackSpots) {
        // Plain names, not a structured binding: the lambda below captures them.
        const float x = spot[0], z = spot[1];
        const int n = 12;
        for (int j = 0; j < n; ++j) {
          auto at = [&](int k) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(n);
            return Corner{{cx + x + widest * std::sin(a), 0.02f, z + widest * std::cos(a)}, {0, 1, 0}, 0, 0};
          };
          b.addTriangle(Corner{{cx + x, 0.02f, z}, {0, 1, 0}, 0, 0}, at(j), at(j + 1));
        }
      }
  return std::move(b.model);
}

}  // namespace lanivox::modelgen
