/*
 * Works out mesh bounds and normals, material lookups, renderer spheres and camera maths. A mesh's
 * bounds feed its renderer's world sphere, which isVisible tests against the last visibility pass.
 * A camera packs its view matrix and field of view into a ViewVolume, whose sphere test also
 * answers Camera::SphereVisible.
 */
#include "platform/engine/render_data.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/world.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    boundsMin = boundsMax = positions[0];
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    // Indices left over after the last full triple are ignored; each index used must be below
    // positions.size().
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Clockwise front faces as seen from outside (left-handed frame).
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product's length is twice the triangle's area, so larger triangles weigh more
        // in a shared vertex's normal.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float l = glm::length(n);
        // Vertices with no triangle, or only degenerate ones, get straight up instead of a
        // division by zero.
        n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
    }
}

namespace {
// Must stay in the order of ShaderKind, since the position here is cast to the kind and back.
constexpr std::string_view kShaderNames[] = {"standard", "unlit", "transparent", "sky", "additive"};
}

MaterialShader::MaterialShader(std::string_view n) {
    for (std::size_t i = 0; i < std::size(kShaderNames); ++i)
        if (kShaderNames[i] == n) kind_ = static_cast<ShaderKind>(i);
}

std::string_view MaterialShader::name() const {
    return kShaderNames[static_cast<std::size_t>(kind_)];
}

float Material::GetFloat(std::string_view n, float def) const {
    auto it = floats.find(n);
    return it == floats.end() ? def : it->second;
}

Color Material::GetColor(std::string_view n, Color def) const {
    auto it = colors.find(n);
    return it == colors.end() ? def : it->second;
}

void Renderer::WorldSphere(Vec3& centre, float& radius) const {
    const GameObject& o = go();
    centre = o.TransformPoint((boundsMin + boundsMax) * 0.5f);
    // Scales each axis by itself: a unit cube scaled (2, 1, 1) has half extents (1, 0.5, 0.5) and
    // radius 1.22.
    radius = glm::length((boundsMax - boundsMin) * 0.5f * glm::abs(o.lossyScale()));
}

bool Renderer::isVisible() const {
    // The flag from the last pass answers for objects with listeners and for inactive renderers;
    // otherwise the sphere is tested now.
    if (go().hasVisibilityListeners() || !isActiveAndEnabled()) return visible_;
    Vec3 centre;
    float radius;
    WorldSphere(centre, radius);
    return world().SeenInLastPass(centre, radius);
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Copying before handing it out keeps changes from reaching other renderers that share the
        // material.
        materials.empty() ? materials.push_back(std::make_shared<Material>())
                          : void(materials[0] = std::make_shared<Material>(*materials[0]));
        ownsMaterial_ = true;
    }
    return *materials[0];
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    mesh = std::move(m);
    // A null mesh leaves the previous bounds in place.
    if (mesh) {
        boundsMin = mesh->boundsMin;
        boundsMax = mesh->boundsMax;
    }
    if (gameObject()) world().RendererResized(*this);  // its sphere in the renderer index changes
}

float Camera::aspect() const {
    const World& w = world();
    const float wpx = static_cast<float>(w.screenWidth) * viewport.z;
    const float hpx = static_cast<float>(w.screenHeight) * viewport.w;
    // Half of a 1920x1080 screen gives 960 / 1080 = 0.89; a zero height gives 1.
    return hpx > 0 ? wpx / hpx : 1.0f;
}

Mat4 Camera::view() const {
    const GameObject& o = go();
    // Our frame is left-handed (z forward); look along +z.
    return glm::lookAtLH(o.position(), o.position() + o.forward(), o.up());
}

Mat4 Camera::projection() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& p) const {
    const Vec4 v = view() * Vec4(p, 1);
    const Vec4 clip = projection() * v;
    const World& w = world();
    const float wpx = static_cast<float>(w.screenWidth), hpx = static_cast<float>(w.screenHeight);
    // In this projection clip.w is the depth along the view, so a point level with the eye would
    // divide by zero.
    if (std::fabs(clip.w) < 1e-9f) return {0, 0, v.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Maps -1..1 to the viewport, then to pixels: ndc.x = 0 in a full viewport 1920 wide gives
    // 960.
    return {(viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z) * wpx,
            (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w) * hpx, v.z};
}

ViewVolume Camera::viewVolume() const {
    ViewVolume v;
    v.view = view();
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    v.tanX = v.tanY * aspect();
    v.lenX = std::sqrt(1 + v.tanX * v.tanX);
    v.lenY = std::sqrt(1 + v.tanY * v.tanY);
    return v;
}

bool ViewVolume::SphereVisible(const Vec3& centre, float radius) const {
    const Vec4 v = view * Vec4(centre, 1);
    const float z = v.z;
    // Spheres wholly nearer than the near plane or beyond the far plane are out.
    if (z + radius < nearClip || z - radius > farClip) return false;
    // Distance from the side planes, each through the eye.
    auto outside = [&](float coord, float t, float len) { return (std::fabs(coord) - z * t) / len > radius; };
    return !outside(v.x, tanX, lenX) && !outside(v.y, tanY, lenY);
}

bool Camera::SphereVisible(const Vec3& centre, float radius) const {
    return viewVolume().SphereVisible(centre, radius);
}

}  // namespace engine
