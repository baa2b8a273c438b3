// The lobby controller on the real lobby scene: what a new profile shows, the saved-trip dialog,
// the screens of both menu bars, the driver's name, the statistics, and the keys and d-pad focus.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "content/scenes_front/lobby_parts.h"
#include "core/easy_save_manager.h"
#include "frontend/lobby_manager.h"
#include "platform/desktop/publisher.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "presentation/focus_navigator.h"
#include "presentation/text_input.h"
#include "testkit/testkit.h"

namespace {

namespace lobby = content::lobby;
using ESM = EasySaveManager;

// Scenes and a simulated publisher are registered first, then Open loads the lobby and hands its
// controller to the test. The profile, the trip store and the settings live outside the scene, so
// a test that needs stored values writes them before Open; clicks afterwards write back to the
// same places. Checks read the controller's labels and toggles, the active state of screens under
// the canvas, and the stored values. Input goes through the world's own key state and takes effect
// only as frames run.
class LobbyMenusTest : public testkit::WorldTest {
  protected:
    // The base set-up comes first because the later steps work on world(), and the scenes must be
    // registered before Open can load one by name.
    void SetUp() override {
        WorldTest::SetUp();
        content::RegisterScenes(world());
        desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
    }
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. A
    // failed load therefore doesn't stop the test here.
    LobbyManager* Open() {
        EXPECT_TRUE(world().LoadSceneNow("Home"));
        Frames(2);
        return LobbyManager::Instance;
    }
    // Call only with the lobby loaded: the canvas is dereferenced without a null check.
    engine::GameObject* Screen(std::string_view name) { return world().Find("HomeCanvas")->Find(name); }
    // A key pressed for one frame.
    void Press(const char* key) {
        // The second frame, with the key up, separates two presses of the same key. Without it a
        // repeated backspace would look like one key held down.
        world().input().SetKey(key, true);
        Frames(1);
        world().input().SetKey(key, false);
        Frames(1);
    }
    // at() throws when a toggle list is shorter than expected, so the test fails instead of
    // reading past the end.
    static bool On(const std::vector<engine::Toggle*>& t, std::size_t i) { return t.at(i)->isOn(); }
};

// Nothing is stored before Open, so these are the values the controller falls back to.
TEST_F(LobbyMenusTest, ANewProfileShowsTheDefaults) {
    LobbyManager* l = Open();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->playerName->text(), "- Driver Name -");
    EXPECT_EQ(l->playerName2->text, "- Driver Name -");
    EXPECT_TRUE(On(l->highGraphicToggle, 1));
    EXPECT_FALSE(On(l->highGraphicToggle, 0));
    EXPECT_TRUE(On(l->languageToggle, 0));
    EXPECT_FALSE(l->muteSound->isOn());
    EXPECT_FALSE(l->spionToggle->isOn());
    EXPECT_TRUE(l->notifToggle->isOn());
    EXPECT_TRUE(On(l->positionToggle, 0));
    EXPECT_FALSE(On(l->positionToggle, 1));
    EXPECT_TRUE(On(l->steerToggle, 0));
    EXPECT_FALSE(vehicle::SteeringSettings::useSteeringWheel);
    EXPECT_EQ(l->statisticIncome->text, "0");
    EXPECT_EQ(l->statisticDistance->text, "0");
    EXPECT_EQ(l->statisticPlaytime->text, "00:00:00");
    EXPECT_FALSE(Screen(lobby::kLastSessionDialog)->activeSelf());
}

