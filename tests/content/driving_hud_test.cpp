/*
 * Builds the whole driving HUD in a test world and works it as a player would: a test finds a
 * control by name, clicks it, and checks what changed in the UI manager, the save store, the
 * language, the tips or a connected car. Tests call Start() first, since the lookups search the
 * HUD it builds. Quality changes arrive through a static event and are collected in a list shared
 * by the tests, which SetUp empties. Some tests instead walk the object tree or measure screen
 * rectangles, to check rules that cover many controls at once.
 */
#include "content/hud/driving_hud.h"

#include <set>
#include <string>
#include <vector>

#include "content/hud/hud_names.h"
#include "content/hud/hud_tips.h"
#include "hud/ui_manager.h"
#include "platform/save.h"
#include "platform/vehicle.h"
#include "presentation/localization_manager.h"
#include "presentation/localized_text.h"
#include "presentation/tips_manager.h"
#include "testkit/testkit.h"

namespace {

namespace names = content::hud;

// Quality numbers in the order they were announced. It sits outside the fixture because the
// handler is a plain function with no fixture to reach.
std::vector<int> qualities;
void OnQuality(int q) {
    qualities.push_back(q);
}

class DrivingHudTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        qualities.clear();
        UIManager::OnQualitySet += &OnQuality;
    }
    // Kept apart from SetUp so that a test can choose the layout and build more than once. The
    // flag is saved before the build, so it is already in the store when the HUD is made.
    void Start(bool reversed = false) {
        save::Store().Save("reverse", reversed);
        hud = content::BuildDrivingHud(world());
        Frames(1);
    }
    engine::GameObject* Named(const char* name) const { return hud->FindDeep(name); }
    // Gives null both for an unknown name and for an object lacking that component, so a null
    // result alone doesn't tell which.
    template <class T>
    T* Get(const char* name) const {
        auto* obj = Named(name);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // Null until Start(), and replaced by each further Start(). After a test destroys the HUD, the
    // pointer must not be used until the next build.
    engine::GameObject* hud = nullptr;
};

// The comparisons are strict, so controls that merely touch don't overlap: with one spanning x 0
// to 100 and the next starting at 100, 100 < 100 is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Walks the tree with its own stack, hidden panels included. The multiset keeps repeats, so a name
// used twice fails just as a missing one does; lookup by name relies on this.
TEST_F(DrivingHudTest, EveryControlNameIsPresentOnce) {
    Start();
    std::multiset<std::string> all;
    std::vector<engine::GameObject*> stack{hud};
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        all.insert(o->name);
        for (auto* c : o->children()) stack.push_back(c);
    }
    for (const char* name : names::kAllNames) EXPECT_EQ(all.count(name), 1u) << name;
}

// Measures 14 controls in 7 window sizes and both layouts. Each control is compared with those
// before it, which covers each pair once: 91 pairs per window. The door button counts too, though
// it starts hidden.
TEST_F(DrivingHudTest, ControlsStayOnScreenAndApartOnAnyWindow) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {2400, 1080}, {2560, 1080}, {1920, 1080},
                          {1024, 768}, {800, 600},   {720, 1280}};
    const char* controls[] = {names::kGasPedal,  names::kBrakePedal, names::kSteeringArea,
                              names::kDashboard, names::kDoor,       names::kHorn,
                              names::kParumba1,  names::kParumba2,   names::kDashboardToggle,
                              names::kPause,     names::kHudOpacity, names::kCamera,
                              names::kShare,     names::kTrees};
    for (bool reversed : {false, true}) {
        Start(reversed);
        for (const auto& s : sizes) {
            world().screenWidth = s.w;
            world().screenHeight = s.h;
            Frames(1);  // the canvas fits itself to the window
            std::vector<engine::Rect> rects;
            for (const char* name : controls) {
                auto* rect = Get<engine::RectTransform>(name);
                ASSERT_NE(rect, nullptr) << name;
                const engine::Rect r = rect->ScreenRect(s.w, s.h);
                SCOPED_TRACE(::testing::Message()
                             << name << " at " << s.w << "x" << s.h << (reversed ? " reversed" : ""));
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                // The small allowance absorbs float rounding at the far edges: 1280.005 passes in
                // a window 1280 wide.
                EXPECT_LE(r.x + r.width, static_cast<float>(s.w) + 0.01f);
                EXPECT_LE(r.y + r.height, static_cast<float>(s.h) + 0.01f);
                for (std::size_t i = 0; i < rects.size(); ++i)
                    EXPECT_FALSE(Overlap(r, rects[i])) << "overlaps " << controls[i];
                // Added after the comparison, so a control never meets itself. Positions here
                // match those in the controls list, which the failure message depends on.
                rects.push_back(r);
            }
        }
        // Removed before the next layout is built, or both HUDs would stand in the world together.
        world().DestroyImmediate(hud);
    }
}

