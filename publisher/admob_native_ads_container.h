#pragma once
// What a native advertisement shows: its icon and ad-choices pictures and its texts. It holds them
// for the interface to lay out; it does nothing itself.

#include <string>

#include "platform/engine.h"

class AdMobNativeAdsContainer : public engine::Component {
    BISKOTA_COMPONENT(AdMobNativeAdsContainer, engine::Component)
  public:
    engine::Material* iconMaterial = nullptr;
    engine::Material* adChoicesMaterial = nullptr;
    engine::Text* headline = nullptr;
    engine::Text* body = nullptr;
    engine::Text* store = nullptr;
};
