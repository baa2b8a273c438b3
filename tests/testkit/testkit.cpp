/*
 * Fixture support shared by the tests. A test's world is built only after static state has been
 * cleared and in-memory stores installed, and it is destroyed before the statics are cleared
 * again.
 */
#include "testkit/testkit.h"

#include <random>

#include "platform/save.h"

namespace testkit {

void ResetAll() {
    engine::ResetStatics();
    engine::InstallSettings(engine::MakeMemorySettings());
    save::Install(save::MakeMemoryStore());
    engine::log::ClearTail();
}

void WorldTest::SetUp() {
    ResetAll();
    world_ = std::make_unique<engine::World>(12345);
}

void WorldTest::TearDown() {
    world_.reset();
    engine::ResetStatics();
}

void WorldTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world_->Step(dt);
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("biskota-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error-code overload reports a failed removal in ec instead of throwing, which would end
    // the program from a destructor.
    std::filesystem::remove_all(path_, ec);
}

void WorldTest::FlatGround(float half) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // Both triangles face up: for 0, 2, 1 the edges (2h, 0, 2h) × (2h, 0, 0) give +y.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    world().CreateObject("Ground")->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
}

}  // namespace testkit
