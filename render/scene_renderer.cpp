/*
 * Draws each camera's view of the world with OpenGL, in order of camera depth. Once per frame the
 * rig poses and particles are updated; then, for each camera, lights are gathered, renderers in
 * view collected into items, hidden ones dropped, and the rest sorted into instanced batches whose
 * matrices share one buffer. Opaque batches come first, then the sky, lines, transparent batches
 * and particles. The shadow pass goes through the same items, batches and instance buffer, so it
 * has to finish before the camera's own collection starts. Sun, ambient and fog values found while
 * gathering lights feed the mesh, sky and line draws.
 */
#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/shaders.h"

namespace render {

namespace {

// How strongly the scene's ambient colour and the sun light surfaces; chosen so that a white
// ambient plus the full sun does not wash the albedo out.
constexpr float kAmbientScale = 0.62f;
constexpr float kSunScale = 0.7f;
// Also the length of the spot arrays in DrawBatches, which are filled without a further check, so
// GatherLights has to trim its list to this.
constexpr int kMaxSpots = 4;
constexpr float kShadowHalfSize = 40.0f;
constexpr float kFlashRange = 7.0f, kFlashIntensity = 1.4f;  // light of a strobe point

// The result may not exceed 8, the size of the point light arrays that DrawBatches fills.
int MaxPointLights(int quality) {
    return quality >= 2 ? 8 : quality == 1 ? 4 : 2;
}

struct Frustum {
    engine::Vec4 planes[6];
    explicit Frustum(const engine::Mat4& m) {
        // glm stores columns, so the transpose gives the rows by index. A point is inside when -w
        // <= x <= w, which means that row 3 plus row 0 and row 3 minus row 0 are both
        // non-negative; y and z go the same way.
        const engine::Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(engine::Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane. One near a corner can pass while
    // outside, which costs a draw but loses nothing visible.
    bool Sphere(const engine::Vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(engine::Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Left-handed with clip depth from -1 to 1, the range that the near plane in Frustum and the bias
// matrix in DrawShadowMap count on. The field of view is vertical and in degrees.
engine::Mat4 Projection(const engine::Camera& cam, float aspect) {
    return glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane, cam.farClipPlane);
}

float SkyBlend(const engine::RenderSettings& rs) {
    return rs.skybox ? std::clamp(rs.skybox->GetFloat("_Blend", 0), 0.0f, 1.0f) : 0.0f;
}

// Rain clouds: 0 clear .. 1 overcast ("_Cloud"), lit by "_CloudLight".
float SkyCloud(const engine::RenderSettings& rs) {
    return rs.skybox ? std::clamp(rs.skybox->GetFloat("_Cloud", 0), 0.0f, 1.0f) : 0.0f;
}

}  // namespace

SceneRenderer::SceneRenderer(Dialect dialect) : dialect_(dialect) {}

SceneRenderer::~SceneRenderer() {
    if (!gl::Loaded()) return;
    if (instanceBuffer_) gl::DeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
    if (lineVao_) gl::DeleteVertexArrays(1, &lineVao_);
    if (lineVbo_) gl::DeleteBuffers(1, &lineVbo_);
}

bool SceneRenderer::Init(std::string* error) {
    if (!mesh_.Build(dialect_, shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!shadow_.Build(dialect_, shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    if (!sky_.Build(dialect_, shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!lines_.Build(dialect_, shaders::kColorVertex, shaders::kColorFragment, error)) return false;
    if (!particles_.Init(dialect_, error)) return false;
    cache_ = std::make_unique<GpuCache>();
    occlusion_ = std::make_unique<OcclusionBuffer>();
    gl::GenBuffers(1, &instanceBuffer_);
    // A core profile refuses to draw without a vertex array bound, so the sky, which reads no
    // attributes, gets an empty one.
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &lineVao_);
    gl::GenBuffers(1, &lineVbo_);
    gl::BindVertexArray(lineVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);

    // Sun shadow map (used at quality 2).
    gl::GenTextures(1, &shadowTex_);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadowFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A refused framebuffer is not an error: the zero handle makes Render leave shadows off, and
    // everything else goes on.
    if (!complete) {
        gl::DeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }

    items_.reserve(4096);
    occluders_.reserve(4096);
    batches_.reserve(1024);
    instances_.reserve(4096);
    cameras_.reserve(8);
    points_.reserve(64);
    spots_.reserve(16);
    spotDirs_.reserve(16);
    lineVerts_.reserve(4096);
    return true;
}

// Fills the light lists and the sun, ambient and fog values for one camera. It runs per camera
// because lights are ranked by their distance from its eye.
void SceneRenderer::GatherLights(const engine::World& world, const engine::Vec3& eye, int quality) {
    const engine::RenderSettings& rs = const_cast<engine::World&>(world).renderSettings();
    points_.clear();
    spots_.clear();
    spotDirs_.clear();
    const engine::Light* sun = rs.sun;
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::Light)) {
        if (!c) continue;
        const auto* l = static_cast<const engine::Light*>(c);
        if (l->type == engine::Light::Type::Directional) {
            // The sun set in the render settings wins; otherwise the first directional light found
            // serves, and further ones add nothing.
            if (!sun) sun = l;
            continue;
        }
        if (l->intensity <= 0 || l->range <= 0) continue;
        const engine::Vec3 p = l->go().position();
        // Distance over reach: a lamp 10 units away with range 20 scores 0.5 and goes before one 5
        // away with range 5, which scores 1. The range check above also keeps this from dividing
        // by zero.
        const float score = glm::length(p - eye) / l->range;
        const engine::Vec4 col{engine::Vec3(l->color) * l->intensity, 0};
        if (l->type == engine::Light::Type::Spot) {
            spots_.push_back({engine::Vec4(p, l->range), col, score});
            // spotDirs_ runs parallel to spots_, so both are pushed, swapped and cut together. The
            // w part is the cosine of half the cone angle: 60 degrees gives cos 30, about 0.866.
            spotDirs_.push_back(engine::Vec4(l->go().forward(), std::cos(glm::radians(l->spotAngle * 0.5f))));
        } else {
            points_.push_back({engine::Vec4(p, l->range), col, score});
        }
    }
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::ParticleEmitter)) {
        if (!c) continue;
        // A lit strobe point throws its colour round it like a small lamp.
        const auto* f = static_cast<const engine::ParticleEmitter*>(c);
        // Alpha only switches the lamp on or off here; it does not scale the light.
        if (f->kind != engine::ParticleEmitter::Kind::Flash || !f->emitting || f->color.w <= 0) continue;
        const engine::Vec3 p = f->go().position();
        points_.push_back({engine::Vec4(p, kFlashRange),
                           engine::Vec4(engine::Vec3(f->color) * kFlashIntensity, 0),
                           glm::length(p - eye) / kFlashRange});
    }
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::BeamProjector)) {
        if (!c) continue;
        const auto* b = static_cast<const engine::BeamProjector*>(c);
        if (b->intensity <= 0 || b->farClipPlane <= b->nearClipPlane) continue;
        const engine::Vec3 p = b->go().position();
        spots_.push_back({engine::Vec4(p, b->farClipPlane),
                          engine::Vec4(engine::Vec3(b->color) * b->intensity * 1.6f, 0),
                          glm::length(p - eye) / b->farClipPlane});
        spotDirs_.push_back(engine::Vec4(b->go().forward(), std::cos(glm::radians(b->fieldOfView * 0.5f))));
    }
    // Keep the nearest lights (relative to their reach).
    const auto byScore = [](const PointLight& a, const PointLight& b) { return a.score < b.score; };
    const std::size_t maxPoints = static_cast<std::size_t>(MaxPointLights(quality));
    if (points_.size() > maxPoints) {
        std::partial_sort(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(maxPoints),
                          points_.end(), byScore);
        points_.resize(maxPoints);
    }
    if (spots_.size() > static_cast<std::size_t>(kMaxSpots)) {
        // Sort spot lights and their directions together by score (few of them: simple selection).
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxSpots); ++i) {
            std::size_t best = i;
            for (std::size_t j = i + 1; j < spots_.size(); ++j)
                if (spots_[j].score < spots_[best].score) best = j;
            std::swap(spots_[i], spots_[best]);
            std::swap(spotDirs_[i], spotDirs_[best]);
        }
        spots_.resize(kMaxSpots);
        spotDirs_.resize(kMaxSpots);
    }
    ambient_ = engine::Vec3(rs.ambientLight) * kAmbientScale;
    // A sun from the render settings did not come through the live list, so its state is checked
    // here. When it is switched off there is no sunlight, even if another directional light
    // exists.
    if (sun && sun->enabled() && sun->gameObject()->activeInHierarchy()) {
        sunDir_ = -sun->go().forward();
        sunColor_ = engine::Vec3(sun->color) * sun->intensity * kSunScale;
        // Fades out over a short way down: a y of -0.1 leaves 0.6 of the light, -0.25 or lower
        // leaves none.
        if (sunDir_.y < 0) sunColor_ *= std::clamp(1 + sunDir_.y * 4, 0.0f, 1.0f);  // below the horizon
        sunColor_ *= 1 - SkyBlend(rs);  // the sky's night look has no sun
    } else {
        // The shaders still get a valid unit vector, while the black colour removes the light and
        // makes Render skip the shadow pass.
        sunDir_ = glm::normalize(engine::Vec3(0.3f, 1, 0.2f));
        sunColor_ = engine::Vec3(0);
    }
    if (rs.fog) {
        const float night = SkyBlend(rs);
        // Under rain clouds the haze takes their grey and thickens.
        const float cloud = SkyCloud(rs);
        const engine::Vec3 clear = engine::Vec3(rs.fogColor) * (1 - 0.75f * night);
        const float lit = rs.skybox ? rs.skybox->GetFloat("_CloudLight", 0.6f) : 0.6f;
        const engine::Vec3 grey = engine::Vec3(0.85f, 0.88f, 0.92f) * lit;
        // Full cloud replaces the clear colour with the grey and multiplies the density by 2.5;
        // half cloud mixes them evenly and gives 1.75.
        fog_ = engine::Vec4(glm::mix(clear, grey, cloud), rs.fogDensity * (1 + 1.5f * cloud));
    } else {
        fog_ = engine::Vec4(0);
    }
    // Overwritten for each camera, so after the frame these hold the last camera's counts.
    stats_.pointLights = static_cast<int>(points_.size());
    stats_.beams = static_cast<int>(spots_.size());
}

