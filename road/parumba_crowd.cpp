/*
 * Polls the group each frame and turns its two flags into a mood. Show passes only changes of mood
 * on to the animators, so a state is not restarted every frame.
 */
#include "road/parumba_crowd.h"

#include "road/parumba_group.h"

void ParumbaCrowd::Awake() {
    if (!group) group = go().GetComponent<ParumbaGroup>();
}

void ParumbaCrowd::OnEnable() {
    scored_ = false;
    cheerLeft_ = 0;
    mood_ = Mood::Cheering;  // so that Show plays the idle state
    Show(Mood::Idle);
}

void ParumbaCrowd::Update() {
    if (!group) return;
    // giveBonus stays set after the horn; scored_ keeps it from restarting the cheer every frame.
    if (group->giveBonus && !scored_) {
        scored_ = true;
        cheerLeft_ = cheerTime;
    }
    if (!group->giveBonus) scored_ = false;
    if (cheerLeft_ > 0) {
        cheerLeft_ -= world().deltaTime();
        Show(Mood::Cheering);
    } else {
        Show(group->isActive ? Mood::Chanting : Mood::Idle);
    }
}

void ParumbaCrowd::Show(Mood m) {
    if (m == mood_) return;
    mood_ = m;
    const char* state = m == Mood::Cheering ? "Cheer" : m == Mood::Chanting ? "Wave" : "Idle";
    // The start offsets are 0, 0.13, 0.26 and 0.39, then 0 again for the fifth child.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i])
            children[i]->Play(state, 0, 0.13f * static_cast<float>(i % 4));  // a little out of step
}
