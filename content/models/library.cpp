/*
 * Keeps one map of meshes and one of materials, each from key to shared pointer, and builds an
 * entry the first time its key is asked for. The helpers that add objects to a world put such
 * shared resources on new child objects. A change to a shared material therefore shows on every
 * object that uses it.
 */
#include "content/models/library.h"

#include <fmt/format.h>

#include <map>

#include "platform/engine/static_state.h"

namespace models {

namespace {

template <class T>
std::map<std::string, std::shared_ptr<T>>& Store() {
    // Each T has its own map, so a mesh and a material may both use the key "garage sign".
    static std::map<std::string, std::shared_ptr<T>> store;
    // Registered once, on the first use for this T. Clearing drops only the map's references;
    // objects that still hold a mesh or material keep it alive.
    static const bool reset = engine::OnReset([] { Store<T>().clear(); });
    (void)reset;
    return store;
}

template <class T>
std::shared_ptr<T> Get(const std::string& key, const std::function<std::shared_ptr<T>()>& make) {
    auto& s = Store<T>();
    auto it = s.find(key);
    if (it != s.end()) return it->second;
    // make() is evaluated before s[key] inserts, so a maker that throws leaves no empty entry
    // behind. On a later call with the same key the maker is ignored, even if it would build
    // something else.
    return s[key] = make();
}

}  // namespace

MeshPtr SharedMesh(const std::string& key, const std::function<MeshPtr()>& make) {
    return Get<engine::Mesh>(key, make);
}

MaterialPtr SharedMaterial(const std::string& key, const std::function<MaterialPtr()>& make) {
    return Get<engine::Material>(key, make);
}

MaterialPtr MakeMaterial(const std::string& name, std::shared_ptr<engine::Texture> texture,
                         engine::Color color, const std::string& shader) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->mainTexture = std::move(texture);
    m->color = color;
    m->shader = shader;
    return m;
}

MaterialPtr ColorMaterial(const std::string& name, engine::Color color, const std::string& shader) {
    // Three decimals go into the key, so 0.5001 and 0.5002 both become 0.500 and share the
    // material made first.
    const std::string key = fmt::format("colour:{:.3f},{:.3f},{:.3f},{:.3f}:{}:{}", color.x, color.y, color.z,
                                        color.w, shader, name);
    return SharedMaterial(key, [&] { return MakeMaterial(name, nullptr, color, shader); });
}

engine::GameObject* AddPart(engine::World& world, engine::GameObject* parent, const std::string& name,
                            MeshPtr mesh, MaterialPtr material, engine::Vec3 position,
                            engine::Quat rotation) {
    engine::GameObject* o = AddEmpty(world, parent, name, position, rotation);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->materials.push_back(std::move(material));
    return o;
}

engine::GameObject* AddEmpty(engine::World& world, engine::GameObject* parent, const std::string& name,
                             engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* o = world.CreateObject(name, parent);
    o->localPosition = position;
    o->localRotation = rotation;
    return o;
}

}  // namespace models