// Appends to items_ what one view shows, so the caller clears the list first. A null cam means the
// shadow pass: no layer mask, and only renderers that cast shadows and have a lit opaque or cutout
// material.
void SceneRenderer::Collect(const engine::World& world, const engine::Camera* cam,
                            const engine::Mat4& viewProj, const engine::Vec3& eye) {
    const Frustum frustum(viewProj);
    const bool forShadow = cam == nullptr;
    // Consecutive renderers often share a material: its pass is worked out once for them.
    const engine::Material* lastMaterial = nullptr;
    int lastPass = -1;  // -1: not drawn in this view
    auto passOf = [&](const engine::Material* mat) {
        if (mat == lastMaterial) return lastPass;
        lastMaterial = mat;
        Pass pass = Pass::Opaque;
        switch (mat->shader.kind()) {
            case engine::ShaderKind::Transparent:
                pass = Pass::Transparent;
                break;
            case engine::ShaderKind::Additive:
                pass = Pass::Additive;
                break;
            case engine::ShaderKind::Sky:
                return lastPass = -1;
            default:
                if (mat->GetFloat(kCutoffProperty, 0) > 0) pass = Pass::Cutout;
        }
        const bool unlit = mat->shader.kind() == engine::ShaderKind::Unlit;
        if (forShadow && (pass == Pass::Transparent || pass == Pass::Additive || unlit)) return lastPass = -1;
        return lastPass = static_cast<int>(pass);
    };
    auto add = [&](const engine::MeshRenderer& r, const engine::Mat4& model, bool tested) {
        if (!r.mesh || r.materials.empty() || !r.materials[0]) return;
        if (forShadow && !r.castShadows) return;
        const engine::GameObject& o = r.go();
        if (cam && !((cam->cullingMask >> (o.layer & 31)) & 1u)) return;
        const engine::Material* mat = r.materials[0].get();
        const int pass = passOf(mat);
        if (pass < 0) return;
        const engine::Vec3 lo = r.mesh->boundsMin, hi = r.mesh->boundsMax;
        // The box becomes a sphere: its centre goes through the matrix, and half its diagonal is
        // multiplied by the largest axis scale, so uneven scale is covered. A 2 by 2 by 2 box
        // scaled by 3 gets radius 1.732 * 3, about 5.2.
        const engine::Vec3 centre = engine::Vec3(model * engine::Vec4((lo + hi) * 0.5f, 1));
        const float scale =
            std::max({glm::length(engine::Vec3(model[0])), glm::length(engine::Vec3(model[1])),
                      glm::length(engine::Vec3(model[2]))});
        const float radius = glm::length(hi - lo) * 0.5f * scale;
        if (!tested && !frustum.Sphere(centre, radius)) return;
        const GpuMesh* gm = cache_->Mesh(r.mesh);
        if (!gm) return;
        // Squared distance, which is enough for sorting and needs no square root; CullHidden
        // relies on it being squared.
        const float depth = glm::dot(centre - eye, centre - eye);
        items_.push_back({static_cast<std::uint32_t>(items_.size()), &r, mat, gm, model, depth, radius,
                          static_cast<Pass>(pass)});
    };
    // The renderers that rig poses move, with their posed matrices; every other one from the index.
    for (const PoseTable::Posed& p : poses_.posed()) add(*p.renderer, p.world, false);
    // The query applies the frustum test itself, so add is told not to repeat it; posed renderers
    // are tested in add, at their posed position.
    world.rendererIndex().Query(
        [&](const engine::Vec3& centre, float radius) { return frustum.Sphere(centre, radius); },
        [&](engine::Renderer& r) {
            // Renderers with a posed matrix were added above; taking them here too would draw them
            // twice, once with the unposed matrix.
            if (!r.drawsMesh() || poses_.PosedMatrix(&r)) return;
            add(static_cast<const engine::MeshRenderer&>(r), r.go().localToWorld(), true);
        });
}

