#pragma once
// The sound bank: every audio item the game plays, synthesised in memory at start-up (nothing is
// shipped or cached on disk). Items are mono, so any of them can be placed in 3D.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int kBankSampleRate = 44100;

struct SoundItem {
    std::string name;
    std::string category;
    std::vector<std::int16_t> pcm;  // mono, kBankSampleRate
    float volume = 1;               // the item's own loudness, multiplied by the caller's volume
    bool loop = false;              // loops by nature (rain, engine, bell, chant)

    float seconds() const { return static_cast<float>(pcm.size()) / kBankSampleRate; }
};

class SoundBank {
  public:
    // Synthesises every item; spreads the work over the machine's cores.
    static SoundBank Synthesize();

    const std::vector<SoundItem>& items() const { return items_; }
    // Index into items(), or -1. Looks up without allocating.
    int IndexOf(std::string_view name) const;
    const SoundItem* Find(std::string_view name) const;

  private:
    std::vector<SoundItem> items_;  // sorted by name
};

// One recipe per item; the bank's source files each contribute a few.
struct SoundRecipe {
    std::string name;
    std::string category;
    float volume;
    bool loop;
    std::vector<float> (*make)(int variant);
    int variant = 0;  // numbered families (horns, musical horns) share one recipe
};

void AddHornRecipes(std::vector<SoundRecipe>& out);
void AddBusRecipes(std::vector<SoundRecipe>& out);
void AddInterfaceRecipes(std::vector<SoundRecipe>& out);
void AddWorldRecipes(std::vector<SoundRecipe>& out);

}  // namespace audio
