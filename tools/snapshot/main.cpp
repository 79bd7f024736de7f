// lanesim-snapshot: draws the lane as the simulation frames it, or one model, into a PNG.
//
//   lanesim-snapshot [options] scene OUT.png        the rack, the ball at the start, the lane
//   lanesim-snapshot [options] model FILE OUT.png   one model, seen from the front and above
// options: --size WxH (default 800x600), --pitch DEG (default 45), --spheres, --gutter
// Run it in the folder that holds data/: textures are looked up as data/<name>.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/model/ms3d_model.h"
#include "tools/snapshot/gl_offscreen.h"

namespace {

using lanivox::Ms3dModel;

struct Options {
  int width = 800;
  int height = 600;
  float pitch = 45.0f;
  bool spheres = false;
  bool gutter = false;
  std::vector<std::string> args;
};

// The simulation's GL set-up: texturing, smooth shading, depth test, two default lights,
// normalised normals, back faces culled, a 45-degree perspective.
void setUpGl(int width, int height) {
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_NORMALIZE);
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glEnable(GL_LIGHT1);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, double(width) / double(height), 1.0, 1200.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

bool loadAll(std::vector<Ms3dModel>& models, const std::vector<const char*>& files) {
  models.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string path = std::string("data/") + files[i];
    if (!models[i].load(path.c_str())) {
      std::fprintf(stderr, "lanesim-snapshot: cannot load %s\n", path.c_str());
      return false;
    }
    models[i].uploadTextures();
  }
  return true;
}

int drawScene(const Options& o) {
  enum { pin, sphere, sphereSmall, pinShadow, ball, shine, ballShadow, gutterShadow, lane };
  std::vector<Ms3dModel> m;
  if (!loadAll(m, {"Pin.ms3d", "CollisionSphere.ms3d", "CollisionSphere_small.ms3d", "PinShadow.ms3d", "Ball.ms3d",
                   "BallShine.ms3d", "BallShadow.ms3d", "GutterShadow.ms3d", "Lane.ms3d"}))
    return 1;

  // The rack, pins standing, and the ball at its start (or at the bottom of gutter 1).
  const float rack[10][2] = {{0, 10}, {-6, 2}, {6, 2}, {-12, -6}, {0, -6}, {12, -6}, {-18, -14}, {-6, -14}, {6, -14}, {18, -14}};
  const float heights[4] = {2.5f, 6.25f, 10.5f, 13.7f};
  const float bx = o.gutter ? 21.0f : 10.0f, by = 4.0f, bz = o.gutter ? 4.0f : 20.0f;

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(bx, 1.0, 75.0, bx, 0.0, 0.0, 0.0, 1.0, 0.0);
  glRotatef(o.pitch, 1.0f, 0.0f, 0.0f);
  for (int i = 0; i < 10; ++i) {
    glPushMatrix();
    glTranslatef(rack[i][0], 7.5f, rack[i][1]);
    glRotatef(float((i * 37) % 360), 0.0f, 1.0f, 0.0f);
    m[pin].render();
    glPopMatrix();
  }
  if (o.spheres)
    for (int i = 0; i < 10; ++i)
      for (int k = 0; k < 4; ++k) {
        glPushMatrix();
        glTranslatef(rack[i][0], heights[k], rack[i][1]);
        m[k < 2 ? sphere : sphereSmall].render();
        glPopMatrix();
      }
  for (int i = 0; i < 10; ++i) {
    glPushMatrix();
    glTranslatef(rack[i][0], 0.0f, rack[i][1]);
    glScalef(1.0f, 0.0f, 1.0f);
    m[pinShadow].render();
    glPopMatrix();
  }
  glPushMatrix();
  if (!o.gutter) {
    glTranslatef(bx, by, bz);
    m[ball].render();
    glPushMatrix();
    glRotatef(45.0f - o.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(bx * 0.5f, 0.0f, 0.0f, 1.0f);
    m[shine].renderAdditive();
    glPopMatrix();
    glTranslatef(0.0f, -4.0f, 0.0f);
    m[ballShadow].render();
  } else {
    // The last entry of the gutter roll: 4.67 outward, 4.82 down.
    glTranslatef(bx + 4.667f, by - 0.820f - 4.0f, bz);
    m[ball].render();
    glRotatef(bx, 0.0f, 0.0f, 1.0f);
    m[shine].renderAdditive();
    glPopMatrix();
    glPushMatrix();
    glTranslatef(25.5f, by - 4.0f, bz);
    m[gutterShadow].render();
  }
  glPopMatrix();
  glTranslatef(0.0f, -0.1f, 0.0f);
  m[lane].render();
  return 0;
}

int drawModel(const char* file) {
  Ms3dModel model;
  if (!model.load(file)) {
    std::fprintf(stderr, "lanesim-snapshot: cannot load %s\n", file);
    return 1;
  }
  model.uploadTextures();
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const auto& v : model.vertices)
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v.position[k]), hi[k] = std::max(hi[k], v.position[k]);
  float size = 0.0f, centre[3];
  for (int k = 0; k < 3; ++k) size = std::max(size, hi[k] - lo[k]), centre[k] = 0.5f * (lo[k] + hi[k]);
  if (model.vertices.empty()) size = 1.0f, centre[0] = centre[1] = centre[2] = 0.0f;

  glClearColor(0.25f, 0.3f, 0.35f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  const double distance = 1.6 * double(size) + 1.0;
  gluLookAt(centre[0], centre[1] + 0.5 * distance, centre[2] + distance, centre[0], centre[1], centre[2], 0, 1, 0);
  model.render();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &o.width, &o.height);
    } else if (!std::strcmp(argv[i], "--pitch") && i + 1 < argc) {
      o.pitch = std::strtof(argv[++i], nullptr);
    } else if (!std::strcmp(argv[i], "--spheres")) {
      o.spheres = true;
    } else if (!std::strcmp(argv[i], "--gutter")) {
      o.gutter = true;
    } else {
      o.args.push_back(argv[i]);
    }
  }
  const bool scene = o.args.size() == 2 && o.args[0] == "scene";
  const bool one = o.args.size() == 3 && o.args[0] == "model";
  if ((!scene && !one) || o.width <= 0 || o.height <= 0) {
    std::fprintf(stderr, "usage: %s [--size WxH] [--pitch DEG] [--spheres] [--gutter] scene OUT.png | model FILE OUT.png\n",
                 argv[0]);
    return 2;
  }

  lanivox::snapshot::GlOffscreen gl(o.width, o.height);
  if (!gl.ok()) {
    std::fprintf(stderr, "lanesim-snapshot: no GL context: %s\n", gl.error().c_str());
    return 1;
  }
  setUpGl(o.width, o.height);
  const int status = scene ? drawScene(o) : drawModel(o.args[1].c_str());
  if (status != 0) return status;
  const std::string& out = o.args.back();
  if (!lanivox::snapshot::writePng(out, o.width, o.height, gl.readPixels())) {
    std::fprintf(stderr, "lanesim-snapshot: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
