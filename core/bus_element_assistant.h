#pragma once
// The game-side half of the player's bus (the other half is the vehicle controller on the same
// object): fuel and its gauges, the trip distance, seats and fare, the door and what opening it sets
// off, horns, headlights, winkers, hazards, wipers, strobe, the garage customisation applied to the
// body, and saving the running trip when the scene ends. Other parts find the bus through its static
// members.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/local_time.h"
#include "platform/vehicle.h"

class IntereriorChair;
class PassengerWaypoint;
class StroboController;
class UIToggleSprite;

class BusElementAssistant : public engine::Component {
    BISKOTA_COMPONENT(BusElementAssistant, engine::Component)
  public:
    using OnFuelEmptyEventHandler = engine::Handler<>;

    static inline engine::StaticRef<BusElementAssistant> _Instance;
    // The scene event of the stop or terminal the bus has halted in; invoked when the door opens.
    static inline engine::StaticRef<engine::SceneEvent> OnDoorOpen;

    // Raised when the door has just opened / closed, and when a Parumba horn has sounded.
    static inline engine::StaticEvent<> OnBusDoorOpen{"BusElementAssistant.OnBusDoorOpen"};
    static inline engine::StaticEvent<> OnBusDoorClose{"BusElementAssistant.OnBusDoorClose"};
    static inline engine::StaticEvent<> OnParumba{"BusElementAssistant.OnParumba"};
    // Raised while the door turns, before OnBusDoorOpen / OnBusDoorClose: true when it opens. The
    // HUD shows its door button's next picture and, when the door closes, resumes the game's time.
    static inline engine::StaticEvent<bool> OnDoorToggled{"BusElementAssistant.OnDoorToggled"};

    // Fares per passenger on board, by body.
    static constexpr int kFareSDD = 350;
    static constexpr int kFareSHD = 225;
    static constexpr int kParumbaBonus = 100;
    // The most Parumba scores a trip counts: their bonus reaches the wallet's ceiling.
    static constexpr int kMaxParumbaCount = 999999999 / kParumbaBonus;
    // The shown and paid distance is the integrated distance times this.
    static constexpr float kDistanceScale = 16.0f;
    // Beam reaches, metres.
    static constexpr float kLowBeam = 50, kHighBeam = 75, kFlashBeam = 100;

    // --- Scene data ---------------------------------------------------------------------------------
    vehicle::VehicleCamera* cam = nullptr;
    int camID = 0;
    engine::GameObject* doorButton = nullptr;
    engine::Animator* doorAnim = nullptr;
    bool doorState = false;
    std::vector<PassengerWaypoint*> stair;
    IntereriorChair* chairs = nullptr;  // found among the children at creation
    PassengerWaypoint* driverSeat = nullptr;
    engine::GameObject* strobo = nullptr;
    engine::GameObject* sideMirror = nullptr;
    engine::GameObject* bodySHD = nullptr;
    engine::GameObject* uiCanvas = nullptr;
    vehicle::CarController* vehicle = nullptr;  // found on the own object at creation
    float totalDistance = 0;
    engine::Image* fuelImg = nullptr;
    engine::Image* fuelImg2 = nullptr;
    engine::Text* totalChairLabel = nullptr;
    engine::Text* totalChairLabel2 = nullptr;
    float maxFuel = 65;
    float fuel = 0;
    int passengerFee = 1000;
    int bonusDistance = 0;
    engine::Animator* wiperAnim = nullptr;
    engine::GameObject* lights = nullptr;
    engine::GameObject* lightFlare1 = nullptr;
    engine::GameObject* lightFlare2 = nullptr;
    engine::BeamProjector* lightLeft = nullptr;
    engine::BeamProjector* lightRight = nullptr;
    int lightIndex = 0;
    engine::MeshRenderer* frontBumperMeshFilter = nullptr;
    engine::MeshRenderer* rearBumperMeshFilter = nullptr;
    std::shared_ptr<engine::Material> liveryMaterial;
    std::shared_ptr<engine::Material> kacaMaterial;
    std::shared_ptr<engine::Material> velgMaterial;
    std::shared_ptr<engine::Material> lampMaterial;
    std::vector<std::shared_ptr<engine::Texture>> livery;
    std::vector<engine::Vec2> velgOffset;
    std::vector<std::shared_ptr<engine::Mesh>> bumperFront;
    std::vector<std::shared_ptr<engine::Mesh>> bumperRear;
    local_time::DateTime startPlayTime{};
    engine::GameObject* spawnerAdd = nullptr;
    engine::GameObject* spawnerRemove = nullptr;
    engine::Text* spawnerLabel = nullptr;
    engine::GameObject* seinKiri = nullptr;
    engine::GameObject* seinKanan = nullptr;
    engine::GameObject* binarSeinKiri = nullptr;
    engine::GameObject* binarSeinKanan = nullptr;
    bool emergency = false;
    int parumbaCount = 0;
    UIToggleSprite* stroboToggle = nullptr;
    StroboController* stroboController = nullptr;
    engine::GameObject* supirGO = nullptr;
    engine::GameObject* sceneTilangGO = nullptr;

