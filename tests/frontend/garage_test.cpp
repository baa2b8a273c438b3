// The garage on the real lobby scene: what a new profile owns, previews that save nothing, buying
// with and without enough money, the Parumba slots, the body, and choices that outlive the lobby
// and reach the driving scene's bus.
#include <gtest/gtest.h>

#include <set>

#include "content/models/textures.h"
#include "content/scenes.h"
#include "content/scenes_front/lobby_parts.h"
#include "core/bus_element_assistant.h"
#include "core/easy_save_manager.h"
#include "core/money_manager.h"
#include "frontend/accesory_button.h"
#include "frontend/lobby_bus_manager.h"
#include "frontend/lobby_buy_button.h"
#include "frontend/lobby_manager.h"
#include "platform/audio.h"
#include "platform/desktop/publisher.h"
#include "platform/save.h"
#include "presentation/outline_element.h"
#include "testkit/testkit.h"

namespace {

using ESM = EasySaveManager;

class GarageTest : public testkit::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto backend = std::make_unique<audio::RecordingBackend>();
        sound = backend.get();
        audio::Install(std::move(backend));
        content::RegisterScenes(world());
        desktop::InstallPublisher(world(), desktop::PublisherMode::Simulate);
        OpenLobby();
    }
    void OpenLobby() {
        ASSERT_TRUE(world().LoadSceneNow("Home"));
        Frames(2);
        g = LobbyBusManager::_Instance;
        ASSERT_NE(g, nullptr);
    }
    // Clicks an item button as the player would (the garage screen and the list open).
    void Click(std::vector<AccesoryButton*>& list, std::size_t index) {
        LobbyManager::Instance->ToggleBottomMenu(0);
        for (std::size_t i = 0; i < LobbyManager::Instance->accList.size(); ++i)
            if (LobbyManager::Instance->accList[i] == list[index]->go().parent())
                LobbyManager::Instance->ToggleAccList(static_cast<int>(i));
        ASSERT_TRUE(list[index]->btn->Click());
    }
    // The wallet's amount, saved and live.
    static void SetMoney(int v) {
        save::Store().Save(MoneyManager::MONEY_KEY, v);
        MoneyManager::Money(v);
    }
    static bool Locked(const AccesoryButton* b) { return b->lockGO->activeSelf(); }
    audio::RecordingBackend* sound = nullptr;
    LobbyBusManager* g = nullptr;
};

TEST_F(GarageTest, ANewProfileOwnsExactlyTheFreeItems) {
    struct Case {
        const char* list;
        std::vector<AccesoryButton*>* buttons;
        std::size_t freeCount;  // the first this many buttons are free (the "None" button counts)
        std::size_t size;
    };
    for (const Case& c : {Case{"livery", &g->liveryBtns, 1, 10}, Case{"velg", &g->velgBtns, 1, 10},
                          Case{"klakson", &g->klaksonBtns, 1, 6}, Case{"parumba", &g->parumbaBtns, 2, 8},
                          Case{"fBumper", &g->fBumpBtns, 1, 4}, Case{"rBumper", &g->rBumpBtns, 1, 4},
                          Case{"strobo", &g->stroboBtns, 1, 5}}) {
        SCOPED_TRACE(c.list);
        ASSERT_EQ(c.buttons->size(), c.size);
        for (std::size_t i = 0; i < c.size; ++i) EXPECT_EQ(Locked((*c.buttons)[i]), i >= c.freeCount) << i;
    }
    EXPECT_EQ(g->liveryBtns[0]->label->text, "外观\n01");
    EXPECT_EQ(g->liveryBtns[9]->label->text, "外观\n10");
    EXPECT_EQ(g->fBumpBtns[0]->label->text, "None");
    // Rims and bumpers show pictures of their own instead of a number ("None" has none).
    const auto& pictures = world().renderSettings().pictures;
    for (std::vector<AccesoryButton*>* list : {&g->velgBtns, &g->fBumpBtns, &g->rBumpBtns}) {
        std::set<const engine::Texture*> seen;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const AccesoryButton* b = (*list)[i];
            ASSERT_NE(b->img, nullptr);
            const bool none = list != &g->velgBtns && i == 0;
            EXPECT_EQ(b->img->go().activeSelf(), !none) << i;
            if (none) continue;
            EXPECT_EQ(b->label->text, "") << i;
            auto it = pictures.find(b->img->sprite);
            ASSERT_NE(it, pictures.end()) << b->img->sprite;
            EXPECT_TRUE(seen.insert(it->second.get()).second) << b->img->sprite << " looks like another";
            int covered = 0;
            for (std::size_t k = 3; k < it->second->rgba.size(); k += 4) covered += it->second->rgba[k] > 128;
            EXPECT_GT(covered, static_cast<int>(it->second->rgba.size() / 4 / 20))
                << b->img->sprite << " is empty";
        }
    }
    EXPECT_EQ(g->stroboBtns[2]->label->text, "Strobo-2");
    EXPECT_EQ(g->unlockedBus->text, "1/10");
    EXPECT_EQ(g->unlockedParumba->text, "2/8");
    EXPECT_EQ(LobbyBusManager::Parumba(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LobbyBusManager::Strobo(), (std::vector<int>{0, 0, 0, 0}));
    // The display bus: SHD body without bumpers or strobe.
    EXPECT_FALSE(g->frontBumper->go().activeSelf());
    EXPECT_FALSE(g->stroboObject->activeSelf());
    EXPECT_TRUE(g->bodySHD->activeSelf());
    EXPECT_TRUE(g->buttonSHDUpgrade->activeSelf());
}

