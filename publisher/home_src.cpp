/*
 * Works out the next level's scene name and loads it; a failed load only leaves a warning.
 */
#include "publisher/home_src.h"

#include "core/settings_keys.h"

// Level 4 gives "5". Widening before the addition keeps the largest int from overflowing.
std::string homeSrc::NextLevelScene() {
    return std::to_string(
        static_cast<long long>(engine::Settings().GetInt(SettingsKeys::LEVEL, SettingsKeys::LEVEL_DEFAULT)) +
        1);
}

void homeSrc::开始游戏() {
    const std::string scene = NextLevelScene();
    if (!world().LoadScene(scene)) engine::log::Warn("homeSrc: no scene {} in the build", scene);
}

void homeSrc::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("开始游戏", &homeSrc::开始游戏);
}