// Drops hidden entries from items_: the polygons of large opaque items go into the occlusion
// buffer, then the box of each item is tested against it. It needs the depth and radius worked out
// by Collect and has to run before BuildBatches.
void SceneRenderer::CullHidden(const engine::Camera& cam, const engine::Mat4& viewProj,
                               const engine::Mat4& proj) {
    // Occluders: opaque renderers that cover a few cells of the buffer at least, nearest first, so
    // that those already hidden add nothing.
    constexpr float kMinOccluderCells = 8;
    // proj[1][1] is the cotangent of half the field of view, so a radius times this, divided by
    // the distance, is the projected radius in buffer rows.
    const float focalCells = proj[1][1] * 0.5f * static_cast<float>(OcclusionBuffer::kHeight);
    occluders_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // Cutout surfaces have holes and blended ones show what is behind them, so neither may
        // hide anything.
        if (it.pass != Pass::Opaque) continue;
        const float cells = it.radius * focalCells;
        // Compares cells / distance with 8, squared on both sides because depth is a squared
        // distance. With focalCells at 100, a radius of 1 qualifies up to 12.5 units away.
        if (cells * cells < kMinOccluderCells * kMinOccluderCells * it.depth) continue;
        occluders_.push_back({it.depth, static_cast<std::uint32_t>(i)});
    }
    if (occluders_.empty()) return;
    std::sort(occluders_.begin(), occluders_.end(),
              [](const Occluder& a, const Occluder& b) { return a.depth < b.depth; });
    const engine::Vec3 eye = cam.go().position();
    occlusion_->Begin(viewProj, cam.nearClipPlane);
    for (const Occluder& o : occluders_) {
        const Item& it = items_[o.item];
        const engine::Mesh& mesh = *it.renderer->mesh;
        if (it.mesh->occluder.empty() || occlusion_->BoxHidden(mesh.boundsMin, mesh.boundsMax, it.model))
            continue;
        const bool twoSided = it.material->GetFloat(kCullProperty, 2) == 0;
        occlusion_->AddPolygons(it.mesh->occluder, it.model, eye, twoSided);
    }
    // Compacts in place: kept never passes the read position, so no unread item is overwritten,
    // and the survivors keep their sequence.
    std::size_t kept = 0;
    for (const Item& it : items_) {
        if (occlusion_->BoxHidden(it.renderer->mesh->boundsMin, it.renderer->mesh->boundsMax, it.model)) {
            ++stats_.occluded;
            continue;
        }
        items_[kept++] = it;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
}

