/*
 * Builds the whole sound bank in memory and judges it by measuring its samples instead of
 * comparing them with stored recordings. One bank is made before the first test and shared by the
 * suite; tests look items up by name and turn their PCM into floats. The checks go from simple
 * facts, such as category, level and quiet ends, to pitch, melody and spectrum. One test builds a
 * second bank to show that synthesis gives the same result again.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "measure.h"
#include "platform/audio.h"

namespace {

constexpr float kRate = audio::kBankSampleRate;

class SoundBankTest : public ::testing::Test {
  protected:
    // Synthesis runs once for the suite. The tests share this bank, so they must only read it, and
    // bank() may be called only between this set-up and the tear-down, because it dereferences the
    // pointer unchecked.
    static void SetUpTestSuite() {
        bank_ = std::make_unique<audio::SoundBank>(audio::SoundBank::Synthesize());
    }
    static void TearDownTestSuite() { bank_.reset(); }
    static const audio::SoundBank& bank() { return *bank_; }
    // An unknown name records a failure and gives an empty vector. ASSERT_NE can't be used here,
    // since it returns without a value.
    static std::vector<float> Samples(const std::string& name) {
        const audio::SoundItem* item = bank().Find(name);
        EXPECT_NE(item, nullptr) << name;
        return item ? sound::ToFloat(item->pcm) : std::vector<float>{};
    }

  private:
    static inline std::unique_ptr<audio::SoundBank> bank_;
};

// Every item the game's rules play by name, with the category a stop by category must reach.
TEST_F(SoundBankTest, HoldsEveryItemTheGamePlays) {
    struct Case {
        std::string name, category;
        bool loop;
    };
    std::vector<Case> cases = {
        {"Bus_Door", "SFX", false},      {"Bus_Brake", "SFX", false},    {"Spok2", "SFX", false},
        {"Empty_Fuel", "SFX", false},    {"Get_Money", "UI", false},     {"Use_Money", "UI", false},
        {"Button_OK", "UI", false},      {"Camera_Click", "UI", false},  {"Bocah_Cheer", "Crowd", false},
        {"Police_Peluit", "SFX", false}, {"Winker_1", "SFX", false},     {"Winker_2", "SFX", false},
        {"Wiper_Up", "SFX", false},      {"Wiper_Down", "SFX", false},   {"Rain", "Rain", true},
        {"Thunder", "Weather", false},   {"Crossing_Bell", "SFX", true}, {"Bocah_Chant", "Crowd", true},
        {"Engine_Loop", "Engine", true},
    };
    // Horn numbers start at 1, so number 0 and number count + 1 are the nearest names that must
    // not exist; both edges are looked up after the loop.
    for (int i = 1; i <= audio::kKlaksonCount; ++i)
        cases.push_back({"Klakson-" + std::to_string(i), "Klakson", false});
    for (int i = 1; i <= audio::kParumbaCount; ++i)
        cases.push_back({"Parumba-" + std::to_string(i), "Parumba", false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const audio::SoundItem* item = bank().Find(c.name);
        // Stops the test before the null pointer is used below, which also leaves the remaining
        // cases unchecked.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->category, c.category);
        EXPECT_EQ(item->loop, c.loop);
        EXPECT_GT(item->volume, 0);
        // Not silent, not clipped, and long enough to be heard.
        const auto s = sound::ToFloat(item->pcm);
        EXPECT_GT(item->seconds(), 0.05f);
        EXPECT_GT(sound::Rms(s), 0.02f);
        EXPECT_LT(sound::Peak(s), 0.999f);
    }
    EXPECT_EQ(bank().Find("Klakson-0"), nullptr);
    EXPECT_EQ(bank().Find("Klakson-" + std::to_string(audio::kKlaksonCount + 1)), nullptr);
    EXPECT_EQ(bank().Find("Parumba-" + std::to_string(audio::kParumbaCount + 1)), nullptr);
    EXPECT_EQ(bank().IndexOf("bus_door"), -1);  // names are exact
}

TEST_F(SoundBankTest, IsTheSameOnEveryStart) {
    const audio::SoundBank again = audio::SoundBank::Synthesize();
    // The sizes must match before the loop, which indexes both banks with the same i.
    ASSERT_EQ(again.items().size(), bank().items().size());
    for (std::size_t i = 0; i < again.items().size(); ++i) {
        EXPECT_EQ(again.items()[i].name, bank().items()[i].name);
        // Comparing inside EXPECT_TRUE keeps a failure short: it names the item and doesn't print
        // both sample buffers.
        EXPECT_TRUE(again.items()[i].pcm == bank().items()[i].pcm) << again.items()[i].name;
    }
}

// A one-shot starts and ends at silence (no click); a loop's seam is no sharper than its inside.
TEST_F(SoundBankTest, OneShotsStartAndEndQuietlyAndLoopsJoinWithoutAJump) {
    for (const audio::SoundItem& item : bank().items()) {
        SCOPED_TRACE(item.name);
        const auto s = sound::ToFloat(item.pcm);
        if (!item.loop) {
            EXPECT_LT(std::abs(s.front()), 0.01f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
            continue;
        }
        // When a loop repeats, its last sample is followed by its first, so that step is held to
        // the largest step inside. With inner steps up to 0.05, a seam from 0.02 to -0.02 (0.04)
        // passes and one of 0.10 fails.
        float steepest = 0;
        for (std::size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), steepest);
    }
}

TEST_F(SoundBankTest, MusicalHornsPlayDifferentTunes) {
    std::vector<std::vector<int>> tunes;
    for (int i = 1; i <= audio::kParumbaCount; ++i) {
        const auto notes = sound::Notes(Samples("Parumba-" + std::to_string(i)), kRate);
        const std::set<int> distinct(notes.begin(), notes.end());
        // A frame without a note is -1, which must not count as a pitch. The set {-1, 60, 64, 67}
        // has 4 - 1 = 3 notes and just passes.
        EXPECT_GE(distinct.size() - distinct.count(-1), 3u) << "Parumba-" << i << " is not a tune";
        tunes.push_back(notes);
    }
    for (std::size_t a = 0; a < tunes.size(); ++a) {
        for (std::size_t b = a + 1; b < tunes.size(); ++b) {
            // Frame by frame from the start, the two tunes mostly sound different notes.
            int both = 0, same = 0;
            for (std::size_t f = 0; f < std::min(tunes[a].size(), tunes[b].size()); ++f) {
                // Frames where either tune rests are left out, so shared silence doesn't make two
                // tunes look alike.
                if (tunes[a][f] < 0 || tunes[b][f] < 0) continue;
                ++both;
                same += tunes[a][f] == tunes[b][f];
            }
            // The division is integral: 9 shared frames allow at most 3 equal ones. With no shared
            // frames the check is 0 < 0 and fails, so tunes that never sound together don't pass
            // unnoticed.
            EXPECT_LT(same, both / 2) << "Parumba-" << a + 1 << " and Parumba-" << b + 1;
        }
    }
}

TEST_F(SoundBankTest, HornsHaveDifferentTimbres) {
    std::vector<std::vector<float>> spectra;
    for (int i = 1; i <= audio::kKlaksonCount; ++i) {
        const auto s = Samples("Klakson-" + std::to_string(i));
        // The held part of the blast (the two-beep horn's second beep).
        spectra.push_back(
            sound::BandSpectrum(std::span(s).subspan(static_cast<std::size_t>(0.3f * kRate), 8192), kRate));
    }
    for (std::size_t a = 0; a < spectra.size(); ++a)
        for (std::size_t b = a + 1; b < spectra.size(); ++b)
            EXPECT_LT(sound::SpectrumSimilarity(spectra[a], spectra[b]), 0.9f)
                << "Klakson-" << a + 1 << " and Klakson-" << b + 1;
}

// The engine loop sounds its firing rate: three strokes a revolution at its own speed.
TEST_F(SoundBankTest, EngineLoopFiresAtItsOwnSpeed) {
    const auto s = Samples(std::string(audio::kEngineLoop));
    // At 1200 rpm, for example, this is 1200 / 60 * 3 = 60 strokes a second, with 1.8 Hz allowed
    // either way. The expected rate must lie inside the 20 to 200 Hz search range.
    const float strokesPerSecond = audio::kEngineLoopRpm / 60 * 3;
    EXPECT_NEAR(sound::PitchHz(s, kRate, 20, 200), strokesPerSecond, strokesPerSecond * 0.03f);
}

}  // namespace
