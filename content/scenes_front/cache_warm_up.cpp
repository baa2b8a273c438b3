/*
 * Supplies the painting jobs for the lobby's and the cities' textures and runs such a list one job
 * per frame. LoadingController in front_scenes.cpp stores the list in a CacheWarmUp, whose Update
 * then works through it with a counter. The jobs drop what the texture functions return, so they
 * help only because a painted texture is kept for whoever asks for it next.
 */
#include "content/scenes_front/cache_warm_up.h"

#include "content/city/city_textures.h"
#include "content/models/bus_model.h"
#include "content/models/mesh_picture.h"
#include "content/models/textures.h"

namespace content {

void CacheWarmUp::Update() {
    // The counter moves on before the step runs. Once it reaches the list's size, or when the list
    // is empty, a frame does nothing.
    if (done < static_cast<int>(steps.size())) steps[static_cast<std::size_t>(done++)]();
}

void CacheWarmUp::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("done", &CacheWarmUp::done);
}

std::vector<std::function<void()>> TexturePaintingSteps() {
    std::vector<std::function<void()>> steps;
    // The lobby: the liveries (the largest), the rims and the bumpers' pictures.
    for (int i = 0; i < models::kLiveryCount; ++i) steps.push_back([i] { models::LiveryTexture(i); });
    steps.push_back([] {
        for (int i = 0; i < models::kRimCount; ++i) models::RimSprite(i);
        models::LampTexture();
    });
    steps.push_back([] {
        for (int i = 0; i < models::kBumperCount; ++i)
            models::FrontBumperPicture(i), models::RearBumperPicture(i);
    });
    // The driving scene and the cities.
    steps.push_back([] { models::DashboardTexture(); });
    steps.push_back([] { models::SeatFabricTexture(), models::GlowTexture(); });
    steps.push_back([] { models::GrassTexture(), models::ConcreteTexture(), models::RoofTileTexture(); });
    steps.push_back([] { models::FoliageTexture(), models::BarkTexture(), models::SleeperTexture(); });
    steps.push_back([] { models::TreeSpriteAtlas(); });
    // Each style is one step that paints its facade variants. It is captured by value because the
    // loop variable is gone when the step runs.
    for (const auto style :
         {models::BuildingStyle::Shophouse, models::BuildingStyle::Office, models::BuildingStyle::House,
          models::BuildingStyle::Market, models::BuildingStyle::Mosque})
        steps.push_back([style] {
            for (int v = 0; v < models::kFacadeVariants; ++v) models::FacadeTexture(style, v);
        });
    steps.push_back([] { city::AsphaltTexture(), city::PavementTexture(), city::KerbTexture(); });
    steps.push_back([] { city::GrassTexture(), city::GravelTexture(); });
    for (const auto style :
         {content::map::Style::Shophouse, content::map::Style::Office, content::map::Style::House,
          content::map::Style::Market, content::map::Style::Mosque})
        steps.push_back([style] {
            for (int v = 0; v < 4; ++v) city::FacadeTexture(style, v);
            city::RoofTexture(style);
        });
    // The list comes to kLiveryCount + 19 steps and so takes that many frames. Steps a card has no
    // time for are left to be painted on first use.
    return steps;
}

}  // namespace content
