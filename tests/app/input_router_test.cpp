// The window's input reaching the world and the HUD, fed with the events SDL would send.
#include "app/game/input_router.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "content/hud/controls_menu.h"
#include "content/hud/driving_hud.h"
#include "content/hud/hud_names.h"
#include "hud/ui_manager.h"
#include "testkit/testkit.h"

namespace {

using engine::GameObject;
using engine::Vec2;
namespace names = content::hud;

// Feeds SDL events to the input router and checks what arrives on both sides: clicks and pressed
// flags on the HUD's widgets, and axes, keys and touches in the world's input. SetUp builds a
// small HUD in which each button adds itself to clicks_ when clicked, so one list gives the number
// and order of clicks. Key, Mouse, MouseMove and Finger build an event and pass it to Send, which
// runs it as a frame of its own. The pause test at the end uses the real driving HUD and its own
// router instead.
class InputRouterTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        // Has to run first, since everything below is created in the base fixture's world.
        WorldTest::SetUp();
        root_ = world().CreateObject(names::kRoot);
        root_->AddComponent<engine::Canvas>();
        // 1280 x 720 window: the canvas scale is 1, rectangles are in pixels from the bottom left.
        lights_ = AddButton(names::kLights, {100, 600});
        horn_ = AddButton(names::kHorn, {300, 600});
        gas_ = AddButton(names::kGasPedal, {1150, 150});
        steerLeft_ = AddButton(names::kSteerLeft, {100, 150});
        door_ = AddButton(names::kDoor, {640, 150});
        door_->go().SetActive(false);  // shown only at a stop
        // Each lambda keeps its own copy of b. The loop variable is gone by the time a click
        // arrives, so a reference to it would dangle.
        for (auto* b : {lights_, horn_, gas_, steerLeft_, door_})
            b->onClick.AddListener([this, b] { clicks_.push_back(b); });
        GameObject* t = world().CreateObject(names::kMute, root_);
        Place(t, {640, 400}, {100, 100});
        t->AddComponent<engine::Image>();
        mute_ = t->AddComponent<engine::Toggle>();
        GameObject* s = world().CreateObject("Volume", root_);
        Place(s, {640, 600}, {200, 40});
        s->AddComponent<engine::Image>();
        slider_ = s->AddComponent<engine::Slider>();
        router_ = std::make_unique<game::InputRouter>(world(), bindings_, walker_);
        // Both pairs of sizes are equal, so window points and canvas points differ only in the
        // direction of y.
        router_->SetViewport(1280, 720, 1280, 720);
    }
    void TearDown() override {
        // The router refers to the world, so it goes before the base class cleans up.
        router_.reset();
        WorldTest::TearDown();
    }
    void Place(GameObject* o, Vec2 centre, Vec2 size) {
        auto* rt = o->AddComponent<engine::RectTransform>();
        // Both anchors sit in the bottom left corner, so the anchored position counts from there.
        // A button at {100, 600} with size {100, 100} covers 50 to 150 across and 550 to 650 up.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
    }
    engine::Button* AddButton(const char* name, Vec2 centre) {
        GameObject* o = world().CreateObject(name, root_);
        Place(o, centre, {100, 100});
        o->AddComponent<engine::Image>();
        return o->AddComponent<engine::Button>();
    }
    // One event makes one whole frame. State that lasts for a frame, such as a touch that has just
    // begun, can be read right after the call and moves on with the next event.
    void Send(const SDL_Event& e) {
        router_->BeginFrame();
        router_->Handle(e);
        router_->EndFrame();
    }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        Send(e);
    }
    // Window coordinates have y from the top.
    void Mouse(Vec2 p, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(p.x);
        // The tests give y from the bottom, so a point at 600 is sent as 720 - 600 = 120.
        e.button.y = static_cast<int>(720 - p.y);
        Send(e);
    }
    void MouseMove(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(720 - p.y);
        Send(e);
    }
    void Finger(SDL_FingerID id, Vec2 p, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window with y from the top, so {1150,
        // 150} is sent as about 0.898 and 0.792.
        e.tfinger.x = p.x / 1280;
        e.tfinger.y = 1 - p.y / 720;
        Send(e);
    }
    GameObject* root_ = nullptr;
    engine::Button *lights_ = nullptr, *horn_ = nullptr, *gas_ = nullptr, *steerLeft_ = nullptr,
                   *door_ = nullptr;
    engine::Toggle* mute_ = nullptr;
    engine::Slider* slider_ = nullptr;
    std::vector<engine::Button*> clicks_;
    game::KeyBindings bindings_;
    engine::WidgetWalker walker_;
    // Declared after bindings_ and walker_, which it was given, so it is also destroyed before
    // them.
    std::unique_ptr<game::InputRouter> router_;
};

