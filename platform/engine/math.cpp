/*
 * Converts between Euler angles in degrees and quaternions, and turns a Value into text for
 * messages. Euler() and EulerAngles() must agree on the rotation order.
 */
#include <fmt/format.h>

#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

namespace engine {

Quat Euler(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), kRight);
    const Quat qy = glm::angleAxis(glm::radians(y), kUp);
    const Quat qz = glm::angleAxis(glm::radians(z), kForward);
    // Read right to left: a vector is turned by z first, then x, then y.
    return glm::normalize(qy * qx * qz);
}

Quat Euler(const Vec3& d) {
    return Euler(d.x, d.y, d.z);
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in float, which must
    // become 0.
    if (r >= 360.0f) r -= 360.0f;
    if (r == 0.0f) r = 0.0f;  // no "-0"
    return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    // Inverse of Euler(): q = qy * qx * qz.
    const Quat q = glm::normalize(qIn);
    const Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    // Near straight up or down y and z turn about the same axis, so the other branch gives the
    // whole turn to y. An x of 89.5 has a sine of about 0.99996 and comes back as 90.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

std::string ToString(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{:g}", f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec3& p) const {
            return fmt::format("({:g}, {:g}, {:g})", p.x, p.y, p.z);
        }
        std::string operator()(GameObject* o) const { return o ? o->name : "null"; }
    };
    return std::visit(V{}, v);
}

const char* TypeName(const Value& v) {
    // Indexed by the variant's position, so the names must stay in the order of Value's
    // alternatives.
    static const char* names[] = {"none", "bool", "int", "float", "string", "vector", "object"};
    return names[v.index()];
}

}  // namespace engine
