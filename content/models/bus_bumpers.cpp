// The three front and three rear bumpers the garage sells, at the ends of the 12 m body.
#include <algorithm>
#include <string>

#include "content/models/bus_model.h"
#include "content/models/mesh_builder.h"

namespace models {

MeshPtr FrontBumperMesh(int index) {
    // Clamping before the key is built lets out-of-range indices share the mesh of the nearest
    // valid one, so -1 gives bumper 0.
    index = std::clamp(index, 0, kBumperCount - 1);
    return SharedMesh("front bumper " + std::to_string(index), [index] {
        MeshBuilder mb("front bumper");
        const float z = 6.0f;
        switch (index) {
            case 0:  // a plain bar
                // The front face of the body is at z = 6. The bar starts 5 cm behind it, so no gap
                // shows where they meet.
                mb.Box({-1.28f, 0.38f, z - 0.05f}, {1.28f, 0.66f, z + 0.16f});
                mb.SetColor(engine::Color(0.3f, 0.3f, 0.32f, 1));
                mb.Box({-1.2f, 0.32f, z}, {1.2f, 0.38f, z + 0.12f});
                break;
            case 1:  // bull bar with guards
                // Three tubes, 2.3 m long and centred, cross four posts. The posts start inside
                // the lower beam at 0.38 and end at 1.03, a little above the top tube.
                for (float y : {0.45f, 0.7f, 0.95f}) mb.CylinderX({0, y, z + 0.25f}, 0.04f, 2.3f, 8);
                for (float x : {-0.95f, -0.35f, 0.35f, 0.95f})
                    mb.CylinderY({x, 0.38f, z + 0.25f}, 0.045f, 0.65f, 8);
                mb.Box({-1.28f, 0.36f, z - 0.04f}, {1.28f, 0.5f, z + 0.28f});
                break;
            default:  // sport lip with fog lamps
                mb.Box({-1.3f, 0.34f, z - 0.05f}, {1.3f, 0.6f, z + 0.2f});
                // Moves the origin to the lower front edge of the bumper and tilts it by 25
                // degrees. The 0.18 m deep lip then slopes down, its front edge about 0.08 m
                // lower.
                mb.Push(glm::translate(engine::Mat4(1), engine::Vec3(0, 0.34f, z + 0.2f)) *
                        glm::rotate(engine::Mat4(1), glm::radians(25.0f), engine::Vec3(1, 0, 0)));
                mb.Box({-1.25f, -0.04f, -0.02f}, {1.25f, 0.0f, 0.18f});
                // Without this the fog lamps would inherit the lip's tilt and position.
                mb.Pop();
                mb.SetColor(engine::Color(1.6f, 1.5f, 1.0f, 1));
                for (float x : {-0.95f, 0.95f}) {
                    // DiscZ faces -z, so a half turn points the lamp forwards. It sits 5 mm in
                    // front of the bumper to avoid flicker.
                    mb.Push(glm::translate(engine::Mat4(1), engine::Vec3(x, 0.47f, z + 0.205f)) *
                            glm::rotate(engine::Mat4(1), glm::radians(180.0f), engine::Vec3(0, 1, 0)));
                    mb.DiscZ({0, 0, 0}, 0.08f, 12);
                    mb.Pop();
                }
                break;
        }
        return mb.Build();
    });
}

MeshPtr RearBumperMesh(int index) {
    index = std::clamp(index, 0, kBumperCount - 1);
    return SharedMesh("rear bumper " + std::to_string(index), [index] {
        MeshBuilder mb("rear bumper");
        // Here outwards is towards -z, so the first corner of each box is its outer end.
        const float z = -6.0f;
        switch (index) {
            case 0:
                mb.Box({-1.28f, 0.38f, z - 0.16f}, {1.28f, 0.64f, z + 0.05f});
                break;
            case 1:  // step bumper with a tow hook
                mb.Box({-1.28f, 0.36f, z - 0.3f}, {1.28f, 0.52f, z + 0.05f});
                mb.SetColor(engine::Color(0.2f, 0.2f, 0.2f, 1));
                // The hook begins where the step ends and reaches another 0.15 m back.
                mb.Box({-0.08f, 0.3f, z - 0.45f}, {0.08f, 0.38f, z - 0.3f});
                break;
            default:  // diffuser with fins
                mb.Box({-1.3f, 0.4f, z - 0.14f}, {1.3f, 0.66f, z + 0.05f});
                mb.SetColor(engine::Color(0.25f, 0.25f, 0.27f, 1));
                for (int i = 0; i < 7; ++i) {
                    // Seven fins, 0.3 m apart, run from x = -0.9 to 0.9. Their tops reach 2 cm
                    // into the panel, so they look attached.
                    const float x = -0.9f + 0.3f * static_cast<float>(i);
                    mb.Box({x - 0.02f, 0.3f, z - 0.3f}, {x + 0.02f, 0.42f, z});
                }
                break;
        }
        return mb.Build();
    });
}

}  // namespace models
