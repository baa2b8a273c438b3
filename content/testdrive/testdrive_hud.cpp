/*
 * Builds the driving HUD as a tree of UI objects and wires it to the bus. Small helpers each
 * create an object with a rectangle and add a picture, label, button or toggle; BuildHud places
 * them and binds their callbacks. Pedals and steering are handed to the car, which reads the
 * buttons itself, while the other controls call the bus, the car, the camera or the HUD component.
 * The read-outs that change are stored on TestDriveHud, whose Update refreshes them. The callbacks
 * hold plain pointers to the bus, car and HUD, so those must live as long as the buttons do.
 */
#include "content/hud/hud_names.h"
#include "content/testdrive/testdrive_build.h"
#include "platform/audio.h"

namespace content::testdrive {

namespace {

using engine::GameObject;
using engine::Vec2;

GameObject* Node(engine::World& world, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                 Vec2 size) {
    GameObject* o = world.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // Both anchors get the same point, so `size` is the real size and `pos` an offset from that
    // point of the parent: {1, 0} with {-80, 115} means 80 in from the right edge and 115 up from
    // the bottom.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

engine::Image* Picture(GameObject* o, const std::string& sprite, Color c = Color(1)) {
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = c;
    return img;
}

engine::Text* Label(engine::World& world, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                    Vec2 size, const std::string& text, int fontSize,
                    engine::Text::Align align = engine::Text::Align::Center) {
    GameObject* o = Node(world, parent, name, anchor, pos, size);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    return t;
}

engine::Button* Button(engine::World& world, GameObject* parent, const std::string& name, Vec2 anchor,
                       Vec2 pos, float size, const std::string& sprite, std::function<void()> onClick) {
    GameObject* o = Node(world, parent, name, anchor, pos, {size, size});
    Picture(o, sprite);
    auto* b = o->AddComponent<engine::Button>();
    // Pedals and steering pass nullptr because the car looks at the button itself, so an empty
    // function is not bound.
    if (onClick) b->onClick.AddBound(std::move(onClick));
    return b;
}

engine::Toggle* Toggle(engine::World& world, GameObject* parent, const std::string& name, Vec2 pos,
                       const std::string& caption, std::function<void(bool)> onChange) {
    GameObject* o = Node(world, parent, name, {0.5f, 0.5f}, pos, {220, 56});
    Picture(o, "hud_toggle");
    auto* t = o->AddComponent<engine::Toggle>();
    // With centred pivots the mark covers 31 to 65 and the caption 76 to 216 of the 220 width, so
    // the two stay apart.
    GameObject* mark = Node(world, o, "Checkmark", {0, 0.5f}, {48, 0}, {34, 34});
    // The mark lies on top of the toggle, so it must not catch the touch meant for it.
    Picture(mark, "hud_check")->raycastTarget = false;
    // Hidden to match a toggle that starts off; from then on the listener below is what shows or
    // hides it.
    mark->SetActive(false);
    Label(world, o, "Caption", {0.5f, 0.5f}, {36, 0}, {140, 40}, caption, 24, engine::Text::Align::Left);
    t->onValueChanged.AddBound([mark](bool on) { mark->SetActive(on); });
    if (onChange) t->onValueChanged.AddBound(std::move(onChange));
    return t;
}

}  // namespace

// Needs a bus whose `car` is already set: the pedal and steering buttons are written into it
// without a check.
TestDriveHud* BuildHud(engine::World& world, TestDriveBus& bus) {
    GameObject* root = world.CreateObject(content::hud::kRoot);
    root->AddComponent<engine::Canvas>();
    auto* hud = root->AddComponent<TestDriveHud>();
    // Uses the same constants as the street, so the door button appears where the shelter stands.
    // The x is the lane's centre, since the bus is measured there and not at the kerb.
    hud->stopPosition = {kLeftLaneX, 0, kStopZ};
    vehicle::CarController* car = bus.car;
    TestDriveBus* b = &bus;

    // The free area behind every control turns the look in the cab.
    GameObject* look = world.CreateObject(content::hud::kLookArea, root);
    // Anchors on opposite corners with a zero size delta stretch this area over the whole root. It
    // is the root's first child, which puts it behind the controls added later.
    auto* lookRect = look->AddComponent<engine::RectTransform>();
    lookRect->anchorMin = {0, 0};
    lookRect->anchorMax = {1, 1};
    lookRect->sizeDelta = {0, 0};
    // Fully transparent, but still a picture, so that the area has something for touches to hit.
    Picture(look, "", Color(1, 1, 1, 0));
    engine::Ref<engine::Button> lookButton = look->AddComponent<engine::Button>();
    // The callback is a static member and can outlast this HUD, so it holds a Ref and tests it
    // before reading the button. Building another HUD replaces it.
    vehicle::VehicleCamera::freeAreaTouched = [lookButton] { return lookButton && lookButton->pressed; };

    // Pedals and steering buttons.
    car->gasPedal =
        Button(world, root, content::hud::kGasPedal, {1, 0}, {-80, 115}, 150, "hud_pedal_gas", nullptr);
    car->brakePedal =
        Button(world, root, content::hud::kBrakePedal, {1, 0}, {-215, 100}, 130, "hud_pedal_brake", nullptr);
    car->steerLeftButton =
        Button(world, root, content::hud::kSteerLeft, {0, 0}, {90, 90}, 120, "hud_steer_left", nullptr);
    car->steerRightButton =
        Button(world, root, content::hud::kSteerRight, {0, 0}, {230, 90}, 120, "hud_steer_right", nullptr);

    // Lights and signals along the top left.
    struct Top {
        const char* name;
        const char* sprite;
        std::function<void()> act;
    };
    // The order here is the order on screen. Button takes its function by value, so the callbacks
    // go on working after this local table is gone.
    const Top top[] = {{content::hud::kLights, "hud_lights", [b] { b->ToggleLight(); }},
                       {content::hud::kWinkerLeft, "hud_winker_left", [b] { b->ToggleSeinKiri(); }},
                       {content::hud::kHazard, "hud_hazard", [b] { b->ToggleHazard(); }},
                       {content::hud::kWinkerRight, "hud_winker_right", [b] { b->ToggleSeinKanan(); }},
                       {content::hud::kWiper, "hud_wiper", [b] { b->ToggleWiper(); }},
                       {content::hud::kStrobe, "hud_strobe_off", [b] { b->ToggleStrobo(); }}};
    // Buttons 72 wide at a step of 84 leave gaps of 12; the last one is centred at 56 + 84 * 5 =
    // 476.
    for (int i = 0; i < 6; ++i)
        Button(world, root, top[i].name, {0, 1}, {56 + 84.0f * static_cast<float>(i), -56}, 72, top[i].sprite,
               top[i].act);

    // Horns, engine and gear on the right.
    Button(world, root, content::hud::kHorn, {1, 0.5f}, {-62, 80}, 92, "hud_horn", [b] { b->Klakson(); });
    Button(world, root, content::hud::kParumba1, {1, 0.5f}, {-62, -25}, 80, "hud_parumba",
           [b] { b->Parumba1(); });
    Button(world, root, content::hud::kParumba2, {1, 0.5f}, {-150, -25}, 80, "hud_parumba",
           [b] { b->Parumba2(); });
    auto* power = Button(world, root, content::hud::kPower, {1, 0.5f}, {-160, 80}, 80, "hud_engine_running",
                         [car] { car->ToggleEngine(); });
    // Button puts its picture on its own object, so this finds the image whose sprite Update swaps
    // as the engine starts and stops.
    hud->powerImage = power->go().GetComponent<engine::Image>();
    auto* gear = Button(world, root, content::hud::kGear, {1, 0.5f}, {-62, -125}, 80, "hud_button",
                        [car] { car->ToggleDirection(); });
    hud->gearLabel = Label(world, &gear->go(), "GearText", {0.5f, 0.5f}, {0, 0}, {80, 80}, "D", 40);
    hud->gearLabel->bold = true;
    hud->gearLabel->color = {0.1f, 0.1f, 0.15f, 1};

    // Camera and pause at the top right.
    Button(world, root, content::hud::kCamera, {1, 1}, {-140, -56}, 72, "hud_camera", [] {
        if (auto* cam = vehicle::VehicleCamera::Instance.get()) cam->ChangeCamera();
    });
    Button(world, root, content::hud::kPause, {1, 1}, {-56, -56}, 72, "hud_pause",
           [hud] { hud->OpenOptions(); });

    // The door button, shown at the stop.
    auto* door = Button(world, root, content::hud::kDoor, {0.5f, 0}, {0, 150}, 104, "hud_door_open",
                        [b] { b->ToggleDoor(); });
    hud->doorButton = &door->go();
    // Hidden from the start; Update brings it up when the bus has halted near the stop.
    hud->doorButton->SetActive(false);

    // Read-outs: speed, fuel, money and the next stop.
    GameObject* speedBox = Node(world, root, "SpeedPanel", {0.5f, 0}, {0, 52}, {250, 72});
    // Read-outs let touches through, so a drag that begins on them still reaches the look area
    // behind.
    Picture(speedBox, "hud_panel")->raycastTarget = false;
    hud->speedLabel = Label(world, speedBox, "SpeedLabel", {0.5f, 0.5f}, {0, 6}, {240, 50}, "0 km/h", 38);
    hud->speedLabel->bold = true;
    GameObject* fuelBack = Node(world, speedBox, "FuelBack", {0.5f, 0}, {0, 12}, {200, 10});
    Picture(fuelBack, "hud_fuel_bar", Color(0.2f, 0.2f, 0.25f, 0.9f))->raycastTarget = false;
    // Same place and size as the dark bar, and added after it, so the filled part covers the dark
    // one and the rest of that bar shows as the empty part.
    GameObject* fuel = Node(world, speedBox, "FuelGauge", {0.5f, 0}, {0, 12}, {200, 10});
    hud->fuelBar = Picture(fuel, "hud_fuel_bar", Color(0.35f, 0.9f, 0.4f, 1));
    hud->fuelBar->type = engine::Image::Type::Filled;
    hud->fuelBar->fillAmount = 0.8f;
    hud->fuelBar->raycastTarget = false;
    GameObject* coins = Node(world, root, "CoinPanel", {0.5f, 1}, {0, -40}, {320, 56});
    Picture(coins, "hud_panel")->raycastTarget = false;
    Label(world, coins, "CoinLabel", {0.5f, 0.5f}, {0, 0}, {300, 44},
          "<color=#ffd54a>金币</color> <b>12,500</b>", 28);
    Label(world, root, "NextStop", {0.5f, 1}, {0, -92}, {520, 36}, "Halte berikutnya: <b>Pasar Baru</b>", 22);

    // The option panel (pauses the game while open).
    GameObject* panel = Node(world, root, content::hud::kOptionPanel, {0.5f, 0.5f}, {0, 0}, {600, 430});
    // Unlike the read-outs, this window keeps catching touches, so a tap between its controls does
    // not turn the look.
    Picture(panel, "hud_window");
    panel->AddComponent<engine::CanvasGroup>();
    auto* title =
        Label(world, panel, "Title", {0.5f, 1}, {0, -44}, {560, 50}, "Options / Pengaturan / 设置", 30);
    title->color = {0.15f, 0.15f, 0.2f, 1};
    title->bold = true;
    auto* q = Label(world, panel, "QualityLabel", {0.5f, 1}, {0, -100}, {560, 34}, "Graphics quality", 22);
    q->color = {0.3f, 0.3f, 0.35f, 1};
    std::vector<engine::Toggle*> quality;
    // The position in these lists is the quality level given to SetQuality: 0 is low and 2 is
    // high.
    const char* names[3] = {"QualityLowToggle", "QualityMediumToggle", "QualityHighToggle"};
    const char* captions[3] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i)
        quality.push_back(Toggle(world, panel, names[i], {-190.0f + 190.0f * static_cast<float>(i), 40},
                                 captions[i], nullptr));
    // A second loop is needed because each handler copies the list of toggles. Bound in the first
    // loop, the handler for Low would hold a list with no Medium or High in it.
    for (int i = 0; i < 3; ++i)
        quality[static_cast<std::size_t>(i)]->onValueChanged.AddBound([hud, quality, i](bool on) {
            // Switching the other toggles off below brings their handlers here with false.
            // Returning at once keeps them from setting a level of their own or calling each other
            // in turn.
            if (!on) return;
            hud->SetQuality(i);
            for (int j = 0; j < 3; ++j)
                if (j != i) quality[static_cast<std::size_t>(j)]->SetIsOn(false);
        });
    // Comes after the binding, so that the handlers hear of it: the check mark appears and level 0
    // is set.
    quality[0]->SetIsOn(true);
    Toggle(world, panel, "MuteToggle", {-190, -40}, "Mute", [](bool on) { audio::MuteAll(on); });
    engine::World* w = &world;
    Toggle(world, panel, "NightToggle", {0, -40}, "Night", [w](bool on) {
        // The sky is looked up at each change, so the HUD can be built without one and the toggle
        // then does nothing.
        if (auto* sky = w->FindObjectOfType<TestDriveSky>()) sky->SetNight(on);
    });
    auto* resume = Button(world, panel, content::hud::kResume, {0.5f, 0}, {0, 70}, 90, "hud_button",
                          [hud] { hud->Resume(); });
    // Button makes squares, so the 90 by 90 given above is widened here to hold the caption.
    resume->go().GetComponent<engine::RectTransform>()->sizeDelta = {220, 70};
    auto* resumeText =
        Label(world, &resume->go(), "Caption", {0.5f, 0.5f}, {0, 0}, {220, 60}, "Resume / Lanjut", 26);
    resumeText->color = {0.1f, 0.1f, 0.15f, 1};
    resumeText->bold = true;
    hud->optionPanel = panel;
    // Hidden directly, not through Resume, so building the HUD leaves the world's time scale
    // alone.
    panel->SetActive(false);
    return hud;
}

}  // namespace content::testdrive
