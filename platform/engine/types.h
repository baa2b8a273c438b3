#pragma once
// Basic math types and the dynamic value used by the operation registry, messages and the console.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

class GameObject;
class Component;
class World;

// The roles the world keeps a list of (World::liveOfKind), so that no per-frame pass looks for them
// among all components. A class inherits its base's kind unless it names its own (kKind).
enum class ComponentKind : std::uint8_t {
    Plain,
    Camera,
    Renderer,
    Light,
    ParticleEmitter,
    LineRenderer,
    BeamProjector,
    Collider,
    Canvas,
    RectTransform,
    CanvasGroup,
    Image,
    Text,
    Selectable,  // buttons and toggles
    Slider,
    Rig,
    Count
};

// Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y (y is up, z forward).
Quat Euler(float x, float y, float z);
Quat Euler(const Vec3& degrees);
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)

// Our frame: x right, y up, z forward (left-handed as seen from the driver's seat).
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// A value passed to an operation by name: at most one simple argument.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, GameObject*>;

std::string ToString(const Value& v);
const char* TypeName(const Value& v);

}  // namespace engine
