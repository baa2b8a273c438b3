#include "content/autopilot/refuel_visit.h"

#include <algorithm>
#include <cmath>

#include "core/bus_element_assistant.h"
#include "core/money_manager.h"
#include "road/spbu_manager.h"

namespace content::autopilot {

namespace {

constexpr float kSettleTime = 3.0f;  // s at most to wait for the station's hint before the engine goes off
constexpr float kReadTime = 0.5f;    // s a dialog is looked at before its next control is used
constexpr float kDialogWait = 2.0f;  // s to wait for the dialog after the engine went off

bool Shown(const engine::GameObject* o) {
    return o && o->activeSelf();
}

}  // namespace

void RefuelVisit::Begin() {
    bought_ = false;
    paid_ = 0;
    litres_ = 0;
    note_.clear();
    Next(Step::Settling);
}

void RefuelVisit::Next(Step s) {
    step_ = s;
    time_ = 0;
}

bool RefuelVisit::Run(vehicle::CarController& car, float dt) {
    time_ += dt;
    SPBUManager* m = SPBUManager::_Instance;
    switch (step_) {
        case Step::Settling:
            // The station's stop check shows its hint once the bus stands in the forecourt.
            if (car.engineState() == vehicle::EngineState::Starting) return false;
            if (!(m && Shown(m->spbuWarning)) && time_ < kSettleTime) return false;
            if (car.engineState() == vehicle::EngineState::Running) car.ToggleEngine();
            Next(Step::Dialog);
            return false;
        case Step::Dialog:
            if (!m || !Shown(m->spbuAmount) || !m->amountSlider) {
                if (time_ < kDialogWait) return false;
                note_ = "no refuel dialog opened";
                Next(Step::Starting);
                return false;
            }
            if (time_ < kReadTime) return false;
            {
                // A full tank, or as many litres as the wallet holds the price of.
                const float capacity = std::max(BusElementAssistant::MaxFuel(), 1.0f);
                const float level = m->defaultValue();
                const float perLitre = static_cast<float>(std::max(m->pricePerLitre, 1));
                const float affordable =
                    std::floor(static_cast<float>(MoneyManager::Money()) / perLitre) - 0.01f;
                const float litres = std::clamp((1.0f - level) * capacity, 0.0f, std::max(affordable, 0.0f));
                m->amountSlider->SetValue(level + litres / capacity);
            }
            Next(Step::Buying);
            return false;
        case Step::Buying:
            if (time_ < kReadTime || !m) return false;
            moneyBefore_ = MoneyManager::Money();
            litres_ = m->amount();
            m->CheckMoney();
            if (SPBUManager::Refilling()) {
                bought_ = true;
                Next(Step::Filling);
            } else {
                note_ = "the wallet could not pay";
                if (Shown(m->spbuAmount)) m->EndTransaction();
                Next(Step::Starting);
            }
            return false;
        case Step::Filling:
            if (SPBUManager::Refilling()) return false;
            paid_ = moneyBefore_ - MoneyManager::Money();
            Next(Step::Starting);
            return false;
        case Step::Starting:
            if (car.engineState() == vehicle::EngineState::Off) car.ToggleEngine();
            if (car.engineState() != vehicle::EngineState::Running) return false;
            Next(Step::Done);
            return true;
        case Step::Done:
            return true;
    }
    return true;
}

}  // namespace content::autopilot
