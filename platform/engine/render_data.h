#pragma once
// What the renderer reads: meshes, textures, materials, renderers, lights, cameras, particles,
// lines, beam projectors and the sky. All of it works without a window.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/types.h"

namespace engine {

struct Texture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows from the top
    std::uint64_t version = 0;       // bump after changing pixels
    bool repeat = true;
    bool filter = true;
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;  // optional per-vertex tint
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{0}, boundsMax{0};
    std::uint64_t version = 0;
    void RecalculateBounds();
    void RecalculateNormals();
};

// How a material is drawn. Set by name ("standard", "unlit", "transparent", "sky", "additive"; any
// other name draws as "standard"); the renderer reads the kind.
enum class ShaderKind : std::uint8_t { Standard, Unlit, Transparent, Sky, Additive };

class MaterialShader {
  public:
    MaterialShader() = default;
    MaterialShader(ShaderKind k) : kind_(k) {}
    MaterialShader(std::string_view name);
    MaterialShader(const char* name) : MaterialShader(std::string_view(name)) {}
    MaterialShader(const std::string& name) : MaterialShader(std::string_view(name)) {}
    ShaderKind kind() const { return kind_; }
    std::string_view name() const;
    bool operator==(ShaderKind k) const { return kind_ == k; }
    bool operator==(std::string_view n) const { return name() == n; }
    bool operator==(const char* n) const { return name() == n; }

  private:
    ShaderKind kind_ = ShaderKind::Standard;
};

struct Material {
    std::string name;
    MaterialShader shader;
    std::shared_ptr<Texture> mainTexture;
    Vec2 textureOffset{0};
    Vec2 textureScale{1};
    Color color{1};
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    bool enableInstancing = true;

    float GetFloat(std::string_view n, float def = 0) const;
    void SetFloat(const std::string& n, float v) { floats[n] = v; }
    Color GetColor(std::string_view n, Color def = Color{1}) const;
    void SetColor(const std::string& n, const Color& c) { colors[n] = c; }
};

// Anything drawn; gives the visibility notifications.
class Renderer : public Component {
    BISKOTA_COMPONENT(Renderer, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Renderer;
    // In the view of a camera of the world's last visibility pass.
    bool isVisible() const;
    // Local-space bounds; a sphere around them is tested against the cameras.
    Vec3 boundsMin{-0.5f}, boundsMax{0.5f};
    bool castShadows = true;
    bool receiveShadows = true;
    // The sphere round the bounds in world space.
    void WorldSphere(Vec3& centre, float& radius) const;
    // A MeshRenderer (the renderer draws its mesh).
    bool drawsMesh() const { return drawsMesh_; }

  protected:
    bool drawsMesh_ = false;

  private:
    friend class World;
    friend class RendererIndex;
    static constexpr int kNotIndexed = -2;
    bool visible_ = false;  // as the last visibility pass told the object's listeners
    int indexCell_ = kNotIndexed;
    int indexSlot_ = -1;
    std::uint64_t lastMoved_ = 0;
};

class MeshRenderer : public Renderer {
    BISKOTA_COMPONENT(MeshRenderer, Renderer)
  public:
    MeshRenderer() { drawsMesh_ = true; }
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    // The renderer's own copy of its first material (made on first use), as a per-object material.
    Material& material();
    void SetMesh(std::shared_ptr<Mesh> m);

  private:
    bool ownsMaterial_ = false;
};

class Light : public Component {
    BISKOTA_COMPONENT(Light, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Light;
    enum class Type { Directional, Point, Spot };
    Type type = Type::Point;
    Color color{1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    bool shadows = false;
};

// A camera's view volume taken once, to test many spheres against it (the visibility pass).
struct ViewVolume {
    Mat4 view{1};
    float nearClip = 0, farClip = 0;
    float tanX = 0, tanY = 0;  // side planes through the eye
    float lenX = 1, lenY = 1;  // their normals' lengths
    bool SphereVisible(const Vec3& centre, float radius) const;
};

class Camera : public Component {
    BISKOTA_COMPONENT(Camera, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::Camera;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;            // cameras draw in increasing depth
    Vec4 viewport{0, 0, 1, 1};  // normalized x, y, w, h
    Color backgroundColor{0.5f, 0.7f, 1, 1};
    std::uint32_t cullingMask = 0xffffffffu;
    bool clearDepthOnly = false;

    Mat4 view() const;
    Mat4 projection() const;
    // Screen pixels (origin bottom-left) and depth in metres along the view (negative: behind).
    Vec3 WorldToScreenPoint(const Vec3& p) const;
    // Whether a world-space sphere touches the view volume.
    bool SphereVisible(const Vec3& centre, float radius) const;
    ViewVolume viewVolume() const;
    float aspect() const;
};

class ParticleEmitter : public Component {
    BISKOTA_COMPONENT(ParticleEmitter, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::ParticleEmitter;
    enum class Kind { Rain, Flash, Smoke, Sparks };
    Kind kind = Kind::Flash;
    bool emitting = false;
    float rate = 10;  // particles per second
    float lifetime = 1;
    float speed = 1;
    float size = 0.2f;
    Color color{1};
    Vec3 direction{0, 1, 0};
    Vec3 area{1, 0, 1};  // spawn box size
    int maxParticles = 500;
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
};

class LineRenderer : public Component {
    BISKOTA_COMPONENT(LineRenderer, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::LineRenderer;
    std::vector<Vec3> points;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1}, endColor{1};
    bool useWorldSpace = true;
    std::shared_ptr<Material> material;
};

// Throws light (headlight beams) along the object's forward axis.
class BeamProjector : public Component {
    BISKOTA_COMPONENT(BeamProjector, Component)
  public:
    static constexpr ComponentKind kKind = ComponentKind::BeamProjector;
    float nearClipPlane = 0.1f;
    float farClipPlane = 20;  // reach, metres
    float fieldOfView = 40;
    Color color{1, 0.95f, 0.8f, 1};
    float intensity = 1;
};

struct RenderSettings {
    std::shared_ptr<Material> skybox;  // "_Blend" 0 day .. 1 night
    Color ambientLight{0.6f, 0.6f, 0.6f, 1};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogDensity = 0.004f;
    Light* sun = nullptr;
    int qualityLevel = 0;
    // Pictures the interface shows by name: an Image whose sprite names one draws that texture
    // (copied once into the interface's atlas, scaled to one of its cells).
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> pictures;
};

}  // namespace engine
