#pragma once
// The clip player of a human figure: plays the figure's animation states by clip index. Passengers,
// the conductor and the police officer each keep their clip names in the same order.

#include <string>
#include <vector>

#include "platform/engine.h"

class NPCAnimation : public engine::Component {
    BISKOTA_COMPONENT(NPCAnimation, engine::Component)
  public:
    std::vector<std::string> clipName;  // animation state names by clip index (scene data)
    int defaultClip = 0;                // played whenever the figure is enabled
    engine::Animator* anim = nullptr;   // taken at creation from the same figure

    // Plays clip `index` at once; an index outside `clipName` is logged and ignored.
    void Play(int index);
    // Blends into clip `index` over `duration` (a fraction of the state's length). The animator has no
    // blending, so the clip starts at once.
    void CrossFade(int index, float duration);
    // The walking flag "boolWalk" on the animator.
    void SetWalk(bool walking);
    // The clip index last played (-1 before the first).
    int current() const { return current_; }

    void Awake() override;
    void OnEnable() override;
    static void Expose(engine::Exposer& e);

  private:
    int current_ = -1;
};