void SceneRenderer::BuildBatches() {
    // Opaque first, grouped by material then mesh; transparent ones back to front.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // The pass is compared first, so each pass forms one run. Pointers serve as keys only to
        // bring equal materials and meshes together; their order has no meaning.
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.pass == Pass::Transparent || a.pass == Pass::Additive) {
            if (a.depth != b.depth) return a.depth > b.depth;
        } else {
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
        }
        // std::sort may leave equal items in any order, so the position at collection decides
        // ties; otherwise blended items at the same depth could swap from frame to frame.
        return a.order < b.order;
    });
    batches_.clear();
    instances_.clear();
    for (const Item& it : items_) {
        const bool sorted = it.pass == Pass::Transparent || it.pass == Pass::Additive;
        // An item extends the last batch when material, mesh and pass match and the material
        // allows instancing; blended items get a batch each. Three matching crates at the start
        // make one batch with first 0 and count 3, and the next batch starts at 3.
        const bool joins = !batches_.empty() && !sorted && batches_.back().material == it.material &&
                           batches_.back().mesh == it.mesh && batches_.back().pass == it.pass &&
                           it.material->enableInstancing;
        if (!joins)
            batches_.push_back(
                {it.renderer, it.material, it.mesh, static_cast<int>(instances_.size()), 0, it.pass});
        instances_.push_back(it.model);
        ++batches_.back().count;
    }
    UploadInstances();
}

void SceneRenderer::UploadInstances() {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(engine::Mat4);
    // Capacity counts matrices and at least doubles, so a growing scene reallocates rarely.
    // Refilling the buffer after the shadow pass does not disturb that pass, as GL carries out
    // commands in order.
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(engine::Mat4)),
                       nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Points attributes 4 to 7 at the four matrix columns, beginning with instance first. The settings
