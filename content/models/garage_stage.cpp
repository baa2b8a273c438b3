/*
 * Assembles the garage scene under one root, with the floor at y = 0 and the stage's centre at the
 * origin. Meshes and materials are fetched from the library by fixed keys, so their makers run
 * only while a key is not stored yet, but the scene objects are new on every call. The plate is a
 * child of the turntable, so turning the turntable carries it along.
 */
#include "content/models/garage_stage.h"

#include <glm/gtc/quaternion.hpp>

#include "content/models/mesh_builder.h"
#include "content/models/painter.h"
#include "content/models/textures.h"

namespace models {

GarageStageParts BuildGarageStage(engine::World& world, engine::GameObject* parent) {
    GarageStageParts g;
    g.root = world.CreateObject("GarageStage", parent);
    auto room = SharedMesh("garage room", [] {
        MeshBuilder mb("garage room");
        // The floor and three walls seen from inside; the camera's side stays open.
        mb.SetColor(Color(0.32f, 0.33f, 0.35f, 1));
        // The rect counts texture repeats: 28 units over 7 and 24 units over 6 both give one
        // repeat per 4 units, so the pattern keeps its proportions.
        mb.QuadFacing({-14, 0, 12}, {14, 0, 12}, {14, 0, -12}, {-14, 0, -12}, {0, 1, 0}, UvRect{0, 0, 7, 6});
        mb.SetColor(Color(0.82f, 0.83f, 0.85f, 1));
        mb.QuadFacing({-14, 7, -12}, {14, 7, -12}, {14, 0, -12}, {-14, 0, -12}, {0, 0, 1});
        mb.QuadFacing({-14, 7, 12}, {-14, 7, -12}, {-14, 0, -12}, {-14, 0, 12}, {1, 0, 0});
        mb.QuadFacing({14, 7, -12}, {14, 7, 12}, {14, 0, 12}, {14, 0, -12}, {-1, 0, 0});
        // A yellow line round the stage.
        mb.SetColor(Color(0.95f, 0.8f, 0.15f, 1));
        for (int i = 0; i < 24; ++i) {
            // Strip i is turned by 15 * i degrees, so 24 strips go once round; without the
            // matching Pop the turns would add up.
            mb.Push(glm::rotate(engine::Mat4(1), glm::radians(15.0f * static_cast<float>(i)), Vec3(0, 1, 0)));
            mb.QuadFacing({-0.9f, 0.01f, 7.3f}, {0.9f, 0.01f, 7.3f}, {0.9f, 0.01f, 7.1f},
                          {-0.9f, 0.01f, 7.1f}, {0, 1, 0}, UvRect{0.01f, 0.01f, 0.02f, 0.02f});
            mb.Pop();
        }
        return mb.Build();
    });
    AddPart(world, g.root, "Room", room,
            SharedMaterial("garage floor", [] { return MakeMaterial("GarageFloor", ConcreteTexture()); }));
    auto disc = SharedMesh("turntable", [] {
        MeshBuilder mb("turntable");
        mb.SetColor(Color(0.55f, 0.56f, 0.6f, 1));
        mb.CylinderY({0, 0, 0}, 7.0f, 0.12f, 32, {0.01f, 0.01f, 0.02f, 0.02f});
        return mb.Build();
    });
    g.turntable = AddEmpty(world, g.root, "Turntable");
    auto* plate = AddPart(world, g.turntable, "Plate", disc, ColorMaterial("Turntable", Color(1)));
    plate->GetComponent<engine::MeshRenderer>()->castShadows = false;
    plate->localPosition = {0, -0.12f, 0};  // the bus stands on the plate's top, at the origin
    // The sign is 8 by 2 units around height 5.2, so it ends at 6.2, below the wall's top at 7,
    // and hangs 0.05 in front of the back wall.
    AddPart(world, g.root, "Sign",
            SharedMesh("garage sign",
                       [] {
                           MeshBuilder mb("garage sign");
                           mb.QuadFacing({4, 1, 0}, {-4, 1, 0}, {-4, -1, 0}, {4, -1, 0},
                                         {0, 0, 1});  // left end (+x) first
                           return mb.Build();
                       }),
            SharedMaterial("garage sign",
                           [] {
                               auto m = MakeMaterial("GarageSign", SignTexture("GARASI", Rgb(25, 60, 140)));
                               m->SetFloat("_Emission", 0.4f);
                               return m;
                           }),
            {0, 5.2f, -11.95f});
    for (float x : {-6.0f, 6.0f}) {
        auto* lamp = AddEmpty(world, g.root, x < 0 ? "LampLeft" : "LampRight", {x, 6.5f, 4});
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Point;
        light->range = 18;
        light->intensity = 1.2f;
        light->color = Color(1, 0.97f, 0.9f, 1);
    }
    const Vec3 eye{-9.5f, 3.2f, 11.0f};
    // The eye is inside the room, at z = 11 of 12, and aims 1.5 above the stage's centre; the
    // direction must not become parallel to the up vector.
    g.viewPoint = AddEmpty(world, g.root, "ViewPoint", eye,
                           glm::quatLookAtLH(glm::normalize(Vec3(0, 1.5f, 0) - eye), Vec3(0, 1, 0)));
    return g;
}

}  // namespace models
