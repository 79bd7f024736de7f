/*
 * Paints a laid-out list of rectangles and text over the scene with immediate-mode OpenGL, text
 * coming from a font atlas uploaded as one alpha texture. `open` stores the atlas and its texture
 * together, and both `draw` overloads return early until it has succeeded. The frame overload has
 * layoutHud build a list for the viewport and passes it to the list overload, which saves the GL
 * state, draws the items in order and restores it.
 */
#include "sim/hud/gl/hud_overlay.h"

#include <GL/gl.h>

#include "sim/hud/hud_layout.h"

namespace lanivox {
namespace {

// Only emits vertices, so the caller must be between glBegin(GL_QUADS) and glEnd. The far edges
// are exclusive: x 10 with width 3 covers pixels 10, 11 and 12.
void quad(int x, int y, int width, int height) {
  glVertex2i(x, y);
  glVertex2i(x, y + height);
  glVertex2i(x + width, y + height);
  glVertex2i(x + width, y);
}

void colour(const Rgba& c) { glColor4ub(c.r, c.g, c.b, c.a); }

}  // namespace

// The GL context must still be current here if `open` ever succeeded; otherwise no GL call is
// made.
HudOverlay::~HudOverlay() {
  if (texture_ != 0) {
    const GLuint name = texture_;
    glDeleteTextures(1, &name);
  }
}

bool HudOverlay::open(const std::string& fontJson, std::string& error) {
  std::unique_ptr<FontAtlas> atlas = FontAtlas::load(fontJson, error);
  if (!atlas) return false;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (atlas->width() > largest || atlas->height() > largest) {
    error = fontJson + ": the atlas is larger than this GL's largest texture (" + std::to_string(largest) + ")";
    return false;
  }
  // Errors left by earlier GL calls are drained first, so that the check after the upload reports
  // this upload alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  // The scene's texture binding and the unpacking state stay as they were.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Coverage is one byte per texel with no padding between rows. Under GL's default alignment of
  // 4, a 510-wide atlas would be read at 512 bytes a row and come out slanted.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Text is drawn at its baked size, texel on pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlas->width(), atlas->height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
               atlas->coverage().data());
  glPopClientAttrib();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // The members are replaced only after this check, so a failed second `open` keeps the former
  // atlas and texture.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    error = fontJson + ": GL refused the atlas texture";
    return false;
  }
  if (texture_ != 0) {
    const GLuint old = texture_;
    glDeleteTextures(1, &old);
  }
  texture_ = name;
  atlas_ = std::move(atlas);
  return true;
}

void HudOverlay::draw(const HudFrame& frame) {
  if (frame.empty() || !isOpen()) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  draw(layoutHud(frame, *atlas_, viewport[2], viewport[3]), viewport[2], viewport[3]);
}

void HudOverlay::draw(const HudDrawList& list, int width, int height) {
  if (list.empty() || !isOpen() || width <= 0 || height <= 0) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  // glPushAttrib saves the matrix mode but not the matrices, so each of the three is pushed on its
  // own stack.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);  // window pixels, y down from the top-left
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  // State the scene may have left on would hide, tint or cut the overlay; texture generation would
  // also override the glTexCoord2f values below.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // An alpha texture under MODULATE: the colour as given, its alpha times the glyph's coverage.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

  const float du = 1.0f / float(atlas_->width()), dv = 1.0f / float(atlas_->height());
  // Opaque rectangles are written without blending, which spares a software renderer reading
  // back every pixel under them (the score sheet's boxes); the state changes only when it must.
  bool blending = true;
  // `blending` mirrors GL's own state and starts true to match the glEnable above. Call this only
  // outside glBegin and glEnd, where enables may not change.
  auto blend = [&](bool on) {
    if (on == blending) return;
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blending = on;
  };
  for (const HudItem& item : list.items) {
    if (const HudRect* r = std::get_if<HudRect>(&item)) {
      glDisable(GL_TEXTURE_2D);
      blend(r->colour.a != 255);
      colour(r->colour);
      glBegin(GL_QUADS);
      if (r->outline > 0) {
        for (const PixelRect& band : outlineBands(r->x, r->y, r->width, r->height, r->outline))
          quad(band.x, band.y, band.width, band.height);
      } else if (r->width > 0 && r->height > 0) {
        quad(r->x, r->y, r->width, r->height);
      }
      glEnd();
    } else {
      const HudText& t = std::get<HudText>(item);
      glEnable(GL_TEXTURE_2D);
      // Text blends even in an opaque colour, because coverage varies within a glyph: alpha 255
      // over coverage 128 must come out about half transparent.
      blend(true);
      colour(t.colour);
      glBegin(GL_QUADS);
      for (const GlyphQuad& g : layoutText(atlas_->face(t.style, t.pixelSize), t.text, t.x, t.y, t.align)) {
        const float u0 = float(g.atlasX) * du, v0 = float(g.atlasY) * dv;
        const float u1 = float(g.atlasX + g.width) * du, v1 = float(g.atlasY + g.height) * dv;
        // The atlas's first row was uploaded first and so lies at v 0; with y running down, the
        // smaller v belongs to the glyph's top.
        glTexCoord2f(u0, v0);
        glVertex2i(g.x, g.y);
        glTexCoord2f(u0, v1);
        glVertex2i(g.x, g.y + g.height);
        glTexCoord2f(u1, v1);
        glVertex2i(g.x + g.width, g.y + g.height);
        glTexCoord2f(u1, v0);
        glVertex2i(g.x + g.width, g.y);
      }
      glEnd();
    }
  }

  // The matrices are popped before the attributes, each under its own mode, since glPopAttrib
  // brings back the scene's matrix mode.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();  // the matrix mode, the enables, the blend, the binding, the colour...
}

}  // namespace lanivox
