/*
 * Sets up the sky, fog, ambient light and weather of a driving scene. BuildEnvironment writes the
 * world's render settings, then assembles an inactive "Weather" object whose WeatherManager
 * receives the phase lengths, the ambient colours, the sun, the rain prefab and a drop-covered
 * pane fixed to the bus. An animator on that object and a light on its child are handed to
 * ThunderFlash. Switching the object on comes last, so its components wake with their fields set.
 */
#include "content/scenes_essential/environment.h"

#include <cmath>

#include "content/models/library.h"
#include "core/bus_element_assistant.h"
#include "world/bus_lamp_switch.h"
#include "world/particle_controller.h"
#include "world/thunder_flash.h"
#include "world/weather_manager.h"
#include "world/windscreen_drops.h"

namespace content {

namespace {

// Day and night of the cities: a full day, an evening of about two minutes, a short night.
constexpr float kDayDuration = 180;
constexpr float kNightDuration = 90;
constexpr float kTransitionDuration = 120;
const engine::Color kDayAmbient{0.78f, 0.8f, 0.86f, 1};
const engine::Color kNightAmbient{0.14f, 0.16f, 0.26f, 1};
const engine::Color kRainAmbient{0.36f, 0.38f, 0.42f, 1};

// Drops and runs of water on glass, alpha only (white), tileable.
std::shared_ptr<engine::Texture> DropsTexture() {
    auto t = std::make_shared<engine::Texture>();
    t->name = "windscreen drops";
    t->width = t->height = 128;
    t->rgba.assign(128 * 128 * 4, 0);
    // The fixed seed gives the same drop pattern on every run.
    engine::Random rng(42);
    for (int n = 0; n < 90; ++n) {
        const float cx = rng.Range(0.0f, 128.0f), cy = rng.Range(0.0f, 128.0f);
        const float r = rng.Range(1.2f, 3.6f);
        const float run = rng.value() < 0.25f ? rng.Range(4.0f, 14.0f) : 0.0f;  // a drop that ran down
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float dx = std::fabs(static_cast<float>(x) - cx), dy = static_cast<float>(y) - cy;
                // Distances wrap at the 128-texel edge, so a drop cut by one side continues on the
                // opposite one: a texel at x 126 lies 4, not 124, from a centre at 2.
                dx = std::min(dx, 128 - dx);
                dy = dy < 0 ? std::min(-dy, 128 + dy) : std::min(dy, 128 - dy);
                // Up to `run` texels from the centre the vertical distance counts as zero, which
                // stretches the disc into a streak; a run of 0 leaves a circle of radius r.
                const float along = std::clamp(dy, 0.0f, run);
                const float d = std::sqrt(dx * dx + (dy - along) * (dy - along)) / r;
                if (d >= 1) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4;
                // Alpha falls from 230 in the middle towards 90 at the rim; d = 0.5 gives 160.
                const auto a = static_cast<std::uint8_t>(std::min(255.0f, 90 + 140 * (1 - d)));
                t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = 235;
                // Where drops overlap the stronger alpha wins, so a later drop's faint rim cannot
                // cut into an earlier one.
                t->rgba[i + 3] = std::max(t->rgba[i + 3], a);
            }
    }
    return t;
}

// The drops sit just behind the windscreen, seen from the cab (scene data of the bus model's
// screen: 2.3 m wide, from 1.25 m to 2.55 m above the road, the front face at z 6).
engine::GameObject* BuildRainWindow(engine::World& w, engine::GameObject* bus) {
    auto* glass = models::AddEmpty(w, bus, "RainWindow", {0, 0, 5.96f});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "rain window";
    const float x = 1.15f, y0 = 1.25f, y1 = 2.55f;
    mesh->positions = {{-x, y0, 0}, {x, y0, 0}, {x, y1, 0}, {-x, y1, 0}};
    mesh->normals.assign(4, engine::Vec3(0, 0, -1));
    // Coordinates above 1 repeat the texture, about every 0.96 m across and 0.93 m up, which keeps
    // the drops nearly undistorted.
    mesh->uvs = {{0, 0}, {2.4f, 0}, {2.4f, 1.4f}, {0, 1.4f}};
    // By the right-hand rule both triangles face -z, towards the cab, in agreement with the
    // normals.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mesh->RecalculateBounds();
    auto mat = models::MakeMaterial("RainWindow", DropsTexture(), engine::Color(0.85f, 0.9f, 1, 0.8f),
                                    "transparent");
    mat->SetFloat("_Cull", 0);
    mat->SetFloat("_Opacity", 0);
    auto* r = glass->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    r->materials = {mat};
    r->castShadows = false;
    auto* drops = glass->AddComponent<WindscreenDrops>();
    // This is the material the renderer draws with, so changes made through it show on this pane.
    drops->dropMaterial = mat;
    if (auto* b = bus->GetComponent<BusElementAssistant>()) drops->wiperAnim = b->wiperAnim;
    glass->SetActive(false);
    return glass;
}

}  // namespace