TEST_F(InputRouterTest, AKeyActsThroughItsControlAndNotWhileTheControlIsHiddenOrLocked) {
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    // A press and a release together make one click, not two.
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{lights_});
    Key(SDLK_f, true);  // the door button is hidden
    Key(SDLK_f, false);
    EXPECT_EQ(clicks_.size(), 1u);
    door_->go().SetActive(true);
    Key(SDLK_f, true);
    Key(SDLK_f, false);
    EXPECT_EQ(clicks_.back(), door_);
    lights_->interactable = false;
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    EXPECT_EQ(clicks_.size(), 2u);
    // A group above that locks its controls stops the key as well.
    lights_->interactable = true;
    // The group sits on the root while the button's own flag is true again, so only the lock from
    // above can stop this key.
    root_->AddComponent<engine::CanvasGroup>()->interactable = false;
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(InputRouterTest, AKeyActsThroughAControlWhosePanelIsHiddenUnlessHidingForbidsIt) {
    // The cab view hides the dashboard panel with the lights and the horn on it.
    GameObject* dashboard = world().CreateObject("Dashboard", root_);
    lights_->go().SetParent(dashboard, false);
    horn_->go().SetParent(dashboard, false);
    // Only the parent is switched off, and the lights and the horn keep their own active flag. The
    // door button is itself inactive, and that difference decides whether a key still works.
    dashboard->SetActive(false);
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    Key(SDLK_h, true);
    EXPECT_TRUE(horn_->pressed) << "a held control is held while its key is, hidden or not";
    Key(SDLK_h, false);
    EXPECT_FALSE(horn_->pressed);
    EXPECT_EQ(clicks_, (std::vector<engine::Button*>{lights_, horn_}));
    // The door button is hidden away from a stop to forbid opening: its key still does nothing.
    Key(SDLK_f, true);
    Key(SDLK_f, false);
    EXPECT_EQ(clicks_.size(), 2u);
    // Its own flags still hold while hidden.
    lights_->interactable = false;
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    EXPECT_EQ(clicks_.size(), 2u);
}

TEST_F(InputRouterTest, TheControlsScreenTakesTheNextKeyInsteadOfItsAction) {
    // Offers the menu a single action and remembers the key name it is asked to bind.
    struct Source : content::hud::BindingsSource {
        std::string got;
        int ActionCount() const override { return 1; }
        std::string ActionName(int) const override { return "Lights"; }
        std::string Bound(int, bool) const override { return "l"; }
        // The comma operator stores the name first and then returns true, which reports the
        // binding as accepted.
        bool Bind(int, std::string_view name, bool) override { return got = name, true; }
        void ResetToDefaults() override {}
    } source;
    world().SetService<content::hud::BindingsSource>(&source);
    auto* menu = content::hud::BuildControlsPanel(world(), root_);
    menu->Open();
    menu->BeginRebind(0);
    Key(SDLK_l, true);
    Key(SDLK_l, false);
    EXPECT_EQ(source.got, "l");
    EXPECT_TRUE(clicks_.empty()) << "the key was taken for the binding, not pressed";
    // The capture took one key only, so this press of l acts on the lights again. The click is
    // there before any release.
    Key(SDLK_l, true);
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{lights_});
    // source is a local, so the world must drop the pointer before the test ends.
    world().SetService<content::hud::BindingsSource>(nullptr);
}

