#pragma once
// The garage catalogue: builds the item buttons of every list (liveries, rims, horns, Parumba
// horns, front and rear bumpers, strobes), previews a clicked item on the lobby bus, fits it when it
// is free or bought, sells locked items through the wallet, and chooses, buys and upgrades the body.
// What is fitted and bought lives in the saved profile, which the driving scene's bus reads.

#include <memory>
#include <vector>

#include "platform/engine.h"

class AccesoryButton;
class OutlineElement;
class StroboController;

class LobbyBusManager : public engine::Component {
    BISKOTA_COMPONENT(LobbyBusManager, engine::Component)
  public:
    static inline engine::StaticRef<LobbyBusManager> _Instance;

    // --- Scene data ---------------------------------------------------------------------------------
    // Button templates: livery, velg, klakson, Parumba, both bumper lists, strobe.
    engine::Prefab liveryButton, velgButton, klaksonButton, parumbaButton, bumperButton, stroboButton;
    engine::GameObject* liveryList = nullptr;
    engine::GameObject* velgList = nullptr;
    engine::GameObject* klaksonList = nullptr;
    engine::GameObject* parumbaList = nullptr;
    engine::GameObject* fBumperList = nullptr;
    engine::GameObject* rBumperList = nullptr;
    engine::GameObject* stroboList = nullptr;
    engine::RectTransform* liveryOutline = nullptr;
    engine::RectTransform* velgOutline = nullptr;
    engine::RectTransform* klaksonOutline = nullptr;
    engine::RectTransform* parumbaOutline = nullptr;
    engine::RectTransform* fBumpOutline = nullptr;
    engine::RectTransform* rBumpOutline = nullptr;
    engine::RectTransform* stroboOutline = nullptr;
    engine::GameObject* stroboObject = nullptr;
    engine::GameObject* sddLockedGO = nullptr;
    engine::GameObject* sddBuyGO = nullptr;
    engine::GameObject* liveryBuyGO = nullptr;
    engine::GameObject* velgBuyGo = nullptr;
    engine::GameObject* fBumperBuyGO = nullptr;
    engine::GameObject* rBumperBuyGO = nullptr;
    engine::GameObject* klaksonBuyGO = nullptr;
    engine::GameObject* parumbaBuyGO = nullptr;
    engine::GameObject* stroboBuyGO = nullptr;
    engine::GameObject* parumbaSetGO = nullptr;
    engine::GameObject* parumbaIndex1 = nullptr;
    engine::GameObject* parumbaIndex2 = nullptr;
    engine::GameObject* bodySHD = nullptr;
    std::shared_ptr<engine::Material> liveryMat, kacaMat, velgMat;
    std::vector<std::shared_ptr<engine::Texture>> livery;
    std::vector<engine::Vec2> velgOffset;
    std::vector<std::string> velgSprite;  // one picture per rim
    std::vector<std::shared_ptr<engine::Mesh>> bumperFront, bumperRear;
    std::vector<std::string> fBumperSprite, rBumperSprite;  // one picture per bumper mesh
    engine::MeshRenderer* frontBumper = nullptr;
    engine::MeshRenderer* rearBumper = nullptr;
    int klaksonsCount = 0;
    int parumbasCount = 0;
    int stroboCount = 0;
    OutlineElement* shdButton = nullptr;
    OutlineElement* sddButton = nullptr;
    std::vector<AccesoryButton*> liveryBtns, velgBtns, klaksonBtns, parumbaBtns, fBumpBtns, rBumpBtns,
        stroboBtns;
    int activeItemID = 0;
    engine::Text* unlockedBus = nullptr;
    engine::Text* unlockedParumba = nullptr;
    engine::GameObject* shdInfo = nullptr;
    engine::GameObject* shdBInfo = nullptr;
    engine::GameObject* sddInfo = nullptr;
    engine::GameObject* shdTicket = nullptr;
    engine::GameObject* sddTicket = nullptr;
    engine::GameObject* buttonSHDUpgrade = nullptr;
    StroboController* stroboController = nullptr;
    // Where the spawned buttons go in their list: `columns` per row, `cellSpacing` apart.
    int columns = 5;
    engine::Vec2 cellSpacing{120, 110};

    void Awake() override { _Instance = this; }
    void OnEnable() override;

    // --- Operations bound to the garage's buttons ---------------------------------------------------
    void PopulateLivery();
    void PopulateVelg();
    void PopulateFrontBumper();
    void PopulateRearBumper();
    void ChooseLivery(int id);
    void ChooseVelg(int id);
    void ChooseFBumper(int id);
    void ChooseRBumper(int id);
    void ChooseStrobo(int id);
    void BuyLivery();
    void BuyVelg();
    void BuyKlakson();
    void BuyParumba();
    void BuyFBumper();
    void BuyRBumper();
    void BuyStrobo();
    void SetParumba(int slot);
    void ResetLivery();
    void ResetAccesories();
    void SetSDD(bool sdd);
    void BuySDD();
    void CheckSDDLocked();
    void ResetSDD();
    void ChooseSDD();
    void UpgradeSHD();
    void UpdateUnlockedBusLabel();
    void UpdateUnlockedParumbaLabel();

    // Unlock states per item id, 1 usable and 0 locked (the "none" choices have no entry).
    static std::vector<int> Liveries();
    static std::vector<int> Velgs();
    static std::vector<int> Klakson();
    static std::vector<int> Parumba();
    static std::vector<int> FrontBumpers();
    static std::vector<int> RearBumpers();
    static std::vector<int> Strobo();

    static void Expose(engine::Exposer& e);

  private:
    void PopulateKlakson();
    void PopulateParumba();
    void PopulateStrobo();
    void ChooseKlakson(int id);
    void ChooseParumba(int id);

    enum class Category { Livery, Velg, Klakson, Parumba, FBumper, RBumper, Strobo };
    // Spawns one button of a list and does the common steps; null without a template.
    AccesoryButton* Spawn(Category c, int id, bool usable, bool chosen);
    void Buy(Category c, int price);
    std::vector<AccesoryButton*>& Buttons(Category c);
    AccesoryButton* ButtonAt(Category c, int id);
    void Choose(Category c, int id);
    // Puts a panel or badge over the button of an item.
    void MoveOver(engine::GameObject* panel, AccesoryButton* button, engine::Vec2 offset);
    // Puts picture `id` of `sprites` on the button's face (hidden when it has none); whether it did.
    static bool ShowPicture(AccesoryButton* b, const std::vector<std::string>& sprites, int id);
};