// go into the bound vertex array, so the mesh's own has to be bound before the call, and they are
// set anew for each batch.
void SceneRenderer::BindInstanceAttributes(std::size_t first) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int c = 0; c < 4; ++c) {
        const auto loc = static_cast<GLuint>(4 + c);
        gl::EnableVertexAttribArray(loc);
        gl::VertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Mat4),
            reinterpret_cast<void*>(first * sizeof(engine::Mat4) + static_cast<std::size_t>(c) * 16));
        gl::VertexAttribDivisor(loc, 1);
    }
}

void SceneRenderer::DrawShadowMap(const engine::World& world, const engine::Camera& cam,
                                  const engine::Vec3& sunDir) {
    // The centre lies 24 units ahead of the camera, so more of the map covers what is in front of
    // it than behind.
    const engine::Vec3 focus = cam.go().position() + cam.go().forward() * (kShadowHalfSize * 0.6f);
    // Snap the focus to whole shadow texels so the shadows do not shimmer as the camera moves.
    const float texel = 2 * kShadowHalfSize / static_cast<float>(shadowSize_);
    // A look-at matrix breaks down when up is parallel to the view direction, so a sun almost
    // overhead takes z as up.
    const engine::Vec3 up = std::fabs(sunDir.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
    engine::Mat4 lightView = glm::lookAtLH(focus + sunDir * 150.0f, focus, up);
    engine::Vec4 f = lightView * engine::Vec4(focus, 1);
    lightView = glm::translate(engine::Mat4(1), engine::Vec3(std::round(f.x / texel) * texel - f.x,
                                                             std::round(f.y / texel) * texel - f.y, 0)) *
                lightView;
    // The light stands 150 units from the focus, so depths from 1 to 320 take in casters up to 149
    // units towards the sun and surfaces 170 beyond the focus.
    const engine::Mat4 lightProj =
        glm::orthoLH_NO(-kShadowHalfSize, kShadowHalfSize, -kShadowHalfSize, kShadowHalfSize, 1.0f, 320.0f);
    const engine::Mat4 lightVP = lightProj * lightView;
    items_.clear();
    Collect(world, nullptr, lightVP, focus);
    BuildBatches();
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    // A clear obeys the scissor test and the depth mask, so both have to be set before it.
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves.
    gl::PolygonOffset(1.5f, 3.0f);
    gl::Disable(GL_CULL_FACE);
    shadow_.Use();
    gl::UniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE, &lightVP[0][0]);
    for (const Batch& b : batches_) {
        gl::BindVertexArray(b.mesh->vao);
        BindInstanceAttributes(static_cast<std::size_t>(b.first));
        gl::DrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Enable(GL_CULL_FACE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clip space to texture space.
    const engine::Mat4 bias =
        glm::translate(engine::Mat4(1), engine::Vec3(0.5f)) * glm::scale(engine::Mat4(1), engine::Vec3(0.5f));
    // Scaling by 0.5 and then adding 0.5 takes -1..1 to 0..1: -1 becomes 0 and 0.4 becomes 0.7.
    // DrawBatches hands the matrix to the mesh shader.
    shadowMatrix_ = bias * lightVP;
}

void SceneRenderer::DrawSky(const engine::World& world, const engine::Mat4& viewProj,
                            const engine::Vec3& eye) {
    const engine::RenderSettings& rs = const_cast<engine::World&>(world).renderSettings();
    if (!rs.skybox) return;
    const engine::Mat4 inv = glm::inverse(viewProj);
    sky_.Use();
    gl::UniformMatrix4fv(sky_.Uniform("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    gl::Uniform3f(sky_.Uniform("uEye"), eye.x, eye.y, eye.z);
    gl::Uniform1f(sky_.Uniform("uBlend"), SkyBlend(rs));
    gl::Uniform1f(sky_.Uniform("uThickness"), rs.skybox->GetFloat("_AtmosphereThickness", 1));
    gl::Uniform3f(sky_.Uniform("uSunDir"), sunDir_.x, sunDir_.y, sunDir_.z);
    const engine::Color tint = rs.skybox->color;
    gl::Uniform3f(sky_.Uniform("uTint"), tint.x, tint.y, tint.z);
    gl::Uniform1f(sky_.Uniform("uCloud"), SkyCloud(rs));
    gl::Uniform1f(sky_.Uniform("uCloudLight"), rs.skybox->GetFloat("_CloudLight", 0.6f));
    gl::Uniform4f(sky_.Uniform("uFog"), fog_.x, fog_.y, fog_.z, fog_.w);
    // The sky must leave no depth behind, or it could hide the lines and blended items drawn next.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);  // the screen-covering triangle winds either way
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    ++stats_.drawCalls;
    stats_.triangles += 1;
}

void SceneRenderer::SetMaterial(const engine::Material& m, Pass pass) {
    // DrawBatches leaves unit 1 active after binding the shadow map, so unit 0 has to be chosen
    // before the texture is bound.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, cache_->Texture(m.mainTexture));
    gl::Uniform4f(mesh_.Uniform("uColor"), m.color.x, m.color.y, m.color.z, m.color.w);
    gl::Uniform4f(mesh_.Uniform("uUvTransform"), m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                  m.textureOffset.y);
    const bool unlit = m.shader.kind() == engine::ShaderKind::Unlit || pass == Pass::Additive;
    const float cutoff = pass == Pass::Cutout ? m.GetFloat(kCutoffProperty, 0.5f) : 0.0f;
    // Packs emission, specular, the unlit flag and the alpha cutoff. Additive materials count as
    // unlit, and outside the cutout pass the cutoff is 0.
    gl::Uniform4f(mesh_.Uniform("uSurface"), m.GetFloat(kEmissionProperty, 0),
                  m.GetFloat(kSpecularProperty, 0.15f), unlit ? 1.0f : 0.0f, cutoff);
    gl::Uniform1f(mesh_.Uniform("uOpacity"),
                  pass == Pass::Transparent ? m.GetFloat(kOpacityProperty, 1) : 1.0f);
}

// Draws one half of batches_: Render calls it with false before the sky and with true after the
// lines. It needs the results of GatherLights and BuildBatches for this camera.
void SceneRenderer::DrawBatches(const engine::World&, const engine::Mat4& viewProj, const engine::Vec3& eye,
                                bool transparent) {
    mesh_.Use();
    gl::UniformMatrix4fv(mesh_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    gl::UniformMatrix4fv(mesh_.Uniform("uShadowMatrix"), 1, GL_FALSE, &shadowMatrix_[0][0]);
    gl::Uniform1i(mesh_.Uniform("uTex"), 0);
    gl::Uniform1i(mesh_.Uniform("uShadowMap"), 1);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl::Uniform4f(mesh_.Uniform("uShadow"), shadowOn_ ? 1.0f : 0.0f, 1.0f / static_cast<float>(shadowSize_),
                  0.0015f, 0);
    gl::Uniform3f(mesh_.Uniform("uAmbient"), ambient_.x, ambient_.y, ambient_.z);
    gl::Uniform3f(mesh_.Uniform("uSunDir"), sunDir_.x, sunDir_.y, sunDir_.z);
    gl::Uniform3f(mesh_.Uniform("uSunColor"), sunColor_.x, sunColor_.y, sunColor_.z);
    gl::Uniform3f(mesh_.Uniform("uEye"), eye.x, eye.y, eye.z);
    gl::Uniform4f(mesh_.Uniform("uFog"), fog_.x, fog_.y, fog_.z, fog_.w);
    engine::Vec4 pp[8], pc[8], sp[kMaxSpots], sd[kMaxSpots], sc[kMaxSpots];
    const int np = static_cast<int>(points_.size()), ns = static_cast<int>(spots_.size());
    // Copied out because glUniform4fv wants tightly packed vec4 values, while the light lists keep
    // position, colour and score together.
    for (int i = 0; i < np; ++i)
        pp[i] = points_[static_cast<std::size_t>(i)].pos, pc[i] = points_[static_cast<std::size_t>(i)].color;
    for (int i = 0; i < ns; ++i) {
        sp[i] = spots_[static_cast<std::size_t>(i)].pos;
        sc[i] = spots_[static_cast<std::size_t>(i)].color;
        sd[i] = spotDirs_[static_cast<std::size_t>(i)];
    }
    gl::Uniform1i(mesh_.Uniform("uPointCount"), np);
    if (np) {
        gl::Uniform4fv(mesh_.Uniform("uPointPos"), np, &pp[0][0]);
        gl::Uniform4fv(mesh_.Uniform("uPointColor"), np, &pc[0][0]);
    }
    gl::Uniform1i(mesh_.Uniform("uSpotCount"), ns);
    if (ns) {
        gl::Uniform4fv(mesh_.Uniform("uSpotPos"), ns, &sp[0][0]);
        gl::Uniform4fv(mesh_.Uniform("uSpotDir"), ns, &sd[0][0]);
        gl::Uniform4fv(mesh_.Uniform("uSpotColor"), ns, &sc[0][0]);
    }
    // Null makes the first batch set its material; after that, state changes only when the
    // material or the pass does.
    const engine::Material* bound = nullptr;
    Pass boundPass = Pass::Opaque;
    for (const Batch& b : batches_) {
        const bool isTransparent = b.pass == Pass::Transparent || b.pass == Pass::Additive;
        if (isTransparent != transparent) continue;
        if (b.material != bound || b.pass != boundPass) {
            if (transparent) {
                gl::Enable(GL_BLEND);
                gl::DepthMask(GL_FALSE);
                if (b.pass == Pass::Additive)
                    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                          GL_ONE_MINUS_SRC_ALPHA);
            }
            SetMaterial(*b.material, b.pass);
            bound = b.material;
            boundPass = b.pass;
        }
        gl::BindVertexArray(b.mesh->vao);
        if (!b.mesh->hasColors) {
            // Constant white stands in for missing vertex colours. The enable flag belongs to the
            // mesh's vertex array and the constant to the context, so both are set for each batch.
            gl::DisableVertexAttribArray(3);
            gl::VertexAttrib4f(3, 1, 1, 1, 1);
        } else {
            gl::EnableVertexAttribArray(3);
        }
        BindInstanceAttributes(static_cast<std::size_t>(b.first));
        // Back faces are culled in every pass, as meshes that show from both sides carry both faces;
        // a material with "_Cull" 0 is drawn two-sided.
        const bool twoSided = b.material->GetFloat(kCullProperty, 2) == 0;
        if (twoSided) gl::Disable(GL_CULL_FACE);
        gl::DrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        if (twoSided) gl::Enable(GL_CULL_FACE);
        ++stats_.drawCalls;
        stats_.instances += b.count;
        stats_.triangles += static_cast<long>(b.mesh->indexCount / 3) * b.count;
    }
    if (transparent) {
        gl::Disable(GL_BLEND);
        // The depth mask has to be on again before the next camera clears its depth, as a clear
        // with the mask off would leave the old values.
        gl::DepthMask(GL_TRUE);
    }
    gl::BindVertexArray(0);
}

// Turns each line into a ribbon of quads facing the eye, collected in lineVerts_ and drawn in one
// call. The ribbons are rebuilt for each camera, since their sideways direction depends on the
// eye.
void SceneRenderer::DrawLines(const engine::World& world, const engine::Camera& cam,
                              const engine::Mat4& viewProj, const engine::Vec3& eye) {
    lineVerts_.clear();
    bool additive = false;
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::LineRenderer)) {
        if (!c) continue;
        const auto* lr = static_cast<const engine::LineRenderer*>(c);
        // Two points are the least that make a segment, and they keep n - 1 below from being zero.
        if (lr->points.size() < 2 || !((cam.cullingMask >> (lr->go().layer & 31)) & 1u)) continue;
        if (lr->material && lr->material->shader.kind() == engine::ShaderKind::Additive) additive = true;
        const engine::Mat4 m = lr->useWorldSpace ? engine::Mat4(1.0f) : lr->go().localToWorld();
        const std::size_t n = lr->points.size();
        auto at = [&](std::size_t i) { return engine::Vec3(m * engine::Vec4(lr->points[i], 1)); };
        const engine::Color tint = lr->material ? lr->material->color : engine::Color(1);
        engine::Vec3 prevL{0}, prevR{0};
        engine::Color prevC{0};
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const engine::Vec3 p = at(i);
            // Inner points take their direction from the previous to the next point, the ends from
            // their only neighbour.
            const engine::Vec3 tangent = at(std::min(i + 1, n - 1)) - at(i > 0 ? i - 1 : 0);
            // Perpendicular to both the line and the direction to the eye, which turns the flat
            // side to the camera. If the points coincide or the line heads straight at the eye,
            // the product vanishes and the x axis is used instead.
            engine::Vec3 side = glm::cross(tangent, eye - p);
            const float sl = glm::length(side);
            side = sl > 1e-6f ? side / sl : engine::Vec3(1, 0, 0);
            // Half the width, interpolated by point index and not by length: with widths 0.2 to
            // 0.6 and three points, the middle one has t 0.5 and w 0.2.
            const float w = (lr->startWidth + (lr->endWidth - lr->startWidth) * t) * 0.5f;
            const engine::Color col = (lr->startColor + (lr->endColor - lr->startColor) * t) * tint;
            const engine::Vec3 l = p - side * w, r = p + side * w;
            if (i > 0) {
                auto v = [&](const engine::Vec3& q, const engine::Color& cc) {
                    lineVerts_.insert(lineVerts_.end(), {q.x, q.y, q.z, cc.x, cc.y, cc.z, cc.w});
                };
                // Two triangles per segment that reuse the edge of the last point, so neighbouring
                // segments join without a gap.
                v(prevL, prevC), v(prevR, prevC), v(r, col);
                v(prevL, prevC), v(r, col), v(l, col);
            }
            prevL = l, prevR = r, prevC = col;
        }
    }
    if (lineVerts_.empty()) return;
    gl::BindVertexArray(lineVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVerts_.size() * sizeof(float)),
                   lineVerts_.data(), GL_STREAM_DRAW);
    lines_.Use();
    gl::UniformMatrix4fv(lines_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    gl::Uniform3f(lines_.Uniform("uEye"), eye.x, eye.y, eye.z);
    gl::Uniform4f(lines_.Uniform("uFog"), fog_.x, fog_.y, fog_.z, fog_.w);
    // Line vertices carry no normal, so all lines share one flat light. Dividing by kAmbientScale
    // restores the scene's own ambient: white without a sun gives 0.7, and the sum is capped at 1.
    const engine::Vec3 light = glm::min(ambient_ / kAmbientScale * 0.7f + sunColor_ * 0.4f, engine::Vec3(1));
    gl::Uniform3f(lines_.Uniform("uLight"), light.x, light.y, light.z);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVerts_.size() / 7));
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long>(lineVerts_.size() / 21);
}