TEST_F(DrivingHudTest, QualityTogglesActAsOneChoice) {
    Start();
    Named(names::kOptionPanel)->SetActive(true);
    // Drops whatever was announced while the HUD was starting, so the list below holds only the
    // results of clicks.
    qualities.clear();
    auto* high = Get<engine::Toggle>(names::kQualityHigh);
    auto* low = Get<engine::Toggle>(names::kQualityLow);
    EXPECT_TRUE(high->Click());
    EXPECT_EQ(qualities, std::vector<int>{2});
    // The fallback -1 differs from the expected 2, so a value that was never saved fails the
    // check.
    EXPECT_EQ(save::Store().Load<int>("quality", -1), 2);
    EXPECT_FALSE(low->isOn());
    EXPECT_FALSE(Get<engine::Toggle>(names::kQualityMedium)->isOn());
    // Clicking the chosen one again keeps it chosen and announces nothing.
    EXPECT_TRUE(high->Click());
    EXPECT_TRUE(high->isOn());
    EXPECT_EQ(qualities, std::vector<int>{2});
    EXPECT_TRUE(low->Click());
    EXPECT_FALSE(high->isOn());
    // The full history is compared: high switching off as low is chosen must not add an entry of
    // its own.
    EXPECT_EQ(qualities, (std::vector<int>{2, 0}));
}

TEST_F(DrivingHudTest, LanguageToggleRelabelsTheHud) {
    Start();
    Named(names::kOptionPanel)->SetActive(true);
    auto* title = Named(names::kOptionPanel)->FindDeep("Title")->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "Paused");
    EXPECT_TRUE(Get<engine::Toggle>(names::kLanguageIndonesian)->Click());
    EXPECT_EQ(LocalizationManager::Localization(), 1);
    EXPECT_EQ(title->text, "Jeda");
    EXPECT_FALSE(Get<engine::Toggle>(names::kLanguageEnglish)->isOn());
    // A hidden label catches up when it is shown.
    auto* tilangTitle = Named(names::kTilangPanel)->FindDeep("Title")->GetComponent<engine::Text>();
    Named(names::kTilangPanel)->SetActive(true);
    EXPECT_EQ(tilangTitle->text, "Tilang");
}

TEST_F(DrivingHudTest, PauseButtonPausesAndOpensTheOptionsOnce) {
    Start();
    auto* pause = Get<engine::Button>(names::kPause);
    EXPECT_TRUE(pause->Click());
    // Time is slowed to a hundredth, not stopped, so scaled time still creeps forward while
    // paused.
    EXPECT_FLOAT_EQ(world().timeScale(), 0.01f);
    EXPECT_TRUE(Named(names::kOptionPanel)->activeSelf());
    pause->Click();
    EXPECT_TRUE(Named(names::kOptionPanel)->activeSelf());
    EXPECT_TRUE(Get<engine::Button>(names::kResume)->Click());
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
    EXPECT_FALSE(Named(names::kOptionPanel)->activeSelf());
}

TEST_F(DrivingHudTest, HiddenControlsCannotBeClicked) {
    Start();
    EXPECT_FALSE(Get<engine::Button>(names::kDoor)->Click());  // only shown at a stop
    EXPECT_FALSE(Get<engine::Button>(names::kTollPay)->Click());
    EXPECT_FALSE(Get<engine::Button>(names::kResume)->Click());
    EXPECT_FALSE(Get<engine::Toggle>(names::kMute)->Click());
    EXPECT_FALSE(Get<engine::Toggle>(names::kMute)->isOn());
}

TEST_F(DrivingHudTest, ButtonsReachTheirOperations) {
    Start();
    auto* ui = UIManager::Instance.get();
    EXPECT_TRUE(Get<engine::Button>(names::kHudOpacity)->Click());
    EXPECT_FLOAT_EQ(ui->hudGroup->alpha, 0.5f);
    EXPECT_TRUE(Get<engine::Button>(names::kDashboardToggle)->Click());
    EXPECT_EQ(ui->dashboardAnim->GetFloat("FloatMultiplier"), 1.0f);
    EXPECT_TRUE(Named(names::kDriverIndicators)->activeSelf());
    // The same operations by class and name, as the console calls them.
    auto* byName = world().FindComponentByClass("UIManager");
    ASSERT_EQ(byName, ui);
    EXPECT_TRUE(byName->Call("ToggleHUDVisibility"));
    EXPECT_FLOAT_EQ(ui->hudGroup->alpha, 0.0f);
    EXPECT_TRUE(byName->Call("SetHighQuality", true));
    EXPECT_EQ(qualities.back(), 2);
}

TEST_F(DrivingHudTest, DashboardSlidesOutOfViewAndBack) {
    Start();
    auto* rect = Get<engine::RectTransform>(names::kDashboard);
    const float shown = rect->anchoredPosition.y;
    Get<engine::Button>(names::kDashboardToggle)->Click();
    Frames(60);
    const engine::Rect r = rect->ScreenRect(world().screenWidth, world().screenHeight);
    // Screen y grows upwards here, so y plus height is the panel's top edge. Half a pixel of it
    // may remain.
    EXPECT_LE(r.y + r.height, 0.5f);  // below the screen's edge
    Get<engine::Button>(names::kDashboardToggle)->Click();
    Frames(60);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, shown);
}

