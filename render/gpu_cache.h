#pragma once
// GPU copies of the engine's meshes and textures (and each mesh's occluder polygons), uploaded on
// first use and again when their version changes; entries whose engine object has gone are released by
// Sweep().

#include <memory>
#include <unordered_map>

#include "platform/engine/render_data.h"
#include "render/gl.h"
#include "render/occlusion.h"

namespace render {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool hasColors = false;
    std::uint64_t version = 0;
    std::weak_ptr<engine::Mesh> source;
    std::vector<OccluderPolygon> occluder;  // for hidden-object culling; empty: not an occluder
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<engine::Texture> source;
};

// Vertex layout of every mesh buffer: position, normal, uv, colour (attributes 0..3).
inline constexpr int kVertexFloats = 3 + 3 + 2 + 4;

class GpuCache {
  public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const GpuMesh* Mesh(const std::shared_ptr<engine::Mesh>& m);
    GLuint Texture(const std::shared_ptr<engine::Texture>& t);
    GLuint white() const { return white_; }
    // Releases entries whose engine object is gone.
    void Sweep();
    std::size_t meshCount() const { return meshes_.size(); }

  private:
    void Upload(GpuMesh& g, const engine::Mesh& m);
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const engine::Texture*, GpuTexture> textures_;
    std::vector<float> scratch_;
    GLuint white_ = 0;
};

// Sets the vertex attributes of a mesh buffer bound to GL_ARRAY_BUFFER.
void SetMeshAttributes();

}  // namespace render