void SceneRenderer::Render(const engine::World& world, int width, int height) {
    stats_ = FrameStats{};
    const engine::RenderSettings& rs = const_cast<engine::World&>(world).renderSettings();
    // Poses have to be ready before the first Collect, which reads them. Particles advance here,
    // outside the camera loop, so several cameras do not age them more than once per frame.
    poses_.Build(world);
    particles_.Update(world);

    cameras_.clear();
    for (engine::Component* c : world.liveOfKind(engine::ComponentKind::Camera))
        if (c) cameras_.push_back(static_cast<const engine::Camera*>(c));
    // Few cameras: an insertion sort keeps equal depths in order and, unlike std::stable_sort,
    // needs no buffer.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    gl::FrontFace(GL_CW);  // our frame is left-handed: front faces wind clockwise on screen
    gl::CullFace(GL_BACK);
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (cameras_.empty()) {
        gl::Viewport(0, 0, width, height);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    bool firstCamera = true;
    for (const engine::Camera* cam : cameras_) {
        const engine::GameObject& co = cam->go();
        const engine::Vec3 eye = co.position();
        const int vx = static_cast<int>(cam->viewport.x * static_cast<float>(width));
        const int vy = static_cast<int>(cam->viewport.y * static_cast<float>(height));
        // Viewports are fractions of the window. The minimum of 1 keeps the aspect ratio below
        // from dividing by zero, as it would in a window of height 0.
        const int vw = std::max(1, static_cast<int>(cam->viewport.z * static_cast<float>(width)));
        const int vh = std::max(1, static_cast<int>(cam->viewport.w * static_cast<float>(height)));
        const engine::Mat4 view = cam->view();
        const engine::Mat4 proj = Projection(*cam, static_cast<float>(vw) / static_cast<float>(vh));
        const engine::Mat4 viewProj = proj * view;
        ++stats_.cameras;

        GatherLights(world, eye, rs.qualityLevel);
        // Only the first camera gets shadows, as there is a single map and it is placed around one
        // camera. Night or a sun below the horizon can bring sunColor_ near black, which saves the
        // pass.
        shadowOn_ = firstCamera && rs.qualityLevel >= 2 && shadowFbo_ && glm::length(sunColor_) > 0.01f;
        if (shadowOn_) DrawShadowMap(world, *cam, sunDir_);
        stats_.shadows = stats_.shadows || shadowOn_;

        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(vx, vy, vw, vh);
        // A clear ignores the viewport but respects the scissor, which keeps it within this
        // camera's rectangle.
        gl::Scissor(vx, vy, vw, vh);
        gl::Enable(GL_SCISSOR_TEST);
        const engine::Color bg = cam->backgroundColor;
        gl::ClearColor(bg.x, bg.y, bg.z, 1);
        // With clearDepthOnly the picture of earlier cameras stays and this one is laid over it;
        // the sky is left out below for the same reason.
        gl::Clear(cam->clearDepthOnly ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));

        items_.clear();
        Collect(world, cam, viewProj, eye);
        // A small view (a minimap, a mirror) has too few pixels to hide much in: the buffer would
        // cost more than it saves.
        const bool largeView = 4 * vw * vh >= width * height;
        // In a window of 1280 by 720, a view of 640 by 360 just counts as large, since 4 * 230400
        // equals 921600; one of 320 by 180 does not.
        if (occlusionCulling_ && largeView) CullHidden(*cam, viewProj, proj);
        BuildBatches();
        // Opaque surfaces fill the depth buffer first, so blended items behind them are rejected
        // and the others mix with finished colours.
        DrawBatches(world, viewProj, eye, false);
        if (!cam->clearDepthOnly) DrawSky(world, viewProj, eye);
        DrawLines(world, *cam, viewProj, eye);
        DrawBatches(world, viewProj, eye, true);
        stats_.drawCalls += particles_.Draw(view, proj, eye);
        gl::Disable(GL_SCISSOR_TEST);
        firstCamera = false;
    }
    // Runs after the last draw of the frame, as items_ and batches_ hold mesh pointers taken from
    // the cache. A frame without cameras returns earlier and does not get here.
    if (world.frameCount() % 600 == 0) cache_->Sweep();
}

}  // namespace render
