#pragma once
// Small builders for physics tests: static boxes, bodies, triggers, and a component that writes down
// every trigger and collision callback it hears.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics.h"

namespace physics_test {

using engine::Vec3;

// Records "enter:<other>", "exit:<other>" and "hit:<other>" with the physics step they arrived in.
class ContactLog : public engine::Component {
    BISKOTA_COMPONENT(ContactLog, engine::Component)
  public:
    explicit ContactLog(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other.go().name); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other.go().name); }
    void OnCollisionEnter(engine::Collision& c) override { Note("hit", c.gameObject->name); }
    std::vector<std::string> heard;
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : heard) n += e == entry;
        return n;
    }

  private:
    void Note(const char* what, const std::string& other) {
        std::string entry = go().name + " " + what + ":" + other;
        heard.push_back(std::string(what) + ":" + other);
        if (journal_) journal_->push_back(entry);
    }
    std::vector<std::string>* journal_;
};

inline engine::GameObject* StaticBox(engine::World& w, const std::string& name, Vec3 pos, Vec3 size,
                                     int layer = 0, bool trigger = false) {
    auto* o = w.CreateObject(name);
    o->layer = layer;
    o->SetPosition(pos);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
}

// A flat static ground: a two-triangle mesh, `half` metres each way around the origin at height y.
inline engine::GameObject* Ground(engine::World& w, float half = 200, float y = 0) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    auto* o = w.CreateObject("Ground");
    o->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    return o;
}

// A dynamic sphere body with no gravity, so tests can move it by velocity alone.
inline engine::Rigidbody* FloatingBall(engine::World& w, const std::string& name, Vec3 pos,
                                       float radius = 0.5f) {
    auto* o = w.CreateObject(name);
    o->SetPosition(pos);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->neverSleep = true;
    return rb;
}

// Runs physics steps through whole frames of exactly one fixed step each.
inline void Steps(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(w.fixedDeltaTime());
}

}  // namespace physics_test
