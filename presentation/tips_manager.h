#pragma once
// Shows a random tip in the current language, never the same tip twice in a row (unless there is
// only one).

#include <string>
#include <vector>

#include "platform/engine.h"

class TipsManager : public engine::Component {
    BISKOTA_COMPONENT(TipsManager, engine::Component)
  public:
    std::vector<std::string> tipsEng;
    std::vector<std::string> tipsIndo;  // same tips, same order
    engine::GameObject* tipsGO = nullptr;
    engine::Text* tipsLabel = nullptr;
    int currentId = -1;  // tip shown last; -1 before the first

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void RandomTips();
    void ShowTips(int index);

    static void Expose(engine::Exposer& e);
};