TEST_F(InputRouterTest, ControllerButtonsFollowTheirOwnBindings) {
    // A second set with the same actions, saved under "Pad." instead of "Key.", so a controller
    // and the keyboard can be bound apart.
    game::KeyBindings pads(game::BindingKind::Controller);
    ASSERT_TRUE(
        pads.Set(engine::Settings(), game::Action::Lights, "pad_y", &game::InputRouter::IsKnownPadButton));
    EXPECT_EQ(engine::Settings().GetString("Pad.Lights", ""), "pad_y");
    EXPECT_FALSE(pads.Set(engine::Settings(), game::Action::Lights, "pad_nonsense",
                          &game::InputRouter::IsKnownPadButton));
    EXPECT_FALSE(game::InputRouter::IsKnownPadButton("y")) << "buttons carry their prefix";
    router_->SetControllerBindings(&pads);
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    Send(e);
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{lights_});
    // pads ends with this test body while the router lives on until TearDown, so the pointer has
    // to be taken back.
    router_->SetControllerBindings(nullptr);
}

TEST_F(InputRouterTest, HeldControlsFollowTheKeyAndDrivingKeysFeedTheAxes) {
    Key(SDLK_h, true);
    EXPECT_TRUE(horn_->pressed);
    // The click comes when the key goes down; the release then only clears the pressed flag.
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{horn_});
    Key(SDLK_h, false);
    EXPECT_FALSE(horn_->pressed);

    auto& in = world().input();
    Key(SDLK_UP, true);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);
    Key(SDLK_w, true);  // a second key of the same action
    // Up is released while w is still down, so the axis must follow the action and not the last
    // key event.
    Key(SDLK_UP, false);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 1);  // w still holds it
    Key(SDLK_w, false);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
    Key(SDLK_LEFT, true);
    Key(SDLK_s, true);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), -1);
    EXPECT_TRUE(in.GetKey("left"));
    Key(SDLK_SPACE, true);
    EXPECT_FLOAT_EQ(in.GetAxis("Handbrake"), 1);

    // Losing focus lets go of everything.
    Key(SDLK_h, true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
    EXPECT_FALSE(horn_->pressed);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(in.GetAxis("Handbrake"), 0);
}

TEST_F(InputRouterTest, AMouseClickCountsWhenReleasedOverTheControlItPressed) {
    Mouse({100, 600}, true);
    EXPECT_TRUE(lights_->pressed);
    EXPECT_TRUE(clicks_.empty());
    // Another point on the same button, which reaches from 50 to 150 and from 550 to 650, so a
    // small slip keeps the click.
    Mouse({105, 590}, false);
    EXPECT_FALSE(lights_->pressed);
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{lights_});
    // Pressed on the lights, released over the horn: neither clicks.
    Mouse({100, 600}, true);
    MouseMove({300, 600});
    Mouse({300, 600}, false);
    EXPECT_EQ(clicks_.size(), 1u);
    // Toggles flip on a click; sliders follow the pointer across their rectangle.
    Mouse({640, 400}, true);
    Mouse({640, 400}, false);
    EXPECT_TRUE(mute_->isOn());
    // The slider is 200 wide around 640, so its left edge is at 540. A press 150 further in gives
    // 150 / 200 = 0.75, without waiting for the release.
    Mouse({640 - 100 + 150, 600}, true);
    EXPECT_NEAR(slider_->value(), 0.75f, 0.01f);
    MouseMove({640 - 100 + 50, 600});
    EXPECT_NEAR(slider_->value(), 0.25f, 0.01f);
    Mouse({640 - 100 + 50, 600}, false);
    // The engine sees the mouse too.
    EXPECT_EQ(world().input().mousePosition, Vec2(590, 600));
}