    // --- Static read-outs of the live bus ------------------------------------------------------------
    static float TotalDistance();  // shown and paid: totalDistance × 16
    static float Distance();       // totalDistance as saved
    static int ParumbaCount();
    static int TotalPassenger();  // seats minus free seats
    static int PassengerBonus();
    static int ParumbaBonus();
    static int DistanceBonus();
    static PassengerWaypoint* Driver();
    static vehicle::CarController* Vehicle();
    static float Fuel();
    static void Fuel(float value);
    static float MaxFuel();
    static bool ChairAvailable();
    static bool DoorOpen();

    // --- Static operations ---------------------------------------------------------------------------
    static PassengerWaypoint* Stair(int index);
    static engine::GameObject* Chair();  // a free seat, or null
    static float GetCapacityByPercentage(float p);
    static void ToggleDoorButton(bool b);
    static void ToggleDoor();
    static void ToggleWiper();
    static void IncreaseParumbaScore(int i);
    static void SpawnBus(const engine::Vec3& pos, const engine::Quat& rot);
    static void ContinueLastSession();

    // --- Operations bound to HUD controls and scene events -------------------------------------------
    void KlaksonOn();
    void Parumba1On();
    void Parumba2On();
    void ToggleLight();
    void CheckLight(bool b);
    void SetLampOn(bool b);
    void ToggleSeinKanan();
    void ToggleSeinKiri();
    void ToggleEmergency();
    void ToggleStrobo();
    void ToggleSpawner();
    void SetAirBrake();
    void SetSpok2();
    void Spok2();

    // Handlers of the trip events.
    void Reset();
    void TerminalStop();
    void DeleteLastSession();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Expose(engine::Exposer& e);

  private:
    void DistanceStep(float dt);
    void FuelStep(float dt);
    void ApplyCustomisation();
    void OpenDoor();
    void CloseDoor();
    void OnCabinView();
    void OnOutsideView();
    void SetBeamReach(float reach);
    engine::Routine DropOffPassenger();
    // Console and scene-data forms of the static operations (they act on the live bus).
    void ToggleDoorOp() { ToggleDoor(); }
    void ToggleWiperOp() { ToggleWiper(); }
    void ToggleDoorButtonOp(bool b) { ToggleDoorButton(b); }
    void IncreaseParumbaScoreOp(int i) { IncreaseParumbaScore(i); }
    // Places the bus at a position, heading along +z.
    void SpawnBusOp(engine::Vec3 pos) { SpawnBus(pos, engine::Quat{1, 0, 0, 0}); }
    void ContinueLastSessionOp() { ContinueLastSession(); }

    bool started_ = false;           // the first frame ran (startPlayTime is set)
    bool emptyTankUnheard_ = false;  // the tank ran dry while no one listened for it
};
