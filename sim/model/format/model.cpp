// Out-of-line destructor: gives Model's vtable a home in this library.
#include "sim/model/format/model.h"

namespace lanivox {

Model::~Model() = default;

}  // namespace lanivox