// The first half stores values and then opens the lobby, which shows that they are read on
// opening; the second half clicks toggles and reads the profile back.
TEST_F(LobbyMenusTest, SettingsAndStatisticsComeFromAndGoToTheProfile) {
    ESM::Income(1234567);
    ESM::Distance(15000.4f);
    // 26 hours are one day and 2 hours, so after the day is dropped 02:03:04 is left.
    ESM::PlayTime(std::chrono::hours(26) + std::chrono::minutes(3) + std::chrono::seconds(4));
    ESM::SteerInput(1);
    LobbyManager* l = Open();
    EXPECT_EQ(l->statisticIncome->text, "1,234,567");
    EXPECT_EQ(l->statisticDistance->text, "15,000");
    EXPECT_EQ(l->statisticPlaytime->text, "02:03:04");  // days are not stored
    EXPECT_TRUE(On(l->steerToggle, 1));
    EXPECT_TRUE(vehicle::SteeringSettings::useSteeringWheel);
    // The right bar's first screen is opened before its toggles are clicked.
    l->ToggleRightMenu(0);
    ASSERT_TRUE(l->highGraphicToggle[2]->Click());
    EXPECT_EQ(ESM::Quality(), 2);
    // The index is not the stored value here: the second toggle stores false for reverse control.
    // Quality and steering, by contrast, store the index itself.
    ASSERT_TRUE(l->positionToggle[1]->Click());
    EXPECT_FALSE(ESM::ReverseControl());
    ASSERT_TRUE(l->spionToggle->Click());
    EXPECT_TRUE(ESM::Spion());
    // A steering click must reach two places, the saved profile and the live flags of the vehicle;
    // here index 2 gives the tilt flag.
    ASSERT_TRUE(l->steerToggle[2]->Click());
    EXPECT_EQ(ESM::SteerInput(), 2);
    EXPECT_TRUE(vehicle::SteeringSettings::useTilt);
    // 90061 = 86400 + 3600 + 60 + 1 seconds: one day, one hour, one minute and one second. The
    // formatter itself does write days, as a leading number and a dot.
    EXPECT_EQ(LobbyManager::PlayTimeText(90061), "1.01:01:01");
}

