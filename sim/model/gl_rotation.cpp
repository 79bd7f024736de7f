// applyGlRotation: the GL side of the quaternion's axis-angle form.
#include "sim/model/gl_rotation.h"

#include <GL/gl.h>

namespace lanivox {

void applyGlRotation(const Quaternion& q) {
  const GlRotation r = toGlRotation(q);
  glRotatef(r.angleDegrees, r.x, r.y, r.z);
}

}  // namespace lanivox
