/*
 * Runs the player's bus through a trip: integrates distance, burns fuel, works the door, fits the
 * garage choices, and saves or restores the running trip. The static members here act on
 * _Instance, which Awake sets and OnDestroy clears; without a bus they return zero, false or null,
 * or do nothing. Start must load the fuel before Update burns it, and Update feeds DistanceStep
 * and then FuelStep from the vehicle's speed. Opening the door takes control from the driver and
 * closing it gives control back. OnDisable undoes the subscriptions of OnEnable and stores the
 * trip counters that ContinueLastSession reads.
 */
#include "core/bus_element_assistant.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/easy_save_manager.h"
#include "core/fall_guard.h"
#include "core/game_manager.h"
#include "core/money_manager.h"
#include "passengers/intererior_chair.h"
#include "passengers/passenger_behaviour.h"
#include "passengers/passenger_waypoint.h"
#include "platform/audio.h"
#include "platform/save.h"
#include "traffic/ai_manager.h"
#include "traffic/object_pool.h"

namespace {

using ESM = EasySaveManager;
using Bus = BusElementAssistant;

// Fuel burnt per second is speed (km/h) × this: 7 tank units per integrated kilometre.
constexpr float kFuelPerSpeedSecond = 3.5f / 1800.0f;
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kDropOffInterval = 0.5f;
// What EasySaveManager::Fuel() gives when nothing is saved.
constexpr float kFreshTank = 100.0f;

// A payment as the wallet can hold it: 0 up to its ceiling (NaN pays nothing).
int MoneyCeiling(double amount) {
    // Written as a negated test because NaN fails every comparison: amount <= 0 would let it
    // through to the cast.
    if (!(amount > 0)) return 0;
    // The limit is applied while still a double, since converting a value outside int's range is
    // undefined.
    return static_cast<int>(std::min(amount, static_cast<double>(MoneyManager::MAX_MONEY)));
}

// Negative indices, such as the -1 stored for no bumper, count as out of range, and an empty
// vector accepts no index.
template <class T>
bool InRange(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

}  // namespace

// The header spells the wallet ceiling out as a literal; this stops the build if the two quotients
// drift apart. Integer division gives 9999999 scores, worth 999999900.
static_assert(Bus::kMaxParumbaCount == MoneyManager::MAX_MONEY / Bus::kParumbaBonus);

// --- Static read-outs ---------------------------------------------------------------------------------

float Bus::TotalDistance() {
    // An integrated distance of 2.5 reads as 40 here; Distance() returns the plain 2.5.
    return _Instance ? _Instance->totalDistance * kDistanceScale : 0.0f;
}
float Bus::Distance() {
    return _Instance ? _Instance->totalDistance : 0.0f;
}
int Bus::ParumbaCount() {
    return _Instance ? _Instance->parumbaCount : 0;
}
int Bus::TotalPassenger() {
    if (!_Instance || !_Instance->chairs) return 0;
    const auto* c = _Instance->chairs;
    // Both sizes become int before the subtraction, so it is not done in unsigned arithmetic.
    return static_cast<int>(c->chairs.size()) - static_cast<int>(c->availableChairs.size());
}
int Bus::PassengerBonus() {
    // Multiplied as double so a large product cannot overflow int. Ten riders at the SHD fare give
    // 10 × 225 = 2250.
    return _Instance ? MoneyCeiling(static_cast<double>(TotalPassenger()) * _Instance->passengerFee) : 0;
}
int Bus::ParumbaBonus() {
    return MoneyCeiling(static_cast<double>(ParumbaCount()) * kParumbaBonus);
}
int Bus::DistanceBonus() {
    if (!_Instance) return 0;
    // Pays on the scaled distance and drops the fraction: 2.5 integrated is 40, and a
    // bonusDistance of 30 makes that 1200.
    return MoneyCeiling(static_cast<double>(TotalDistance()) * _Instance->bonusDistance);
}
PassengerWaypoint* Bus::Driver() {
    return _Instance ? _Instance->driverSeat : nullptr;
}
vehicle::CarController* Bus::Vehicle() {
    return _Instance ? _Instance->vehicle : nullptr;
}
float Bus::Fuel() {
    return _Instance ? _Instance->fuel : 0.0f;
}
void Bus::Fuel(float value) {
    // Stored without a clamp, and the gauges are not redrawn here: they follow at the next
    // FuelStep, which Update runs only while fuel is above zero.
    if (_Instance) _Instance->fuel = value;
}
float Bus::MaxFuel() {
    return _Instance ? _Instance->maxFuel : 0.0f;
}
bool Bus::ChairAvailable() {
    if (!_Instance || !_Instance->chairs) return false;
    const auto* c = _Instance->chairs;
    // Limit() seats are held back, so with a limit of 5 the sixth free seat makes this true and
    // five free seats do not. ContinueLastSession keeps the same reserve.
    return static_cast<int>(c->availableChairs.size()) > c->Limit();
}
bool Bus::DoorOpen() {
    return _Instance && _Instance->doorState;
}

// --- Static operations --------------------------------------------------------------------------------

PassengerWaypoint* Bus::Stair(int index) {
    if (!_Instance || !InRange(_Instance->stair, index)) return nullptr;
    return _Instance->stair[static_cast<std::size_t>(index)];
}

engine::GameObject* Bus::Chair() {
    return _Instance && _Instance->chairs ? _Instance->chairs->Chair() : nullptr;
}

// p is a fraction, not a number out of 100: 0.5 of a 65-unit tank is 32.5.
float Bus::GetCapacityByPercentage(float p) {
    return MaxFuel() * p;
}

void Bus::ToggleDoorButton(bool b) {
    if (_Instance && _Instance->doorButton) _Instance->doorButton->SetActive(b);
}

void Bus::IncreaseParumbaScore(int i) {
    // Only ever up, and never beyond what the wallet can pay out.
    if (!_Instance || i <= 0) return;
    // Added as long long so that a huge i cannot overflow int before the cap is applied.
    _Instance->parumbaCount = static_cast<int>(
        std::min<long long>(static_cast<long long>(_Instance->parumbaCount) + i, kMaxParumbaCount));
}

void Bus::SpawnBus(const engine::Vec3& pos, const engine::Quat& rot) {
    if (!_Instance) return;
    // A bus with a vehicle controller is moved through it; the plain object move is the fallback
    // for a bus without one.
    if (_Instance->vehicle)
        _Instance->vehicle->Teleport(pos, rot);
    else
        _Instance->go().SetPositionAndRotation(pos, rot);
    FallGuard::Remember(pos, rot);
    if (_Instance->cam) _Instance->cam->go().SetActive(true);
    if (_Instance->uiCanvas) _Instance->uiCanvas->SetActive(true);
    // Checked after the canvas is shown, so listeners that appear with it are counted. The flag is
    // cleared before raising, which keeps a second placement from repeating the same episode; a
    // bus refuelled meanwhile raises nothing.
    if (_Instance->emptyTankUnheard_ && _Instance->fuel <= 0 && GameManager::OnEmptyFuelStart.Count() > 0) {
        _Instance->emptyTankUnheard_ = false;
        GameManager::StartEmptyFuel();
    }
}

// Restores distance, riders and Parumba score, then places the bus. Fuel is not restored here
// because Start loads it.
void Bus::ContinueLastSession() {
    if (!_Instance) return;
    auto& store = save::Store();
    // The saved trip is trusted no further than the bus can hold.
    _Instance->totalDistance = std::max(0.0f, store.LoadFloat(ESM::LAST_DISTANCE).value_or(0.0f));
    const auto* chairs = _Instance->chairs;
    // Only free seats beyond the reserve may be filled: 30 free with a limit of 2 admits 28
    // riders. The floor of 0 also keeps the clamp below valid, as its upper bound must not be
    // under its lower one.
    const int seats =
        chairs ? std::max(0, static_cast<int>(chairs->availableChairs.size()) - chairs->Limit()) : 0;
    const int n = std::clamp(store.LoadInt(ESM::LAST_PASSENGER).value_or(0), 0, seats);
    for (int i = 0; i < n; ++i) {
        const engine::Prefab* tpl = AIManager::Passenger();
        if (!tpl) break;
        // A spawn that yields nothing is skipped without a retry, so fewer than n riders may come
        // back.
        if (auto* p = ObjectPool::Spawn<PassengerBehaviour>(_Instance->world(), *tpl)) p->SitOnBus();
    }
    _Instance->parumbaCount = std::clamp(store.LoadInt(ESM::LAST_PARUMBA).value_or(0), 0, kMaxParumbaCount);
    // Placement comes last because it switches the canvas on, by which time the counters are
    // restored.
    SpawnBus(ESM::LastPosition(), ESM::LastRotation());
}

// --- Door ---------------------------------------------------------------------------------------------

void Bus::ToggleDoor() {
    if (!_Instance) return;
    audio::Play("Bus_Door");
    if (_Instance->doorState)
        _Instance->CloseDoor();
    else
        _Instance->OpenDoor();
    // Flipped only after OpenDoor or CloseDoor returns, so a listener that reads DoorOpen() during
    // their events still sees the previous state.
    _Instance->doorState = !_Instance->doorState;
}

void Bus::CloseDoor() {
    // Goes back to the view OpenDoor stored in camID.
    if (cam) cam->SwitchCamera(camID);
    if (doorButton) doorButton->SetActive(false);
    // Listeners belong to the stop just served; left in place, they would run again at the next
    // opening.
    if (OnDoorOpen) OnDoorOpen->RemoveAllListeners();
    OnDoorToggled.Raise(false);
    OnBusDoorClose.Raise();
    if (vehicle) {
        vehicle->canControl = true;
        vehicle->cutGas = false;
    }
    if (doorAnim) {
        // Plays the opening clip backwards: speed -1, starting from its end at 1.
        doorAnim->SetFloat("speed", -1);
        doorAnim->Play("Door", 0, 1);
    }
}

void Bus::OpenDoor() {
    // The stop's own event runs before the camera, the door events and the vehicle are touched.
    if (OnDoorOpen) OnDoorOpen->Invoke();
    if (cam) {
        // Must be read before the switch, or CloseDoor would return to the door view itself.
        camID = cam->cameraMode();
        cam->SwitchCamera(vehicle::VehicleCamera::Door);
    }
    OnDoorToggled.Raise(true);
    OnBusDoorOpen.Raise();
    if (vehicle) {
        // Brake on, gas cut and controls off together hold the bus while the door is open.
        vehicle->brakeInput = 1;
        vehicle->cutGas = true;
        vehicle->canControl = false;
    }
    if (doorAnim) {
        doorAnim->SetFloat("speed", 1);
        doorAnim->Play("Door", 0, 0);
    }
}

// --- Lifecycle ----------------------------------------------------------------------------------------

void Bus::Awake() {
    // The bus that woke last becomes the live one; OnDestroy allows for this.
    _Instance = this;
    chairs = go().GetComponentInChildren<IntereriorChair>(true);
    vehicle = go().GetComponent<vehicle::CarController>();
}

void Bus::OnEnable() {
    // Each subscription here needs its match in OnDisable, or the event would go on calling a
    // disabled bus.
    GameManager::OnTripStart += engine::Handler<>::Bind<&Bus::Reset>(this);
    GameManager::OnTripEnd += engine::Handler<>::Bind<&Bus::TerminalStop>(this);
    GameManager::OnTripEnd += engine::Handler<>::Bind<&Bus::DeleteLastSession>(this);
    ApplyCustomisation();
    vehicle::VehicleCamera::OnCabinCamera += engine::Handler<>::Bind<&Bus::OnCabinView>(this);
    vehicle::VehicleCamera::OnTopCamera += engine::Handler<>::Bind<&Bus::OnOutsideView>(this);
}

void Bus::ApplyCustomisation() {
    const bool sdd = ESM::IsSDD();
    if (bodySHD) bodySHD->SetActive(!sdd);
    // Replaces the field's default of 1000 with 350 or 225, which PassengerBonus then multiplies
    // by the riders.
    passengerFee = sdd ? kFareSDD : kFareSHD;

    const int liveryIndex = ESM::Livery();
    // An index outside the list leaves the materials as they are.
    if (InRange(livery, liveryIndex)) {
        const auto& tex = livery[static_cast<std::size_t>(liveryIndex)];
        if (liveryMaterial) liveryMaterial->mainTexture = tex;
        if (kacaMaterial) kacaMaterial->mainTexture = tex;
    }
    const int velg = ESM::Velg();
    if (velgMaterial && InRange(velgOffset, velg))
        velgMaterial->textureOffset = velgOffset[static_cast<std::size_t>(velg)];

    // Three cases: a valid index fits that mesh and shows the holder, a negative one hides it, and
    // one past the end leaves it unchanged. With nothing saved both bumper indices are -1, so the
    // holders are hidden.
    auto applyBumper = [](engine::MeshRenderer* holder,
                          const std::vector<std::shared_ptr<engine::Mesh>>& meshes, int index) {
        if (!holder) return;
        if (InRange(meshes, index)) {
            holder->SetMesh(meshes[static_cast<std::size_t>(index)]);
            holder->go().SetActive(true);
        } else if (index < 0) {
            holder->go().SetActive(false);
        }
    };
    applyBumper(frontBumperMeshFilter, bumperFront, ESM::FRONT_BUMPER());
    applyBumper(rearBumperMeshFilter, bumperRear, ESM::REAR_BUMPER());
    engine::log::Info("bus: livery {}, rim {}, bumpers {} {}, {} body", liveryIndex, velg,
                      ESM::FRONT_BUMPER(), ESM::REAR_BUMPER(), sdd ? "SDD" : "SHD");
}

void Bus::OnCabinView() {
    if (sideMirror && ESM::Spion()) sideMirror->SetActive(true);
    if (lightFlare1) lightFlare1->SetActive(false);
    if (lightFlare2) lightFlare2->SetActive(false);
}

void Bus::OnOutsideView() {
    if (sideMirror) sideMirror->SetActive(false);
    if (lightFlare1) lightFlare1->SetActive(true);
    if (lightFlare2) lightFlare2->SetActive(true);
}

void Bus::Start() {
    // A saved fuel below empty or beyond a fresh tank is not believed: a fresh tank it is.
    fuel = ESM::Fuel();
    // With the default maxFuel of 65 the upper bound is 100, so a saved 80 is kept and 120 becomes
    // 100.
    if (fuel < 0 || fuel > std::max(maxFuel, kFreshTank)) fuel = kFreshTank;
    // Draws the gauges before the first Update and reports a tank saved at exactly 0, which Update
    // would pass over.
    FuelStep(world().deltaTime());
    startPlayTime = local_time::Now();
    started_ = true;
    if (totalChairLabel && chairs) {
        const std::string total = fmt::format("{:02d}", chairs->Total());
        totalChairLabel->text = total;
        // The second label is filled only when the first exists; totals are padded, so 8 shows as
        // "08".
        if (totalChairLabel2) totalChairLabel2->text = total;
    }
}

void Bus::Update() {
    const float dt = world().deltaTime();
    DistanceStep(dt);
    // The test makes running dry a single episode: the step that reaches zero raises it, and no
    // further step runs until fuel is added. Distance still counts on an empty tank.
    if (fuel > 0) FuelStep(dt);
}

void Bus::DistanceStep(float dt) {
    const float speed = vehicle ? vehicle->speed : 0.0f;
    // Hours times km/h: 0.02 s at 72 km/h adds 0.0004.
    totalDistance += dt / kSecondsPerHour * speed;
}

void Bus::FuelStep(float dt) {
    const float speed = vehicle ? vehicle->speed : 0.0f;
    // Ten seconds at 72 km/h burn 1.4 units, matching 0.2 integrated kilometres at 7 each.
    fuel -= dt * speed * kFuelPerSpeedSecond;
    // More fuel than maxFuel shows as a full gauge, and a maxFuel of zero reads as empty instead
    // of dividing by it.
    const float fill = maxFuel > 0 ? std::clamp(fuel / maxFuel, 0.0f, 1.0f) : 0.0f;
    if (fuelImg) fuelImg->fillAmount = fill;
    if (fuelImg2) fuelImg2->fillAmount = fill;
    if (fuel <= 0) {
        // On the first frame of a driving scene the HUD may still be hidden, waiting for the bus to
        // be placed: then nobody hears the episode, and placing the bus raises it again.
        emptyTankUnheard_ = GameManager::OnEmptyFuelStart.Count() == 0;
        GameManager::StartEmptyFuel();
        audio::Play("Empty_Fuel");
    }
}

void Bus::OnDisable() {
    GameManager::OnTripStart -= engine::Handler<>::Bind<&Bus::Reset>(this);
    GameManager::OnTripEnd -= engine::Handler<>::Bind<&Bus::TerminalStop>(this);
    GameManager::OnTripEnd -= engine::Handler<>::Bind<&Bus::DeleteLastSession>(this);
    // Only a bus that has had its first frame has a start time to count from.
    if (started_) ESM::PlayTime(local_time::Now() - startPlayTime);
    vehicle::VehicleCamera::OnCabinCamera -= engine::Handler<>::Bind<&Bus::OnCabinView>(this);
    vehicle::VehicleCamera::OnTopCamera -= engine::Handler<>::Bind<&Bus::OnOutsideView>(this);
    auto& store = save::Store();
    save::Batch batch(store);
    // Saved unscaled, because ContinueLastSession loads it straight into totalDistance. The bus's
    // position is written by CheckPoint::SaveTrip, not here.
    store.Save(ESM::LAST_DISTANCE, Distance());
    store.Save(ESM::LAST_FUEL, fuel);
    store.Save(ESM::LAST_PASSENGER, TotalPassenger());
    store.Save(ESM::LAST_PARUMBA, parumbaCount);
}

void Bus::OnDestroy() {
    // A newer bus may already have taken the reference, and then it must stay.
    if (_Instance.get() == this) _Instance = nullptr;
}

// --- Trip handlers ------------------------------------------------------------------------------------

void Bus::Reset() {
    totalDistance = 0;
    if (chairs) chairs->Reset();
}

void Bus::TerminalStop() {
    StartCoroutine(DropOffPassenger());
}

engine::Routine Bus::DropOffPassenger() {
    // Riders are gathered before the first wait, so passengers leaving cannot disturb the search.
    // Each is looked up again after its wait, as it may be gone by then. Three riders leave at
    // about 0.5, 1.0 and 1.5 seconds.
    std::vector<engine::Ref<PassengerBehaviour>> riders;
    for (auto* p : go().GetComponentsInChildren<PassengerBehaviour>())
        if (p->isActiveAndEnabled()) riders.emplace_back(p);
    for (auto& rider : riders) {
        co_await engine::WaitForSeconds(kDropOffInterval);
        if (auto* p = rider.get()) p->GetOffBus();
    }
}

void Bus::DeleteLastSession() {
    auto& store = save::Store();
    save::Batch batch(store);
    // LAST_FUEL and LAST_MAP are not in the list, so the tank and the city outlast the trip.
    for (auto key : {ESM::LAST_POS, ESM::LAST_ROT, ESM::LAST_DISTANCE, ESM::LAST_PASSENGER, ESM::LAST_PARUMBA,
                     ESM::START_SESSION})
        store.Delete(key);
}