// The trip is written key by key before Open, because the lobby decides while opening whether to
// offer it.
TEST_F(LobbyMenusTest, ASavedTripIsOfferedAndDecliningDropsOnlyItsPlace) {
    auto& store = save::Store();
    store.Save(ESM::LAST_POS, engine::Vec3{1, 2, 3});
    store.Save(ESM::LAST_ROT, engine::Quat{1, 0, 0, 0});
    store.Save(ESM::LAST_DISTANCE, 4.0f);
    store.Save(ESM::LAST_PASSENGER, 5);
    store.Save(ESM::LAST_PARUMBA, 6);
    store.Save(ESM::LAST_FUEL, 30.0f);
    store.Save(ESM::LAST_MAP, "Bandung");
    LobbyManager* l = Open();
    engine::GameObject* dialog = Screen(lobby::kLastSessionDialog);
    EXPECT_TRUE(dialog->activeSelf());
    // The saved map name drives both values: the label shows the city's display name, while the
    // setting keeps the scene name that the map loader needs.
    EXPECT_EQ(l->locationLabel->text, "万隆");
    EXPECT_EQ(engine::Settings().GetString("StartCity"), "Bandung");
    ASSERT_TRUE(dialog->FindDeep("DeclineButton")->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(dialog->activeSelf());
    // The place, the distance and the passengers belong to the declined trip. The fuel, the map
    // and the LAST_PARUMBA value must outlive it.
    for (std::string_view gone : {ESM::LAST_POS, ESM::LAST_ROT, ESM::LAST_DISTANCE, ESM::LAST_PASSENGER})
        EXPECT_FALSE(store.Exists(gone)) << gone;
    for (std::string_view kept : {ESM::LAST_PARUMBA, ESM::LAST_FUEL, ESM::LAST_MAP})
        EXPECT_TRUE(store.Exists(kept)) << kept;
    // Without a saved trip nothing happens.
    engine::Settings().SetString("StartCity", "Jakarta");
    // LAST_MAP still holds Bandung at this point, so this also shows that a map without a position
    // is no saved trip. Jakarta was set just before so that a wrong overwrite with Bandung would
    // be noticed.
    l->CheckLastSession();
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(engine::Settings().GetString("StartCity"), "Jakarta");
    // Any other city name is stored and shown as it is.
    l->SelectCity("Atlantis");
    EXPECT_EQ(l->locationLabel->text, "Atlantis");
}

// Opening a screen from one bar must close the one opened from the other, so the two bars cannot
// each track their own.
TEST_F(LobbyMenusTest, BothBarsShareTheOneOpenScreen) {
    LobbyManager* l = Open();
    l->ToggleBottomMenu(0);
    EXPECT_TRUE(Screen(lobby::kGarageScreen)->activeSelf());
    l->ToggleRightMenu(1);
    EXPECT_FALSE(Screen(lobby::kGarageScreen)->activeSelf());
    EXPECT_TRUE(Screen(lobby::kStatisticsScreen)->activeSelf());
    l->DeactivateMenu();
    EXPECT_FALSE(Screen(lobby::kStatisticsScreen)->activeSelf());
    l->DeactivateMenu();  // nothing open: nothing happens
    l->ToggleAccList(2);
    // The accessory lists follow the same rule among themselves: opening list 3 closes list 2.
    l->ToggleAccList(3);
    EXPECT_FALSE(l->accList[2]->activeSelf());
    EXPECT_TRUE(l->accList[3]->activeSelf());
}

TEST_F(LobbyMenusTest, TheDriversNameLosesControlCharactersAndMarkupAndIsCapped) {
    struct Case {
        std::string typed, kept;
    };
    // Tabs and line breaks are removed, not turned into spaces, hence "BudiSantoso". Of the
    // markup, the b and color tags vanish whole, while "<size=90>" loses only its brackets. An
    // escape byte goes but the printable "[31m" after it stays, and a blank name falls back to the
    // default. The cap is 20 characters, not bytes: the accented row keeps 20 letters, which take
    // 40 bytes in UTF-8.
    for (const Case& c :
         {Case{"Budi", "Budi"}, Case{"  Budi\tSantoso\n ", "BudiSantoso"},
          Case{"<color=red>Red</color>", "Red"}, Case{"<b>Bold</b> <size=90>x", "Bold size=90x"},
          Case{"\x1b[31m", "[31m"}, Case{"   ", "- Driver Name -"},
          Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
          Case{"ÄÖÜäöüßéèêÄÖÜäöüßéèêÄÖÜ", "ÄÖÜäöüßéèêÄÖÜäöüßéèê"}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LobbyManager::CleanPlayerName(c.typed), c.kept);
    }
    // Typed into the field: saved, and shown on the name tag.
    LobbyManager* l = Open();
    l->ToggleRightMenu(2);
    TextInput* field = l->playerName;
    // Clicking the field's button starts the editing; the keys below go to the field only after
    // that.
    ASSERT_TRUE(field->go().GetComponent<engine::Button>()->Click());
    Frames(1);
    // The default name has 15 characters, so 20 presses empty the field with some to spare; 20 is
    // also the longest name the cap allows.
    for (int i = 0; i < 20; ++i) Press("backspace");
    world().input().textTyped = "Siti<b>";
    Frames(1);
    // Return ends the editing and commits the cleaned name, so the typed tag reaches neither the
    // profile nor the name tag.
    Press("return");
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(ESM::PlayerName(), "Siti");
    EXPECT_EQ(l->playerName2->text, "Siti");
}

TEST_F(LobbyMenusTest, ArrowKeysMoveTheFocusAndEnterPresses) {
    LobbyManager* l = Open();
    auto* focus = world().Find("HomeCanvas")->GetComponent<FocusNavigator>();
    ASSERT_NE(focus, nullptr);
    // The focus is placed by hand so that the step to the right has a known start.
    focus->Focus(world().Find("GarageButton")->GetComponent<engine::Button>());
    Press("right");
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->go().name, "DriveButton");
    Press("return");
    // Enter acts as a click on the focused button, and the drive button opens the city screen.
    EXPECT_EQ(l->activatedScreen, Screen(lobby::kCityScreen));
    // The open screen keeps the focus: the d-pad moves among the cities.
    Press("pad_dpdown");
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_TRUE(focus->focused()->go().IsChildOf(Screen(lobby::kCityScreen)));
    // With a screen open, buttons behind it must not be candidates, or the d-pad could leave the
    // screen.
    for (engine::Selectable* s : focus->Candidates())
        EXPECT_TRUE(s->go().IsChildOf(Screen(lobby::kCityScreen)));
}

}  // namespace
