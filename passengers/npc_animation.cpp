/*
 * Maps clip indices to animator state names and plays them, remembering the last index accepted.
 */
#include "passengers/npc_animation.h"

namespace {
const std::string kWalkFlag = "boolWalk";
}

void NPCAnimation::Awake() {
    if (!anim) anim = go().GetComponent<engine::Animator>();
}

void NPCAnimation::OnEnable() {
    // Runs at each enabling, so a figure used again starts from its default clip.
    if (anim) Play(defaultClip);
}

void NPCAnimation::Play(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= clipName.size()) {
        engine::log::Error("NPCAnimation {}: no clip {}", go().name, index);
        return;
    }
    // Recorded even without an animator: `current` tells which clip was asked for, not that one is
    // playing.
    current_ = index;
    if (anim) anim->Play(clipName[static_cast<std::size_t>(index)]);
}

void NPCAnimation::CrossFade(int index, float) {
    Play(index);
}

void NPCAnimation::SetWalk(bool walking) {
    if (anim) anim->SetBool(kWalkFlag, walking);
}

void NPCAnimation::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Play", &NPCAnimation::Play);
    e.Op("CrossFade", &NPCAnimation::CrossFade);
    e.Field("defaultClip", &NPCAnimation::defaultClip);
    e.Property<NPCAnimation, int>("current", [](const NPCAnimation& a) { return a.current(); });
}