TEST_F(InputRouterTest, EachFingerHoldsItsOwnControl) {
    Finger(1, {1150, 150}, SDL_FINGERDOWN);  // gas
    Finger(2, {100, 150}, SDL_FINGERDOWN);   // steer left
    EXPECT_TRUE(gas_->pressed);
    EXPECT_TRUE(steerLeft_->pressed);
    // An ASSERT, because the lines below index into the touches.
    ASSERT_EQ(world().input().touchCount(), 2);
    EXPECT_EQ(world().input().touches[1].phase, engine::Touch::Phase::Began);  // this frame
    // The second finger came in a later frame in which the first did nothing, so the first has
    // gone from Began to Stationary.
    EXPECT_EQ(world().input().touches[0].phase, engine::Touch::Phase::Stationary);
    EXPECT_NEAR(world().input().touches[1].position.x, 100, 0.01);
    EXPECT_NEAR(world().input().touches[1].position.y, 150, 0.01);
    Finger(2, {110, 160}, SDL_FINGERMOTION);
    EXPECT_EQ(world().input().touches[1].phase, engine::Touch::Phase::Moved);
    EXPECT_EQ(world().input().touches[0].phase, engine::Touch::Phase::Stationary);
    Finger(2, {400, 400}, SDL_FINGERUP);  // slid off: no click
    EXPECT_FALSE(steerLeft_->pressed);
    EXPECT_TRUE(gas_->pressed);
    // This finger lifts over the control it pressed, so gas gets a click, unlike the steering
    // button.
    Finger(1, {1150, 150}, SDL_FINGERUP);
    EXPECT_FALSE(gas_->pressed);
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{gas_});
    router_->BeginFrame();  // ended touches leave on the next frame
    EXPECT_EQ(world().input().touchCount(), 0);
}

TEST_F(InputRouterTest, ControllerButtonsActLikeTheirKeys) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_X;  // lights
    Send(e);
    e.type = SDL_CONTROLLERBUTTONUP;
    Send(e);
    EXPECT_EQ(clicks_, std::vector<engine::Button*>{lights_});
    // SDL_Event is a union, so without clearing it the old button fields would lie beneath the
    // axis fields.
    e = SDL_Event{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The top of SDL's axis range, which becomes a full 1 on the vertical axis.
    e.caxis.value = 32767;
    Send(e);
    EXPECT_FLOAT_EQ(world().input().GetAxis("Vertical"), 1);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32767;
    Send(e);
    EXPECT_FLOAT_EQ(world().input().GetAxis("Horizontal"), -1);
}

// On the driving HUD the pause keys open the option panel and, pressed again, close it.
TEST(PauseKeys, EscapeAndPToggleThePause) {
    // A plain TEST has no fixture to prepare it, so the reset is called by hand before the world
    // is made.
    testkit::ResetAll();
    engine::World world(1);
    content::BuildDrivingHud(world);
    world.Step(1.0f / 60);
    game::KeyBindings bindings;
    engine::WidgetWalker walker;
    game::InputRouter router(world, bindings, walker);
    router.SetViewport(1280, 720, 1280, 720);
    auto key = [&](SDL_Keycode k) {
        // Sends the press and the release as two frames, like the fixture's Key.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = k;
            router.BeginFrame();
            router.Handle(e);
            router.EndFrame();
        }
    };
    UIManager* ui = UIManager::Instance;
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_p}) {
        key(k);
        EXPECT_TRUE(ui->optionGO->activeSelf());
        // An open panel slows the time to a hundredth instead of stopping it; closing it brings
        // back 1.
        EXPECT_FLOAT_EQ(world.timeScale(), 0.01f);
        key(k);
        EXPECT_FALSE(ui->optionGO->activeSelf());
        EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
    }
    // Both keys work on the same panel: what Escape opened, P closes.
    key(SDLK_ESCAPE);
    key(SDLK_p);
    EXPECT_FALSE(ui->optionGO->activeSelf());
}

}  // namespace