// The names are spelled out rather than taken from the shared constants, so changing a constant's
// text fails here.
TEST_F(DrivingHudTest, KeyDrivenControlsAreButtonsUnderTheirNames) {
    Start();
    // The names the window's input layer presses.
    const char* keyed[] = {"DoorButton",    "LightButton",    "SeinKiriButton", "SeinKananButton",
                           "HazardButton",  "WiperButton",    "PowerButton",    "GearButton",
                           "CameraButton",  "PauseButton",    "StroboButton",   "HudVisibilityButton",
                           "KlaksonButton", "Parumba1Button", "Parumba2Button", "GasPedal",
                           "BrakePedal"};
    for (const char* name : keyed) EXPECT_NE(Get<engine::Button>(name), nullptr) << name;
}

TEST_F(DrivingHudTest, CarTakesThePedalsAndItsGearFlipsTheIndicator) {
    Start();
    auto* car = world().CreateObject("Bus")->AddComponent<vehicle::CarController>();
    content::ConnectHudToCar(*hud, *car);
    EXPECT_EQ(car->gasPedal, Get<engine::Button>(names::kGasPedal));
    EXPECT_EQ(car->brakePedal, Get<engine::Button>(names::kBrakePedal));
    EXPECT_EQ(car->steerLeftButton, Get<engine::Button>(names::kSteerLeft));
    EXPECT_EQ(car->steerRightButton, Get<engine::Button>(names::kSteerRight));

    auto* letter = Get<engine::Text>(names::kGearText);
    EXPECT_TRUE(Get<engine::Button>(names::kGear)->Click());
    EXPECT_EQ(car->direction, -1);
    EXPECT_EQ(letter->text, "R");
    car->SetDirection(1);  // however the direction changes, the indicator follows
    EXPECT_EQ(letter->text, "D");
    // An indicator that flipped on each call, rather than on each change, would show R here.
    car->SetDirection(1);  // no change, no flip
    EXPECT_EQ(letter->text, "D");

    EXPECT_TRUE(car->engineRunning);
    EXPECT_TRUE(Get<engine::Button>(names::kPower)->Click());
    EXPECT_FALSE(car->engineRunning);

    // The speed read-out follows the bus in whole km/h.
    auto* speed = Get<engine::Text>(names::kSpeedLabel);
    ASSERT_NE(speed, nullptr);
    // Both samples have a fraction below one half, so rounding and truncating give the same text.
    car->speed = 42.4f;
    Frames(1);
    EXPECT_EQ(speed->text, "42 km/h");
    car->speed = 0.2f;
    Frames(1);
    EXPECT_EQ(speed->text, "0 km/h");
}

TEST_F(DrivingHudTest, OpeningTheOptionsShowsATipInTheCurrentLanguage) {
    // One tip id indexes both lists, so their lengths must agree; with a single tip, the demand
    // for a different one each time couldn't be met.
    ASSERT_EQ(content::hud::TipsEnglish().size(), content::hud::TipsIndonesian().size());
    ASSERT_GT(content::hud::TipsEnglish().size(), 1u);
    Start();
    auto* tips = hud->GetComponent<TipsManager>();
    ASSERT_NE(tips, nullptr);
    auto* line = Get<engine::Text>(names::kTipLine);
    auto* pause = Get<engine::Button>(names::kPause);
    auto* resume = Get<engine::Button>(names::kResume);
    int last = -1;
    // Repeated because a picker that ignored the previous tip could pass by luck. With two tips,
    // 19 comparisons would leave it one chance in 524,288.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(pause->Click());
        EXPECT_NE(tips->currentId, last);  // another tip at each opening
        last = tips->currentId;
        EXPECT_EQ(line->text, "提示: " + content::hud::TipsEnglish()[static_cast<std::size_t>(last)]);
        EXPECT_TRUE(Named(names::kTipLine)->activeInHierarchy());
        // The options must close before the next round, since pausing again while they are open
        // isn't a new opening.
        ASSERT_TRUE(resume->Click());
    }
    pause->Click();
    EXPECT_TRUE(Get<engine::Toggle>(names::kLanguageIndonesian)->Click());
    EXPECT_EQ(line->text,
              "提示: " + content::hud::TipsIndonesian()[static_cast<std::size_t>(tips->currentId)]);
}

TEST_F(DrivingHudTest, EveryLabelHasBothLanguages) {
    Start();
    std::vector<engine::GameObject*> stack{hud};
    int labels = 0;
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        for (auto* c : o->children()) stack.push_back(c);
        auto* localized = o->GetComponent<LocalizedText>();
        if (!localized) continue;
        ++labels;
        // Stops the test on a wrong count, which keeps the two index reads below in range.
        ASSERT_EQ(localized->localizedText.size(), 2u) << o->name;
        EXPECT_FALSE(localized->localizedText[0].empty()) << o->name;
        EXPECT_FALSE(localized->localizedText[1].empty()) << o->name;
    }
    // Without a minimum, a walk that found no labels would pass.
    EXPECT_GT(labels, 40);
}

}  // namespace
