/*
 * Turns the passing of animation time into calls on the animated object. Both components work in
 * LateUpdate: they take the span since their last look, collect what falls into it in a reused
 * list, and pass it on in order. The rig sender measures in world time, the strobe player on a
 * clock of its own.
 */
#include "content/models/animation_events.h"

#include "content/models/rig.h"
#include "core/strobe_light_controller.h"

namespace models {

void RigEventSender::Awake() {
    rig_ = go().GetComponent<Rig>();
    anim_ = go().GetComponent<engine::Animator>();
    events_.reserve(8);
}

void RigEventSender::OnEnable() {
    // Starting from now keeps the time spent disabled from releasing a burst of old events.
    last_ = world().time();
}

void RigEventSender::LateUpdate() {
    const float now = world().time();
    if (rig_ && anim_) {
        events_.clear();
        rig_->Events(*anim_, last_, now, events_);
        for (std::string_view e : events_) go().SendMessage(e, {}, false);
    }
    last_ = now;
}

void StrobeCuePlayer::Awake() {
    if (!controller) controller = go().GetComponent<StrobeLightController>();
    if (!anim) anim = go().GetComponent<engine::Animator>();
    cues_.reserve(32);
}

void StrobeCuePlayer::OnEnable() {
    clock_ = -1e-4f;  // the cues at the very start of the pattern play too
    if (controller) controller->HideAllParticle();
}

void StrobeCuePlayer::LateUpdate() {
    // The clock stands still outside this state, so the pattern later goes on from where it
    // stopped.
    if (!controller || !anim || !anim->IsInState("Strobe")) return;
    // The pattern runs on the strobe's own clock while the rig is shown.
    const float from = clock_;
    // Scaled by the animator's speed, so cues keep pace with the animation.
    clock_ += world().deltaTime() * anim->speed;
    cues_.clear();
    StrobeCues(anim->GetInteger("intVariation"), from, clock_, cues_);
    for (const StrobeCue& c : cues_) Apply(c);
}

void StrobeCuePlayer::Apply(const StrobeCue& cue) {
    switch (cue.action) {
        case StrobeAction::Display:
            controller->DisplayParticle(static_cast<eStrobeSide>(cue.side));
            break;
        case StrobeAction::Hide:
            controller->HideParticle(static_cast<eStrobeSide>(cue.side));
            break;
        case StrobeAction::HideAll:
            controller->HideAllParticle();
            break;
        case StrobeAction::RandomColor:
            controller->RandomColor();
            break;
        case StrobeAction::UniformRandomColor:
            controller->UniformRandomColor();
            break;
    }
}

}  // namespace models
