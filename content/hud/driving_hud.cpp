/*
 * Builds the driving scene's interface in code and then ties it to a vehicle, in two stages.
 * BuildDrivingHud makes an inactive canvas root with one UIManager; the helper builders hang named
 * controls under it, leave pointers to some of them in that UIManager and bind clicks. Later
 * ConnectHudToBus finds controls again by name, hands them to the bus and goes on to
 * ConnectHudToCar for the pedals, steering, gear and engine. The object names link the two stages,
 * so a control renamed on one side only is no longer found on the other.
 */
#include "content/hud/driving_hud.h"

#include "content/hud/hud_behaviours.h"
#include "content/hud/hud_names.h"
#include "content/hud/hud_panels.h"
#include "content/hud/widget_kit.h"
#include "content/wallet/wallet_panels.h"
#include "core/bus_element_assistant.h"
#include "hud/share_image.h"
#include "hud/ui_manager.h"
#include "platform/vehicle.h"
#include "presentation/localization_manager.h"
#include "presentation/ui_button.h"
#include "presentation/ui_toggle_sprite.h"

namespace content {

using namespace hud;

namespace {

// Anchors are fractions of the parent: x runs from 0 at the left to 1 at the right, y from 0 at
// the bottom to 1 at the top. Offsets from a top or right anchor are therefore negative to stay on
// screen.
const Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1},
    kTop{0.5f, 1}, kCentre{0.5f};

// The component of a named control under the HUD root, or null.
template <class T>
T* Find(engine::GameObject& hud, const char* name) {
    auto* obj = hud.FindDeep(name);
    return obj ? obj->GetComponent<T>() : nullptr;
}

// Plays the interface click on a button.
engine::Button* Clicky(engine::Button* b, const char* sfx = "Button_OK") {
    // Hands the same button back, so the call can be nested inside CallOnClick or
    // CallClassOnClick.
    b->go().AddComponent<UIButton>()->sfxID = sfx;
    return b;
}

// The look area is created first because later children of the root lie over it; made after the
// pedals, it would cover them.
void BuildDrivingControls(engine::World& w, engine::GameObject* root, UIManager* ui) {
    // The free area behind everything: touching it turns the cabin look.
    auto* look = Node(w, root, kLookArea, Fill());
    // Alpha 0 keeps the area invisible while the button added below takes its touches.
    AddImage(look, "", engine::Color{0, 0, 0, 0});
    auto* lookButton = look->AddComponent<engine::Button>();
    // Press and release send opposite values to the same method, so both have to stay bound:
    // without the release the look would stay on.
    lookButton->onPointerDown.AddBound([ui] { ui->Call("ToggleTouch", true); });
    lookButton->onPointerUp.AddBound([ui] { ui->Call("ToggleTouch", false); });

    // Positions here are the normal layout; ToggleLeftRight places the three controls at start-up.
    auto* gas =
        MakeButton(w, root, kGasPedal, Place{kBottomLeft, {343, 186.4f}, {150, 240}}, "hud_pedal_gas");
    ui->gasControl = gas->go().GetComponent<engine::RectTransform>();
    auto* brake =
        MakeButton(w, root, kBrakePedal, Place{kBottomLeft, {123, 158.1f}, {170, 160}}, "hud_pedal_brake");
    ui->brakeControl = brake->go().GetComponent<engine::RectTransform>();

    // One area holds both steering controls, so moving this single rectangle moves whichever of
    // them is in use.
    auto* area = Node(w, root, kSteeringArea, Place{kBottomRight, {-220, 227}, {400, 400}});
    ui->directionControl = area->GetComponent<engine::RectTransform>();
    auto* buttons = Node(w, area, "SteerButtons", Fill());
    MakeButton(w, buttons, kSteerLeft, Place{{0.25f, 0.5f}, {0, -60}, {170, 170}}, "hud_steer_left");
    MakeButton(w, buttons, kSteerRight, Place{{0.75f, 0.5f}, {0, -60}, {170, 170}}, "hud_steer_right");
    auto* wheelObj = Node(w, area, kSteeringWheel, Place{kCentre, {0, 0}, {360, 360}});
    AddImage(wheelObj, "hud_steering_wheel");
    // The view sits on the area rather than on the buttons or the wheel, because it switches those
    // two on and off and has to keep running whichever is hidden. Its fields can be set after
    // AddComponent since the root is still inactive.
    auto* view = area->AddComponent<SteeringMethodView>();
    view->buttons = buttons;
    view->wheel = wheelObj;
    area->AddComponent<SteeringWheelLayout>()->wheel = wheelObj->AddComponent<vehicle::SteeringWheel>();

    // Horns above the steering area, within the thumb's reach.
    auto* horns = Node(w, root, "Horns", Place{kBottomRight, {-220, 480}, {330, 80}});
    auto* horn =
        MakeButton(w, horns, kHorn, Place{{0.17f, 0.5f}, {0, 0}, {72, 72}}, "hud_horn", "Horn", "Klakson");
    // The receiver is given as class and method text because no bus is at hand while the HUD is
    // built. The compiler does not check these strings, so a renamed method has to be changed here
    // too.
    CallClassOnClick(horn, "BusElementAssistant", "KlaksonOn");
    auto* p1 = MakeButton(w, horns, kParumba1, Place{{0.5f, 0.5f}, {0, 0}, {72, 72}}, "hud_parumba",
                          "Parumba 1", "Parumba 1");
    CallClassOnClick(p1, "BusElementAssistant", "Parumba1On");
    auto* p2 = MakeButton(w, horns, kParumba2, Place{{0.83f, 0.5f}, {0, 0}, {72, 72}}, "hud_parumba",
                          "Parumba 2", "Parumba 2");
    CallClassOnClick(p2, "BusElementAssistant", "Parumba2On");

    // The door button: shown by the bus while it stands at a stop or a terminal; its caption clears
    // the dashboard.
    auto* door =
        MakeButton(w, root, kDoor, Place{kBottom, {0, 300}, {130, 130}}, "hud_door_open", "Door", "Pintu");
    CallOnClick(door, ui, "ToggleBusDoor");
    // The UIManager gets the button's image and both picture names so that it can change the face;
    // the button is built with the doorOpen picture.
    ui->doorBtnImg = door->go().GetComponent<engine::Image>();
    ui->doorOpen = "hud_door_open";
    ui->doorClose = "hud_door_close";
    door->go().SetActive(false);
}

// Builds the sliding panel with the bus controls. The handle and the driver's indicators made at
// the end are children of the root, not of the panel, so they do not move with it.
void BuildDashboard(engine::World& w, engine::GameObject* root, UIManager* ui) {
    auto* dash = Node(w, root, kDashboard, Place{kBottom, {0, 0}, {420, 200}});
    // With the pivot on the bottom edge, y = 0 rests the panel on the bottom of the screen, and
    // hiddenY = -200 lowers it by exactly its own height of 200. Change the height and hiddenY
    // together.
    dash->GetComponent<engine::RectTransform>()->pivot = Vec2{0.5f, 0};
    AddImage(dash, "hud_dashboard", engine::Color{0.1f, 0.1f, 0.12f, 0.8f});
    // The animator moves nothing here: DashboardSlide reads its FloatMultiplier and does the
    // moving. The parameter name has to match the one read there.
    auto* anim = dash->AddComponent<engine::Animator>();
    anim->AddState("DashboardUI", 0.5f, false);
    anim->SetFloat("FloatMultiplier", -1);  // starts in view
    auto* slide = dash->AddComponent<DashboardSlide>();
    slide->shownY = 0;
    slide->hiddenY = -200;
    ui->dashboardGO = dash;
    ui->dashboardAnim = anim;

    // Two rows of six: the controls of the bus itself.
    auto cell = [](int col, int row) {
        // Offsets run from the panel's top left corner, with 68 units between columns and 92
        // between rows. The taller row step leaves room for captions. For example, cell(5, 1) is
        // at x = 38 + 5 * 68 = 378, y = -40 - 92 = -132.
        return Place{{0, 1}, {38 + col * 68.0f, -40 - row * 92.0f}, {60, 60}};
    };

    // The arrow and its letter flip together, so no caption under it.
    auto* gearButton = MakeButton(w, dash, kGear, cell(0, 0), "hud_gear_arrow");
    // No click is bound here; ConnectHudToCar binds it, because the direction belongs to the car.
    ui->gear = gearButton->go().GetComponent<engine::RectTransform>();
    ui->gearText = Readout(w, &gearButton->go(), kGearText, Place{kCentre, {0, 0}, {60, 60}}, "D", 30);
    ui->gearText->color = engine::Color{0, 1, 0, 1};
    ui->gearText->bold = true;

    // The face shows the engine's state: green while it runs (a press switches it off), red while
    // it is off (a press starts it).
    auto* power = MakeButton(w, dash, kPower, cell(1, 0), "hud_engine_running", "Engine", "Mesin");
    ui->powerBtnImg = power->go().GetComponent<engine::Image>();
    // These two fields are named after what a press will do, not after the state shown: powerOff
    // holds the running picture. ConnectHudToCar relies on the same pairing.
    ui->powerOff = "hud_engine_running";
    ui->powerOn = "hud_engine_stopped";
    // This is one of two receivers of a press: ConnectHudToCar also binds the car's ToggleEngine
    // to this button.
    CallOnClick(power, ui, "TogglePowerButton");

    auto* lights = MakeButton(w, dash, kLights, cell(2, 0), "hud_lights", "Lights", "Lampu");
    CallClassOnClick(Clicky(lights), "BusElementAssistant", "ToggleLight");
    auto* wiper = MakeButton(w, dash, kWiper, cell(3, 0), "hud_wiper", "Wiper", "Wiper");
    CallOnClick(Clicky(wiper), ui, "ToggleWiper");
    auto* strobe = MakeButton(w, dash, kStrobe, cell(4, 0), "hud_strobe_off", "Strobe", "Strobo");
    CallClassOnClick(strobe, "BusElementAssistant", "ToggleStrobo");
    // The bus flips the picture itself, and only when a strobe is fitted.
    auto* strobeSprite = strobe->go().AddComponent<UIToggleSprite>();
    // The off picture comes first, matching the face the button was built with.
    strobeSprite->sprites = {"hud_strobe_off", "hud_strobe_on"};
    strobeSprite->canToggle = false;
    auto* hazard = MakeButton(w, dash, kHazard, cell(5, 0), "hud_hazard", "Hazard", "Hazard");
    CallClassOnClick(Clicky(hazard), "BusElementAssistant", "ToggleEmergency");

    auto* left = MakeButton(w, dash, kWinkerLeft, cell(0, 1), "hud_winker_left", "Left", "Kiri");
    CallClassOnClick(left, "BusElementAssistant", "ToggleSeinKiri");
    // The lamps share the second row's y of -132 and fill its inner columns: this one is in column
    // 1 (x = 106), the right one in column 4 (x = 38 + 4 * 68 = 310). Both start dark, and
    // ConnectHudToBus hands them to the bus.
    auto* leftLamp = Node(w, dash, kWinkerLeftIndicator, Place{{0, 1}, {38 + 68, -132}, {36, 36}});
    AddImage(leftLamp, "hud_winker_lamp", engine::Color{0.2f, 1, 0.2f, 1});
    leftLamp->SetActive(false);
    auto* right = MakeButton(w, dash, kWinkerRight, cell(5, 1), "hud_winker_right", "Right", "Kanan");
    CallClassOnClick(right, "BusElementAssistant", "ToggleSeinKanan");
    auto* rightLamp = Node(w, dash, kWinkerRightIndicator, Place{{0, 1}, {38 + 4 * 68, -132}, {36, 36}});
    AddImage(rightLamp, "hud_winker_lamp", engine::Color{0.2f, 1, 0.2f, 1});
    rightLamp->SetActive(false);

    // Centred at x = 210 of the panel's 420, between the two winker lamps.
    auto* fuel = Node(w, dash, kFuelGauge2, Place{{0.5f, 1}, {0, -132}, {110, 22}});
    auto* fuelFill = AddImage(fuel, "hud_fuel_bar", engine::Color{1, 0.75f, 0.1f, 1});
    fuelFill->type = engine::Image::Type::Filled;
    fuelFill->fillMethod = engine::Image::FillMethod::Horizontal;

    // The handle that slides the dashboard stays on screen.
    auto* handle =
        MakeButton(w, root, kDashboardToggle, Place{kBottom, {180, 225}, {48, 48}}, "hud_dashboard_handle");
    CallOnClick(Clicky(handle), ui, "ToggleDashboardUI");

    // In the cabin view the dashboard gives way to the driver's indicators.
    auto* driver = Node(w, root, kDriverIndicators, Place{kBottom, {0, 40}, {300, 60}});
    AddImage(driver, "hud_panel", engine::Color{0, 0, 0, 0.5f});
    Label(w, driver, "PassengerCaption", Place{{0, 0.5f}, {70, 0}, {130, 40}}, "Passengers", "Penumpang", 18);
    // A second passenger and seat read-out for the cabin view. It needs its own names because
    // names under the root must be unique, and both copies have to be kept up to date.
    ui->passengerLabel2 =
        Readout(w, driver, kPassengerLabel2, Place{{0.55f, 0.5f}, {0, 0}, {60, 40}}, "0", 28);
    Readout(w, driver, kSeatLabel2, Place{{0.8f, 0.5f}, {0, 0}, {60, 40}}, "00", 22);
    ui->supirIndicatorGO = driver;
    driver->SetActive(false);
}

// Builds the interface buttons, counters and notices along the top edge. The notices start hidden.
void BuildTopBar(engine::World& w, engine::GameObject* root, UIManager* ui) {
    auto* pause = MakeButton(w, root, kPause, Place{kTopLeft, {50, -50}, {64, 64}}, "hud_pause");
    CallOnClick(Clicky(pause), ui, "TogglePause", true);
    auto* opacity = MakeButton(w, root, kHudOpacity, Place{kTopLeft, {130, -50}, {64, 64}}, "hud_eye");
    CallOnClick(Clicky(opacity), ui, "ToggleHUDVisibility");
    auto* camera = MakeButton(w, root, kCamera, Place{kTopLeft, {210, -50}, {64, 64}}, "hud_camera");
    CallClassOnClick(Clicky(camera), "VehicleCamera", "ChangeCamera");

    auto* counter = Node(w, root, "PassengerCounter", Place{kTop, {0, -40}, {300, 60}});
    AddImage(counter, "hud_panel", engine::Color{0, 0, 0, 0.5f});
    Label(w, counter, "PassengerCaption", Place{{0, 0.5f}, {70, 0}, {130, 40}}, "Passengers", "Penumpang",
          18);
    // The passenger label is reached through this pointer, while the seat label below is found by
    // name in ConnectHudToBus.
    ui->passengerLabel =
        Readout(w, counter, kPassengerLabel, Place{{0.55f, 0.5f}, {0, 0}, {60, 40}}, "0", 28);
    Readout(w, counter, kSeatLabel, Place{{0.8f, 0.5f}, {0, 0}, {60, 40}}, "00", 22);

    auto* fuel = Node(w, root, "FuelPanel", Place{kTop, {0, -88}, {300, 26}});
    Label(w, fuel, "FuelCaption", Place{{0, 0.5f}, {40, 0}, {80, 26}}, "Fuel", "BBM", 16);
    auto* gauge = Node(w, fuel, kFuelGauge, Place{{0.6f, 0.5f}, {0, 0}, {200, 18}});
    auto* fill = AddImage(gauge, "hud_fuel_bar", engine::Color{1, 0.75f, 0.1f, 1});
    fill->type = engine::Image::Type::Filled;

    auto* speed = Node(w, root, "SpeedPanel", Place{kTopRight, {-90, -118}, {150, 44}});
    AddImage(speed, "hud_panel", engine::Color{0, 0, 0, 0.5f});
    // The car is not known yet. ConnectHudToCar fills it in after finding this object by the
    // literal "SpeedPanel", which is not in the shared name list, so both places must agree.
    auto* readout = speed->AddComponent<SpeedReadout>();
    readout->label = Readout(w, speed, kSpeedLabel, Fill(), "0 km/h", 26);

    auto* share = MakeButton(w, root, kShare, Place{kTopRight, {-50, -50}, {64, 64}}, "hud_share");
    CallClassOnClick(share, "ShareImage", "shareImage");
    // The receiver of the share button's call; the button names it by class, so no pointer is
    // kept.
    w.CreateObject("ShareImage", root)->AddComponent<ShareImage>();
    auto* trees = MakeButton(w, root, kTrees, Place{kTopRight, {-130, -50}, {64, 64}}, "hud_trees");
    CallOnClick(Clicky(trees), ui, "ToggleTree");

    auto* notice = Node(w, root, kAIRemovalNotice, Place{kTop, {0, -150}, {420, 60}});
    AddImage(notice, "hud_panel", engine::Color{0, 0, 0, 0.6f});
    ui->aiRemovalText = Label(w, notice, "Text", Fill(), "Traffic jam ahead", "Ada kemacetan di depan", 20);
    ui->aiRemovalAd = notice;
    notice->SetActive(false);

    // Makes a hidden message panel and returns the component whose Flash shows it. The panels are
    // 56 high, so the two calls below, 70 apart in y, do not overlap.
    auto flash = [&w, root](const char* name, float y, const char* en, const char* id) {
        auto* obj = Node(w, root, name, Place{kTop, {0, y}, {640, 56}});
        AddImage(obj, "hud_panel", engine::Color{0, 0, 0, 0.65f});
        Label(w, obj, "Text", Fill(), en, id, 22);
        obj->SetActive(false);
        return obj->AddComponent<FlashNotice>();
    };
    // The watcher sits on the root, not on the notice, so that it goes on running while the notice
    // is hidden.
    root->AddComponent<EngineOffHint>()->hint =
        flash(kEngineOffHint, -215, "The engine is off: start it with the engine button",
              "Mesin mati: nyalakan dengan tombol mesin");
    // The returned pointer is not needed: the notice can be found by its name, and Flash is
    // exposed as an operation.
    flash(kScreenshotNotice, -285, "Screenshot saved", "Tangkapan layar disimpan");
}

}  // namespace

