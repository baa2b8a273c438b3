#include "road/spbu_manager.h"

float SPBUManager::GetPrice(float litres) {
    const int perLitre = _Instance ? _Instance->pricePerLitre : kDefaultPricePerLitre;
    return static_cast<float>(perLitre) * litres;
}

void SPBUManager::Awake() {
    _Instance = this;
}

void SPBUManager::OnDestroy() {
    if (_Instance.get() == this) _Instance = nullptr;
}

void SPBUManager::Expose(engine::Exposer& e) {
    Super::Expose(e);
    e.Field("pricePerLitre", &SPBUManager::pricePerLitre);
}
