#pragma once
// Small helpers for assembling city objects: drawn parts, static and trigger boxes, poses from the
// map plane, and the marker that carries a placement's map data.

#include <map>
#include <string>

#include "content/city/city_assets.h"
#include "content/map/road_network.h"
#include "content/models/mesh_builder.h"
#include "platform/engine.h"

namespace content::city {

using engine::Vec2;
using engine::Vec3;
using models::At;
using models::MeshBuilder;

// The rotation that turns an object's forward axis (+z) to a direction of the map plane.
engine::Quat FacingRotation(engine::Vec2 dir);
// A child object at a local position (and turn about y, degrees) without components.
engine::GameObject* Child(engine::World& w, engine::GameObject* parent, std::string name,
                          engine::Vec3 pos = {}, float yawDegrees = 0);
// A drawn part: a child with a MeshRenderer of a shared mesh and material, scaled.
engine::GameObject* Part(engine::World& w, engine::GameObject* parent, std::string name, const MeshPtr& mesh,
                         const MaterialPtr& material, engine::Vec3 pos, engine::Vec3 scale = engine::Vec3{1},
                         float yawDegrees = 0);
// A box of the shared unit mesh from `size` (x, y, z), its base at `pos`, with a static collider.
engine::GameObject* SolidBox(engine::World& w, engine::GameObject* parent, std::string name,
                             const MaterialPtr& material, engine::Vec3 pos, engine::Vec3 size,
                             float yawDegrees = 0);
// An invisible static box of `size`, its base at `pos` (for drawn models that bring no collider).
engine::GameObject* StaticBox(engine::World& w, engine::GameObject* parent, std::string name,
                              engine::Vec3 pos, engine::Vec3 size, float yawDegrees = 0);
// An invisible trigger box centred `size.y / 2` above `pos`.
engine::GameObject* TriggerBox(engine::World& w, engine::GameObject* parent, std::string name,
                               engine::Vec3 pos, engine::Vec3 size, float yawDegrees = 0);

// What the map file says about a placement: its kind, id, where it stands and its attributes. The
// game components of each facility read their settings from it.
class MapPlacement : public engine::Component {
    BISKOTA_COMPONENT(MapPlacement, engine::Component)
  public:
    std::string kind;   // the map file's word: "stop", "terminal", ...
    std::string id;     // the map file's id
    std::string label;  // the "name" attribute, when there is one
    std::string road;   // the road's id (empty at a node)
    float s = 0;        // distance along the road
    int side = 0;       // +1 forward carriageway, -1 backward, 0 both
    int line = 0;       // in the map file
    std::map<std::string, std::string, std::less<>> attrs;

    std::string Text(std::string_view key, std::string_view def = {}) const;
    float Number(std::string_view key, float def = 0) const;
    static void Expose(engine::Exposer& e);
};

}  // namespace content::city