// The order matters: the UIManager comes before the builders, which write into it, and the root is
// activated only after every panel is in place.
engine::GameObject* BuildDrivingHud(engine::World& world, engine::GameObject* parent, bool active) {
    auto* root = world.CreateObject(kRoot, parent);
    // Assembled while inactive, so every component wakes with its fields in place.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = Vec2{1280, 720};
    // A starting value that matches the height; CanvasFit sets it again each frame from the
    // window's shape.
    canvas->matchWidthOrHeight = 1;
    root->AddComponent<CanvasFit>();
    auto* group = root->AddComponent<engine::CanvasGroup>();
    root->AddComponent<LocalizationManager>();
    auto* ui = root->AddComponent<UIManager>();
    ui->hudGroup = group;

    BuildDrivingControls(world, root, ui);
    BuildDashboard(world, root, ui);
    BuildTopBar(world, root, ui);
    BuildOptionPanel(world, root, ui);
    BuildTripDialogs(world, root, ui);
    // The wallet last: its not-enough panel opens over a dialog that is being paid.
    BuildWallet(world, root);

    // Wakes the finished tree, or leaves it asleep when `active` is false.
    root->SetActive(active);
    return root;
}

engine::Prefab DrivingHudPrefab() {
    // Uses the default arguments, so an instance has no parent and starts active.
    return engine::Prefab{kRoot, [](engine::World& world) { return BuildDrivingHud(world); }};
}

