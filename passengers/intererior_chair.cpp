/*
 * Hands out the bus's seats at random while holding back as many as the current body requires. The
 * free list starts as a copy of the full seat list and shrinks by one with each seat drawn;
 * refilling it does not move anyone who is already seated.
 */
#include "passengers/intererior_chair.h"

#include "core/easy_save_manager.h"

int IntereriorChair::Limit() const {
    if (EasySaveManager::IsSDD()) return kLimitSDD;
    return EasySaveManager::SHD_Upgraded() ? kLimitSHDUpgraded : kLimitSHD;
}

int IntereriorChair::Total() const {
    return static_cast<int>(chairs.size()) - Limit();
}

engine::GameObject* IntereriorChair::Chair() {
    const int free = static_cast<int>(availableChairs.size());
    // With 40 seats and a limit of 8, draws succeed while at least 9 are free, so 32 passengers
    // get seats.
    if (free <= Limit()) return nullptr;
    const int k = world().random().Range(0, free);
    engine::GameObject* seat = availableChairs[static_cast<std::size_t>(k)];
    availableChairs.erase(availableChairs.begin() + k);
    OnChairTaken.Raise();
    return seat;
}

void IntereriorChair::Reset() {
    availableChairs = chairs;
}

void IntereriorChair::OnEnable() {
    Reset();
}

void IntereriorChair::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Op("Reset", &IntereriorChair::Reset);
    e.Property<IntereriorChair, int>("Limit", [](const IntereriorChair& c) { return c.Limit(); });
    e.Property<IntereriorChair, int>("Total", [](const IntereriorChair& c) { return c.Total(); });
    e.Property<IntereriorChair, int>(
        "free", [](const IntereriorChair& c) { return static_cast<int>(c.availableChairs.size()); });
}