// The prefab is created on first use and lives until the program ends, so the pointer
// WeatherManager keeps stays valid across scenes.
const engine::Prefab& RainTemplate() {
    static const engine::Prefab tpl{"Rain", [](engine::World& w) {
                                        auto* o = w.CreateObject("Rain");
                                        o->SetActive(false);
                                        auto* e = o->AddComponent<engine::ParticleEmitter>();
                                        e->kind = engine::ParticleEmitter::Kind::Rain;
                                        e->direction = {0.05f, -1, 0.02f};
                                        e->speed = 16;
                                        e->lifetime = 1.1f;
                                        e->size = 0.05f;
                                        e->color = {0.78f, 0.82f, 0.9f, 0.5f};
                                        e->area = {36, 2, 36};
                                        // Leaves headroom over the emission limit: 2000 drops a
                                        // second living 1.1 s each make about 2200 at once.
                                        e->maxParticles = 2400;
                                        auto* c = o->AddComponent<RainParticleController>();
                                        c->emissionRateLimit = 2000;
                                        o->SetActive(true);
                                        return o;
                                    }};
    return tpl;
}

engine::GameObject* BuildEnvironment(engine::World& w, engine::Light* sun, engine::GameObject* bus) {
    auto& rs = w.renderSettings();
    rs.skybox = models::MakeMaterial("Sky", nullptr, engine::Color(1), "sky");
    rs.skybox->SetFloat("_Blend", 0);
    rs.fog = true;
    rs.fogColor = {0.74f, 0.8f, 0.87f, 1};
    rs.fogDensity = 0.0035f;
    rs.ambientLight = kDayAmbient;

    engine::GameObject* env = w.CreateObject("Weather");
    env->SetActive(false);
    auto* thunder = env->AddComponent<engine::Animator>();
    thunder->AddState("Idle", 1, true);
    thunder->AddState("Thunder", 1.2f, false);
    thunder->Play("Idle");
    auto* weather = env->AddComponent<WeatherManager>();
    weather->dayNightCycle = true;
    weather->dayDuration = kDayDuration;
    weather->nightDuration = kNightDuration;
    weather->transitionDuration = kTransitionDuration;
    // The same colour as the initial ambient light above, so the two must change together.
    weather->defaultAmbientColor = kDayAmbient;
    weather->nightAmbientColor = kNightAmbient;
    weather->rainAmbientColor = kRainAmbient;
    weather->sceneLighting = sun;
    weather->rainTemplate = &RainTemplate();
    weather->rainWindow = BuildRainWindow(w, bus);

    auto* flashObj = w.CreateObject("Lightning", env);
    auto* flash = flashObj->AddComponent<engine::Light>();
    flash->type = engine::Light::Type::Point;
    flash->color = {0.85f, 0.9f, 1, 1};
    flash->range = 220;
    flash->intensity = 0;
    // The light starts dark and disabled, so no flash shows before the first stroke.
    flash->SetEnabled(false);
    auto* strokes = env->AddComponent<ThunderFlash>();
    strokes->anim = thunder;
    strokes->flash = flash;

    // The bus's headlights and lamp lenses follow the night and the rain.
    bus->AddComponent<BusLampSwitch>();
    env->SetActive(true);
    return env;
}

}  // namespace content
