/*
 * Checks that switching the language stores the index, announces it, plays a button sound and
 * rewrites the labels that are listening. SetUp installs an audio backend that records what is
 * played and subscribes a free function to the change event, so a test can call the manager's
 * static operations and then compare settings, announcements, sounds and label text. Index 0 is
 * English and 1 is Bahasa, matching the order of a label's texts.
 */
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "presentation/localization_manager.h"
#include "presentation/localized_text.h"
#include "testkit/testkit.h"

namespace {

// Kept at namespace scope because Record is a plain function with no fixture to write to. It
// outlives a single test, so SetUp empties it.
std::vector<int> announced;
void Record(int index) {
    announced.push_back(index);
}

class LocalizationTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto backend = std::make_unique<audio::RecordingBackend>();
        // The raw pointer has to be taken before the move below, since ownership leaves this
        // function there.
        sound = backend.get();
        audio::Install(std::move(backend));
        announced.clear();
        LocalizationManager::onLocalizationChanged += &Record;
    }
    engine::Text* MakeLabel(std::vector<std::string> texts) {
        // Built inactive, as a prefab is, so the component wakes with its texts in place.
        auto* obj = world().CreateObject("Label");
        obj->SetActive(false);
        auto* text = obj->AddComponent<engine::Text>();
        obj->AddComponent<LocalizedText>()->localizedText = std::move(texts);
        obj->SetActive(true);
        return text;
    }
    audio::RecordingBackend* sound = nullptr;
};

TEST_F(LocalizationTest, ToggleTwiceReturnsAndAnnouncesBoth) {
    LocalizationManager::ToggleLocalization();
    EXPECT_EQ(LocalizationManager::Localization(), 1);
    EXPECT_EQ(engine::Settings().GetInt("Localization", -1), 1);
    LocalizationManager::ToggleLocalization();
    EXPECT_EQ(LocalizationManager::Localization(), 0);
    EXPECT_EQ(announced, (std::vector<int>{1, 0}));
    ASSERT_EQ(sound->played.size(), 2u);
    EXPECT_EQ(sound->played[0].item, "Button_OK");
}

TEST_F(LocalizationTest, SwitchedOffTogglesAreSilent) {
    // Stored directly, past the manager, so the empty lists below speak for the two calls with
    // false alone.
    engine::Settings().SetInt("Localization", 1);
    LocalizationManager::SetEnglish(false);
    LocalizationManager::SetBahasa(false);
    EXPECT_EQ(LocalizationManager::Localization(), 1);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(sound->played.empty());

    LocalizationManager::SetEnglish(true);
    EXPECT_EQ(LocalizationManager::Localization(), 0);
    EXPECT_EQ(announced, std::vector<int>{0});
}

TEST_F(LocalizationTest, LabelFollowsTheLanguageWhileEnabled) {
    engine::Text* label = MakeLabel({"Pause", "Jeda"});
    EXPECT_EQ(label->text, "Pause");  // a fresh installation reads English

    LocalizationManager::SetBahasa(true);
    EXPECT_EQ(label->text, "Jeda");

    label->go().GetComponent<LocalizedText>()->SetEnabled(false);
    LocalizationManager::SetEnglish(true);
    EXPECT_EQ(label->text, "Jeda");  // a disabled label no longer listens

    label->go().GetComponent<LocalizedText>()->SetEnabled(true);
    EXPECT_EQ(label->text, "Pause");  // and catches up when enabled again
}

TEST_F(LocalizationTest, LabelMissingALanguageKeepsItsText) {
    engine::Text* label = MakeLabel({"Only English"});
    // Index 1 lies past the end of the one-entry list, so the label has to skip the lookup instead
    // of reading outside it.
    LocalizationManager::SetBahasa(true);
    EXPECT_EQ(label->text, "Only English");
}

TEST_F(LocalizationTest, RegistryReachesTheOperations) {
    auto* mgr = world().CreateObject("Localization")->AddComponent<LocalizationManager>();
    EXPECT_TRUE(mgr->Call("SetBahasa", true));
    EXPECT_EQ(LocalizationManager::Localization(), 1);
    EXPECT_TRUE(mgr->Call("ToggleLocalization"));
    EXPECT_EQ(LocalizationManager::Localization(), 0);
}

}  // namespace
