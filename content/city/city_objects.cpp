/*
 * Makes the building blocks of the scene as child objects and reads a placement's attributes.
 * Part() and the invisible boxes start from Child(), and SolidBox() adds a collider to a Part().
 * The drawn box takes its size from the object's scale, while the invisible ones set it on the
 * collider.
 */
#include "content/city/city_objects.h"

#include <charconv>
#include <cmath>

namespace content::city {

// The angle is measured from map y towards map x, hence x before y: (0, 1) gives 0 degrees and (1,
// 0) gives 90. The length of `dir` doesn't matter, and (0, 0) gives no turn.
engine::Quat FacingRotation(engine::Vec2 dir) {
    return engine::Euler(0, glm::degrees(std::atan2(dir.x, dir.y)), 0);
}

engine::GameObject* Child(engine::World& w, engine::GameObject* parent, std::string name, engine::Vec3 pos,
                          float yawDegrees) {
    engine::GameObject* o = w.CreateObject(std::move(name), parent);
    o->localPosition = pos;
    if (yawDegrees != 0) o->localRotation = engine::Euler(0, yawDegrees, 0);
    return o;
}

engine::GameObject* Part(engine::World& w, engine::GameObject* parent, std::string name, const MeshPtr& mesh,
                         const MaterialPtr& material, engine::Vec3 pos, engine::Vec3 scale,
                         float yawDegrees) {
    engine::GameObject* o = Child(w, parent, std::move(name), pos, yawDegrees);
    o->localScale = scale;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->materials = {material};
    return o;
}

engine::GameObject* SolidBox(engine::World& w, engine::GameObject* parent, std::string name,
                             const MaterialPtr& material, engine::Vec3 pos, engine::Vec3 size,
                             float yawDegrees) {
    engine::GameObject* o =
        Part(w, parent, std::move(name), Assets().unitBox, material, pos, size, yawDegrees);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.5f, 0});  // the unit box stands on its origin; the object's scale sizes it
    return o;
}

engine::GameObject* StaticBox(engine::World& w, engine::GameObject* parent, std::string name,
                              engine::Vec3 pos, engine::Vec3 size, float yawDegrees) {
    engine::GameObject* o = Child(w, parent, std::move(name), pos, yawDegrees);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // Lifting the centre by half the height puts the base at `pos`: for a height of 3 the centre
    // is at 1.5.
    box->SetCenter({0, size.y * 0.5f, 0});
    return o;
}

engine::GameObject* TriggerBox(engine::World& w, engine::GameObject* parent, std::string name,
                               engine::Vec3 pos, engine::Vec3 size, float yawDegrees) {
    engine::GameObject* o = Child(w, parent, std::move(name), pos, yawDegrees);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize(size);
    box->SetCenter({0, size.y * 0.5f, 0});
    return o;
}

// An attribute that is present but empty comes back empty; the default is for a missing key.
std::string MapPlacement::Text(std::string_view key, std::string_view def) const {
    auto it = attrs.find(key);
    return it == attrs.end() ? std::string(def) : it->second;
}

float MapPlacement::Number(std::string_view key, float def) const {
    auto it = attrs.find(key);
    if (it == attrs.end()) return def;
    float v = def;
    // On failure from_chars leaves `v` alone, so text that is no number gives the default. Parsing
    // stops at the first character that doesn't fit: "3.5m" gives 3.5, while a leading space or
    // plus sign fails.
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
}

void MapPlacement::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("kind", &MapPlacement::kind, false);
    e.Field("id", &MapPlacement::id, false);
    e.Field("label", &MapPlacement::label, false);
    e.Field("road", &MapPlacement::road, false);
    e.Field("s", &MapPlacement::s, false);
    e.Field("side", &MapPlacement::side, false);
}

}  // namespace content::city
