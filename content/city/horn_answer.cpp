#include "content/city/horn_answer.h"

#include "core/audio_source.h"
#include "road/ai_parumba.h"
#include "world/audio_behaviour.h"
#include "world/visibility_switches.h"

namespace content {

AIParumba* AddParumbaAnswer(engine::GameObject& vehicle) {
    auto* answer = vehicle.AddComponent<AIParumba>();
    answer->audio = vehicle.AddComponent<AudioSource>();
    vehicle.AddComponent<AudioBehaviour>();
    // Three tunes: the last is never drawn, so a vehicle answers with the first or the second.
    answer->parumba = {"Parumba-3", "Parumba-6", "Parumba-8"};
    vehicle.AddComponent<EnabledBehaviour>()->onEnabled.AddBound([answer] { answer->CanParumba(true); });
    vehicle.AddComponent<DisabledBehaviour>()->onDisabled.AddBound([answer] { answer->CanParumba(false); });
    return answer;
}

}  // namespace content
