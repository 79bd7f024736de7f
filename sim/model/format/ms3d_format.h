// The MS3D (MilkShape 3D) file layout, as far as the reader and writer use it.
//
// Little-endian, packed records, blocks back to back with no gaps:
//
//   block      size                      contents
//   header     14                        "MS3D000000", i32 version (3 or 4)
//   vertices   2 + 15 * nV               u16 nV; per vertex: u8 flags, 3 x f32 position,
//                                        i8 bone id, u8 reference count
//   triangles  2 + 70 * nT               u16 nT; per triangle: u16 flags, 3 x u16 vertex
//                                        indices, 3 x (3 x f32) corner normals, 3 x f32 s,
//                                        3 x f32 t, u8 smoothing group, u8 group index
//   groups     2 + sum(36 + 2 * n)       u16 nG; per group: u8 flags, 32-byte name, u16 n,
//                                        n x u16 triangle indices, i8 material index (-1 none)
//   materials  2 + 361 * nM              u16 nM; per material: 32-byte name, ambient, diffuse,
//                                        specular, emissive (4 x f32 each), f32 shininess,
//                                        f32 transparency, u8 mode, 128-byte texture name,
//                                        128-byte alpha map name
//   (anything after the materials, such as animation, is not read)
#pragma once

#include <cstddef>

namespace lanivox::ms3d {

inline constexpr char kIdentifier[10] = {'M', 'S', '3', 'D', '0', '0', '0', '0', '0', '0'};
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr int kMinVersion = 3;
inline constexpr int kMaxVersion = 4;

inline constexpr std::size_t kCountSize = 2;
inline constexpr std::size_t kVertexSize = 15;
inline constexpr std::size_t kTriangleSize = 70;
inline constexpr std::size_t kGroupFixedSize = 36;  // plus 2 bytes per triangle index
inline constexpr std::size_t kMaterialSize = 361;

inline constexpr std::size_t kNameSize = 32;
inline constexpr std::size_t kTextureNameSize = 128;

// Offsets inside a vertex record.
inline constexpr std::size_t kVertexPosition = 1;
inline constexpr std::size_t kVertexBoneId = 13;

// Offsets inside a triangle record.
inline constexpr std::size_t kTriangleIndices = 2;
inline constexpr std::size_t kTriangleNormals = 8;
inline constexpr std::size_t kTriangleS = 44;
inline constexpr std::size_t kTriangleT = 56;

// Offsets inside a material record.
inline constexpr std::size_t kMaterialColours = 32;  // ambient, diffuse, specular, emissive
inline constexpr std::size_t kMaterialShininess = 96;
inline constexpr std::size_t kMaterialTexture = 105;

}  // namespace lanivox::ms3d
