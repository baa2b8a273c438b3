#pragma once
// Draws what the world's render data holds, for every enabled camera in depth order: the sky
// (blended by "_Blend"), meshes batched by mesh and material and drawn instanced (leaving out those
// wholly hidden behind large opaque ones), the sun with
// shadows at quality 2, point lights and headlight beams, fog, particles and line renderers.
// It only reads engine state.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render_data.h"
#include "platform/engine/world.h"
#include "render/gpu_cache.h"
#include "render/occlusion.h"
#include "render/particles.h"
#include "render/shader.h"
#include "render/transforms.h"

namespace render {

struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    int instances = 0;
    int cameras = 0;
    int pointLights = 0;
    int beams = 0;
    int occluded = 0;  // renderers left out as hidden behind nearer surfaces
    bool shadows = false;
};

// Material float properties the standard shader reads (besides colour, texture and offset).
inline constexpr const char* kEmissionProperty = "_Emission";  // 0..1: the texture glows by itself
inline constexpr const char* kSpecularProperty = "_Specular";  // 0..1: sun highlight
inline constexpr const char* kCutoffProperty = "_Cutoff";      // alpha test threshold
inline constexpr const char* kOpacityProperty = "_Opacity";    // transparent shader: extra fade
inline constexpr const char* kCullProperty = "_Cull";          // 0: two-sided; else back faces culled

class SceneRenderer {
  public:
    explicit SceneRenderer(Dialect dialect);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string* error);
    // Draws every camera of the world into the current framebuffer of `width` x `height` pixels.
    void Render(const engine::World& world, int width, int height);
    const FrameStats& stats() const { return stats_; }
    // Whether renderers hidden behind large opaque surfaces are left out (on by default; the
    // picture is the same either way).
    void SetOcclusionCulling(bool on) { occlusionCulling_ = on; }
    GpuCache& cache() { return *cache_; }

  private:
    enum class Pass { Opaque, Cutout, Transparent, Additive };
    struct Item {
        // Place in the collection: the last key of the draw order, so equal items keep one order
        // whatever else is collected (coplanar instances resolve their depth ties the same way).
        std::uint32_t order;
        const engine::MeshRenderer* renderer;
        const engine::Material* material;
        const GpuMesh* mesh;
        engine::Mat4 model;
        float depth;   // squared distance of the bounds' centre from the eye
        float radius;  // of the bounds in the world
        Pass pass;
    };
    struct Batch {
        const engine::MeshRenderer* renderer;
        const engine::Material* material;
        const GpuMesh* mesh;
        int first, count;
        Pass pass;
    };
    void GatherLights(const engine::World& world, const engine::Vec3& eye, int quality);
    // Visible renderers of a camera, or shadow casters in the light's volume when `cam` is null.
    void Collect(const engine::World& world, const engine::Camera* cam, const engine::Mat4& viewProj,
                 const engine::Vec3& eye);
    // Drops the collected renderers that the large opaque ones in front hide wholly.
    void CullHidden(const engine::Camera& cam, const engine::Mat4& viewProj, const engine::Mat4& proj);
    void BuildBatches();
    void DrawShadowMap(const engine::World& world, const engine::Camera& cam, const engine::Vec3& sunDir);
    void DrawSky(const engine::World& world, const engine::Mat4& viewProj, const engine::Vec3& eye);
    void DrawBatches(const engine::World& world, const engine::Mat4& viewProj, const engine::Vec3& eye,
                     bool transparent);
    void SetMaterial(const engine::Material& m, Pass pass);
    void UploadInstances();
    void BindInstanceAttributes(std::size_t firstInstance);

    Dialect dialect_;
    std::unique_ptr<GpuCache> cache_;
    Program mesh_, shadow_, sky_, lines_;
    ParticleRenderer particles_;
    PoseTable poses_;
    FrameStats stats_;
    std::unique_ptr<OcclusionBuffer> occlusion_;
    bool occlusionCulling_ = true;

    std::vector<Item> items_;
    struct Occluder {
        float depth;
        std::uint32_t item;
    };
    std::vector<Occluder> occluders_;
    std::vector<Batch> batches_;
    std::vector<engine::Mat4> instances_;
    std::vector<const engine::Camera*> cameras_;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;

    // Lights of the frame.
    struct PointLight {
        engine::Vec4 pos, color;
        float score;
    };
    std::vector<PointLight> points_, spots_;
    std::vector<engine::Vec4> spotDirs_;
    engine::Vec3 sunDir_{0, 1, 0}, sunColor_{0}, ambient_{0.5f};
    engine::Vec4 fog_{0};

    // Sun shadows.
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 2048;
    engine::Mat4 shadowMatrix_{1.0f};
    bool shadowOn_ = false;

    // Line renderers: one dynamic vertex buffer.
    GLuint lineVao_ = 0, lineVbo_ = 0;
    std::vector<float> lineVerts_;
    void DrawLines(const engine::World& world, const engine::Camera& cam, const engine::Mat4& viewProj,
                   const engine::Vec3& eye);
};

}  // namespace render
