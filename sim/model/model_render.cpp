// Immediate-mode drawing of a model: one glBegin/glEnd per mesh, straight from its arrays.
#include <GL/gl.h>

#include "sim/model/format/model.h"

namespace lanivox {

// Indices go into the arrays unchecked, so each must be in range. Texturing is left as the last
// mesh set it, which is why both callers save and restore it.
void Model::drawMeshes() {
  for (const Mesh& mesh : meshes) {
    if (mesh.materialIndex < 0) {
      // No material: untextured, with whatever material is current.
      glDisable(GL_TEXTURE_2D);
    } else {
      const Material& m = materials[static_cast<std::size_t>(mesh.materialIndex)];
      glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient.data());
      glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse.data());
      glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular.data());
      glMaterialfv(GL_FRONT, GL_EMISSION, m.emissive.data());
      glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
      if (m.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, m.texture);
        glEnable(GL_TEXTURE_2D);
      } else {
        // Without this the mesh would be drawn with the texture an earlier mesh left bound.
        glDisable(GL_TEXTURE_2D);
      }
    }
    glBegin(GL_TRIANGLES);
    for (std::int32_t index : mesh.triangleIndices) {
      const Triangle& t = triangles[static_cast<std::size_t>(index)];
      for (int c = 0; c < 3; ++c) {
        // glVertex3fv emits the corner with the current normal and texture coordinate, so both
        // must be set before it.
        glNormal3fv(t.vertexNormals[c].data());
        glTexCoord2f(t.s[c], t.t[c]);
        glVertex3fv(vertices[static_cast<std::size_t>(t.vertexIndices[c])].position.data());
      }
    }
    glEnd();
  }
}

void Model::render() {
  const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  drawMeshes();
  if (textured) glEnable(GL_TEXTURE_2D); else glDisable(GL_TEXTURE_2D);
}

void Model::renderAdditive() {
  const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  // Adds the source, scaled by its alpha, to what is already there: 0.6 at alpha 0.5 over 0.2
  // gives 0.5. Nothing gets darker.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  drawMeshes();
  glDisable(GL_BLEND);
  if (textured) glEnable(GL_TEXTURE_2D); else glDisable(GL_TEXTURE_2D);
}

}  // namespace lanivox