TEST_F(GarageTest, ALockedLiveryIsPreviewedOnlyAndResetPutsTheSavedOneBack) {
    Click(g->liveryBtns, 3);
    EXPECT_EQ(g->liveryMat->mainTexture, g->livery[3]);
    EXPECT_EQ(g->kacaMat->mainTexture, g->livery[3]);
    EXPECT_TRUE(g->liveryBuyGO->activeInHierarchy());
    EXPECT_EQ(g->liveryBuyGO->GetComponent<LobbyBuyButton>()->priceLabel->text, "100,000");
    EXPECT_EQ(ESM::Livery(), 0);
    g->ResetLivery();
    EXPECT_EQ(g->liveryMat->mainTexture, g->livery[0]);
    // Closing the garage ends the preview; a re-opened lobby shows the saved livery too.
    Click(g->liveryBtns, 5);
    ASSERT_TRUE(
        world().Find("HomeCanvas")->Find("GarageScreen/Close")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(g->liveryMat->mainTexture, g->livery[0]);
    EXPECT_FALSE(g->liveryBuyGO->activeInHierarchy());
    Click(g->liveryBtns, 5);
    OpenLobby();
    EXPECT_EQ(g->liveryMat->mainTexture, g->livery[0]);
}

TEST_F(GarageTest, BuyingWithTooLittleMoneyChangesNothingAndTheWalletSaysSo) {
    SetMoney(999999);
    Click(g->stroboBtns, 1);                     // strobe 0
    EXPECT_TRUE(g->stroboObject->activeSelf());  // previewed
    ASSERT_TRUE(g->stroboBuyGO->activeInHierarchy());
    ASSERT_TRUE(g->stroboBuyGO->Find("BuyButton")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(MoneyManager::Money(), 999999);
    EXPECT_FALSE(ESM::IsStroboUnlocked(0));
    EXPECT_EQ(ESM::USED_STROBO(), -1);
    EXPECT_TRUE(Locked(g->stroboBtns[1]));
    ASSERT_NE(MoneyManager::_Instance, nullptr);
    EXPECT_TRUE(MoneyManager::_Instance->notEnoughMoneyGO->activeInHierarchy());
    // Leaving the list puts the saved (no) strobe back.
    g->ResetAccesories();
    EXPECT_FALSE(g->stroboObject->activeSelf());
    EXPECT_FALSE(g->stroboBuyGO->activeSelf());
}

TEST_F(GarageTest, ABoughtLiveryIsFittedSavedAndCarriedIntoTheNextDrive) {
    SetMoney(150000);
    Click(g->liveryBtns, 4);
    ASSERT_TRUE(g->liveryBuyGO->Find("BuyButton")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(MoneyManager::Money(), 50000);
    EXPECT_TRUE(ESM::IsLiveryUnlocked(4));
    EXPECT_EQ(ESM::Livery(), 4);
    EXPECT_FALSE(Locked(g->liveryBtns[4]));
    EXPECT_FALSE(g->liveryBuyGO->activeSelf());
    EXPECT_EQ(g->unlockedBus->text, "2/10");
    // A rim too: bought ones are fitted at once.
    SetMoney(50000);
    Click(g->velgBtns, 2);
    ASSERT_TRUE(g->velgBuyGo->Find("BuyButton")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(ESM::Velg(), 2);

    // A restart of the lobby: the choice is still there.
    OpenLobby();
    EXPECT_EQ(g->liveryMat->mainTexture, g->livery[4]);
    EXPECT_EQ(g->velgMat->textureOffset, g->velgOffset[2]);
    EXPECT_FALSE(Locked(g->liveryBtns[4]));
    // The driving scene's bus wears it.
    engine::Settings().SetString("StartCity", "Jakarta");
    ASSERT_TRUE(world().LoadSceneNow("Essential"));
    Frames(3);
    BusElementAssistant* bus = BusElementAssistant::_Instance;
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->liveryMaterial->mainTexture, models::LiveryTexture(4));
    EXPECT_EQ(bus->velgMaterial->textureOffset, models::RimOffset(2));
}

TEST_F(GarageTest, ParumbaHornsOfferTheSetPanelOnlyWhenOwnedAndNotFitted) {
    Click(g->parumbaBtns, 1);  // fitted in slot B
    EXPECT_FALSE(g->parumbaSetGO->activeSelf());
    EXPECT_FALSE(g->parumbaBuyGO->activeSelf());
    EXPECT_EQ(sound->played.back().item, "Parumba-2");
    Click(g->parumbaBtns, 6);  // locked
    EXPECT_TRUE(g->parumbaBuyGO->activeSelf());
    EXPECT_FALSE(g->parumbaSetGO->activeSelf());
    EXPECT_EQ(g->parumbaBuyGO->GetComponent<LobbyBuyButton>()->priceLabel->text, "20,000");
    save::Store().Save("parumba-5", true);
    Click(g->parumbaBtns, 5);  // bought, not fitted: the set panel at its button
    EXPECT_TRUE(g->parumbaSetGO->activeSelf());
    EXPECT_EQ(g->parumbaSetGO->GetComponent<engine::RectTransform>()->anchoredPosition.x,
              g->parumbaBtns[5]->go().GetComponent<engine::RectTransform>()->anchoredPosition.x);
    ASSERT_TRUE(g->parumbaSetGO->Find("Slot1")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(ESM::ParumbaA(), 5);
    EXPECT_EQ(ESM::ParumbaB(), 1);
    EXPECT_FALSE(g->parumbaSetGO->activeSelf());
    EXPECT_EQ(g->unlockedParumba->text, "2/8");  // the label follows purchases, not a key written by hand
    g->UpdateUnlockedParumbaLabel();
    EXPECT_EQ(g->unlockedParumba->text, "3/8");
    // Horns: a locked one is played and offered for sale at its button; the choice stays.
    Click(g->klaksonBtns, 2);
    EXPECT_EQ(sound->played.back().item, "Klakson-3");
    EXPECT_TRUE(g->klaksonBuyGO->activeSelf());
    EXPECT_EQ(ESM::Klakson(), 0);
}

TEST_F(GarageTest, ASavedStrobeThatIsNotUnlockedReadsAsNone) {
    save::Store().Save("strobo", 2);
    OpenLobby();
    EXPECT_FALSE(g->stroboObject->activeSelf());
    // The strobe list's frame sits on its "None" button.
    EXPECT_EQ(g->stroboOutline->go().parent(), &g->stroboBtns[0]->go());
}

TEST_F(GarageTest, TheSDDBodyIsPreviewedWhileLockedAndDroppedWhenThePanelCloses) {
    g->SetSDD(true);
    EXPECT_FALSE(g->bodySHD->activeSelf());
    EXPECT_TRUE(g->sddBuyGO->activeSelf());
    EXPECT_TRUE(ESM::IsSDD());  // saved even while locked
    g->ResetSDD();
    EXPECT_FALSE(ESM::IsSDD());
    EXPECT_TRUE(g->bodySHD->activeSelf());
    // Bought: it stays.
    SetMoney(1000000);
    g->SetSDD(true);
    g->BuySDD();
    EXPECT_TRUE(ESM::SDD_Unlocked());
    EXPECT_FALSE(g->sddBuyGO->activeSelf());
    g->ResetSDD();
    EXPECT_TRUE(ESM::IsSDD());
    EXPECT_EQ(MoneyManager::Money(), 0);
    // The SHD seat upgrade, short of money: nothing.
    g->SetSDD(false);
    g->UpgradeSHD();
    EXPECT_FALSE(ESM::SHD_Upgraded());
    EXPECT_TRUE(g->buttonSHDUpgrade->activeSelf());
}

TEST_F(GarageTest, APriceTagSetInTheSceneDataKeepsItsLabel) {
    engine::GameObject* o = world().CreateObject("Tag");
    o->SetActive(false);
    auto* tag = o->AddComponent<LobbyBuyButton>();
    tag->type = eBuyType::STROBO;
    tag->price = 5;
    tag->priceLabel = o->AddComponent<engine::Text>();
    tag->priceLabel->text = "five";
    o->SetActive(true);
    EXPECT_EQ(tag->priceLabel->text, "five");
    EXPECT_EQ(LobbyBuyButton::PriceOf(eBuyType::STROBO), 1000000);
    EXPECT_EQ(LobbyBuyButton::PriceOf(eBuyType::SHD), 250000);
}

}  // namespace