// A control that is not found leaves a null pointer in the car for the pedals and steering, and is
// skipped for the gear and engine.
void ConnectHudToCar(engine::GameObject& hud, vehicle::CarController& car) {
    auto button = [&hud](const char* name) { return Find<engine::Button>(hud, name); };
    if (auto* readout = hud.FindDeep("SpeedPanel")) {
        if (auto* s = readout->GetComponent<SpeedReadout>()) s->car = &car;
    }
    car.gasPedal = button(kGasPedal);
    car.brakePedal = button(kBrakePedal);
    car.steerLeftButton = button(kSteerLeft);
    car.steerRightButton = button(kSteerRight);
    if (auto* gear = button(kGear)) CallOnClick(gear, &car, "ToggleDirection");
    if (auto* power = button(kPower)) {
        // A car that is running, or will start its engine on waking, gets the powerOff face
        // (running); with both flags false it gets powerOn (stopped).
        CallOnClick(power, &car, "ToggleEngine");
        // Until the first press the face shows the state the car starts in.
        if (auto* ui = hud.GetComponent<UIManager>(); ui && ui->powerBtnImg)
            ui->powerBtnImg->sprite = car.runEngineAtAwake || car.engineRunning ? ui->powerOff : ui->powerOn;
    }
    // Until this is set the hint does nothing, as its Update returns on a null car.
    if (auto* hint = hud.GetComponent<EngineOffHint>()) hint->car = &car;
    // The indicator flips whenever the direction actually changes, however it was changed.
    car.onDirectionChanged.AddBound([] { UIManager::ReverseGearIcon(); });
}

// The door button and the winker lamps are inactive at this point, so the lookup by name has to
// reach hidden objects as well.
void ConnectHudToBus(engine::GameObject& hud, BusElementAssistant& bus) {
    bus.doorButton = hud.FindDeep(kDoor);
    bus.uiCanvas = &hud;
    bus.fuelImg = Find<engine::Image>(hud, kFuelGauge);
    bus.fuelImg2 = Find<engine::Image>(hud, kFuelGauge2);
    bus.totalChairLabel = Find<engine::Text>(hud, kSeatLabel);
    bus.totalChairLabel2 = Find<engine::Text>(hud, kSeatLabel2);
    bus.binarSeinKiri = hud.FindDeep(kWinkerLeftIndicator);
    bus.binarSeinKanan = hud.FindDeep(kWinkerRightIndicator);
    bus.stroboToggle = Find<UIToggleSprite>(hud, kStrobe);
    // A bus still waiting to wake has not looked up its car yet.
    auto* car = bus.vehicle ? bus.vehicle : bus.go().GetComponent<vehicle::CarController>();
    // Without a car the bus still keeps its own controls, but the pedals, gear and speed read-out
    // stay unconnected.
    if (car) ConnectHudToCar(hud, *car);
}

}  // namespace content
