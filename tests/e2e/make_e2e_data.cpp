// Writes the nine models lanesim loads as flat-coloured boxes, so that pictures of the scene can
// be checked by colour: red pins, a blue ball, yellow sphere markers, a green lane whose top at
// y = 0 hides whatever sinks below it (the pit), dark shadows.
//
// Usage: make_e2e_data DIR   (writes DIR/*.ms3d)
#include <array>
#include <cmath>
#include <utility>
#include <cstdio>
#include <string>

#include "sim/model/format/model.h"
#include "sim/model/format/ms3d_writer.h"

namespace {

using lanivox::Model;
using lanivox::PlainModel;
using Vec3 = std::array<float, 3>;

// Unlit: the colour is all emission, so the picture shows it whatever the lights do.
void addMaterial(Model& model, float r, float g, float b) {
  lanivox::Material m;
  m.ambient = {0, 0, 0, 1};
  m.diffuse = {0, 0, 0, 1};
  m.specular = {0, 0, 0, 1};
  m.emissive = {r, g, b, 1};
  model.materials.push_back(m);
  lanivox::Mesh mesh;
  mesh.materialIndex = 0;
  model.meshes.push_back(mesh);
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// One flat triangle facing `outward`: its corners are put counter-clockwise seen from that
// side, so back-face culling keeps it.
void addTriangle(Model& model, Vec3 a, Vec3 b, Vec3 c, const Vec3& outward) {
  if (dot(cross(minus(b, a), minus(c, a)), outward) < 0) std::swap(b, c);
  lanivox::Triangle t;
  const Vec3 corners[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    lanivox::Vertex v;
    v.position = corners[i];
    t.vertexIndices[i] = static_cast<std::int32_t>(model.vertices.size());
    t.vertexNormals[i] = outward;
    model.vertices.push_back(v);
  }
  model.meshes[0].triangleIndices.push_back(static_cast<std::int32_t>(model.triangles.size()));
  model.triangles.push_back(t);
}

void addQuad(Model& model, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
  addTriangle(model, a, b, c, normal);
  addTriangle(model, a, c, d, normal);
}

// An upright prism of `sides` sides around the y axis: it looks nearly the same however the
// pin is spun about its own axis.
void addPrism(Model& model, float radius, float y0, float y1, int sides) {
  const float kTurn = 6.28318530718f;
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTurn * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = kTurn * static_cast<float>(i + 1) / static_cast<float>(sides);
    const float mid = 0.5f * (a0 + a1);
    const Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)};
    const Vec3 p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
    const Vec3 out{std::cos(mid), 0, std::sin(mid)};
    addQuad(model, {p0[0], y0, p0[2]}, {p1[0], y0, p1[2]}, {p1[0], y1, p1[2]}, {p0[0], y1, p0[2]}, out);
    addTriangle(model, {0, y1, 0}, {p0[0], y1, p0[2]}, {p1[0], y1, p1[2]}, {0, 1, 0});
    addTriangle(model, {0, y0, 0}, {p0[0], y0, p0[2]}, {p1[0], y0, p1[2]}, {0, -1, 0});
  }
}

void addBox(Model& model, const Vec3& lo, const Vec3& hi) {
  const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
  addQuad(model, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, {0, 1, 0});   // top
  addQuad(model, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});  // bottom
  addQuad(model, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});   // front (+z)
  addQuad(model, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {0, 0, -1});  // back
  addQuad(model, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {1, 0, 0});   // right
  addQuad(model, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0});  // left
}

PlainModel prism(float radius, float y0, float y1, float r, float g, float b) {
  PlainModel model;
  addMaterial(model, r, g, b);
  addPrism(model, radius, y0, y1, 16);
  return model;
}

PlainModel box(const Vec3& lo, const Vec3& hi, float r, float g, float b) {
  PlainModel model;
  addMaterial(model, r, g, b);
  addBox(model, lo, hi);
  return model;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  struct File {
    const char* name;
    PlainModel model;
  };
  // A pin's origin is 7.5 above its base; the ball's is its centre, radius 4.
  const File files[] = {
      {"Pin.ms3d", prism(1.6f, -7.5f, 7.5f, 1, 0, 0)},
      {"PinShadow.ms3d", prism(2.0f, -7.5f, 7.5f, 0.1f, 0.1f, 0.1f)},
      {"CollisionSphere.ms3d", box({-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, 1, 1, 0)},
      {"CollisionSphere_small.ms3d", box({-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, 1, 1, 0)},
      {"Ball.ms3d", box({-4, -4, -4}, {4, 4, 4}, 0, 0, 1)},
      {"BallShine.ms3d", box({-0.5f, -0.5f, 3.5f}, {0.5f, 0.5f, 4.5f}, 0.2f, 0.2f, 0.2f)},
      {"BallShadow.ms3d", box({-4, 0, -4}, {4, 0.01f, 4}, 0.1f, 0.1f, 0.1f)},
      {"GutterShadow.ms3d", box({-4, 0, -4}, {4, 0.01f, 4}, 0.1f, 0.1f, 0.1f)},
      {"Lane.ms3d", box({-30, -40, -60}, {30, 0, 40}, 0, 0.6f, 0)},
  };
  for (const File& f : files) {
    if (!lanivox::writeMs3dFile(dir + "/" + f.name, f.model)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), f.name);
      return 1;
    }
  }
  return 0;
}
