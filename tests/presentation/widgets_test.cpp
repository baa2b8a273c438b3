/*
 * Exercises the small interface and scene components one at a time: sprite toggles, button sounds,
 * selection frames, a pulsing scale, pictures dealt in turn, atlas coordinates and random
 * materials. Many of them do their work on being enabled, so tests build an inactive object, fill
 * in the component's fields and only then activate it. Switching the object off and on again is
 * how a test repeats that work or looks for listeners added twice.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/save.h"
#include "presentation/atlas_uv.h"
#include "presentation/outline_element.h"
#include "presentation/random_mat.h"
#include "presentation/scale_ping_pong.h"
#include "presentation/sprite_change.h"
#include "presentation/ui_button.h"
#include "presentation/ui_toggle_sprite.h"
#include "testkit/testkit.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class WidgetsTest : public testkit::WorldTest {
  protected:
    // An inactive object, so components added to it wake once their fields are set.
    engine::GameObject* Inactive(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* obj = world().CreateObject(name, parent);
        obj->SetActive(false);
        return obj;
    }
};

TEST_F(WidgetsTest, ToggleSpriteCyclesOnClicks) {
    auto* obj = Inactive("Strobe");
    auto* img = obj->AddComponent<engine::Image>();
    auto* btn = obj->AddComponent<engine::Button>();
    auto* toggle = obj->AddComponent<UIToggleSprite>();
    toggle->sprites = {"s0", "s1", "s2"};
    obj->SetActive(true);

    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        btn->Click();
        shown.push_back(img->sprite);
    }
    // The index starts at 0 and moves before the picture is set, so the first click shows s1; the
    // third wraps from 2 back to 0.
    EXPECT_EQ(shown, (std::vector<std::string>{"s1", "s2", "s0", "s1"}));

    // Hidden and shown again: still one step per click.
    obj->SetActive(false);
    obj->SetActive(true);
    btn->Click();
    // Four clicks left the index at 1. One more step gives 2, while a listener added a second time
    // would have moved it on to 0.
    EXPECT_EQ(toggle->index, 2);

    // The flag holds back clicks only, so the two that follow leave s2 in place.
    toggle->canToggle = false;
    btn->Click();
    btn->Click();
    EXPECT_EQ(img->sprite, "s2");
    toggle->Toggle();  // a direct call still advances (the bus drives its strobe button this way)
    EXPECT_EQ(img->sprite, "s0");
}

TEST_F(WidgetsTest, ButtonSoundsOncePerClickHoweverOftenShown) {
    auto backend = std::make_unique<audio::RecordingBackend>();
    auto* sound = backend.get();
    audio::Install(std::move(backend));

    auto* obj = Inactive("Horn");
    auto* btn = obj->AddComponent<engine::Button>();
    // Counts a binding made outside UIButton, to tell whether the component touches listeners that
    // are not its own.
    int bound = 0;
    btn->onClick.AddBound([&] { ++bound; });
    obj->AddComponent<UIButton>()->sfxID = "Button_OK";
    obj->SetActive(true);
    // Each round enables the component again. If its listener piled up, the single click below
    // would record several sounds.
    for (int i = 0; i < 3; ++i) {
        obj->SetActive(false);
        obj->SetActive(true);
    }
    btn->Click();
    ASSERT_EQ(sound->played.size(), 1u);
    EXPECT_EQ(sound->played[0].item, "Button_OK");
    EXPECT_EQ(bound, 1);

    obj->GetComponent<UIButton>()->SetEnabled(false);
    btn->Click();
    EXPECT_EQ(sound->played.size(), 1u);
    EXPECT_EQ(bound, 2);  // the scene's own binding stays
}

TEST_F(WidgetsTest, OutlineFollowsTheSavedChoiceOfItsGroup) {
    // One row per situation: the saved choice, the id of the element under test, and whether the
    // frame should move to that element.
    struct Case {
        eGroupOutline group;
        const char* key;  // where the garage saves the choice; null: nothing to save
        int saved;
        int id;
        bool framed;
    };
    const Case cases[] = {
        {eGroupOutline::LIVERY, "buslivery", 2, 2, true},  {eGroupOutline::LIVERY, "buslivery", 2, 1, false},
        {eGroupOutline::VELG, "velg", 3, 3, true},         {eGroupOutline::KLAKSON, "klakson", 1, 1, true},
        {eGroupOutline::FBUMPER, "fBumper", 0, 0, true},   {eGroupOutline::RBUMPER, "rBumper", 1, 1, true},
        {eGroupOutline::RBUMPER, nullptr, 0, -1, true},  // nothing saved: no bumper (-1)
        {eGroupOutline::STROBO, nullptr, 0, 0, false},   // no strobe chosen: -1
        {eGroupOutline::PARUMBA, "parumbaA", 0, 0, false}, {eGroupOutline::NONE, nullptr, 0, -1, false},
    };
    for (const auto& c : cases) {
        // The store is emptied for each row, so a choice saved by an earlier row cannot decide
        // this one.
        save::Store().DeleteAll();
        if (c.key) save::Store().Save(c.key, c.saved);
        auto* list = world().CreateObject("List");
        auto* frame = world().CreateObject("Frame", list);
        auto* rect = frame->AddComponent<engine::RectTransform>();
        // Starts away from the origin, so the later check for (0, 0) shows that the position was
        // really reset.
        rect->anchoredPosition = Vec2{40, 10};
        frame->SetActive(false);

        auto* item = Inactive("Item", list);
        // The icon is the item's first child before the frame arrives, so index 0 for the frame
        // means it was moved ahead of the icon, not just attached.
        world().CreateObject("Icon", item);
        auto* outline = item->AddComponent<OutlineElement>();
        outline->outline = rect;
        outline->group = c.group;
        outline->id = c.id;
        item->SetActive(true);

        SCOPED_TRACE(static_cast<int>(c.group));
        EXPECT_EQ(frame->parent() == item, c.framed);
        EXPECT_EQ(frame->activeSelf(), c.framed);
        if (c.framed) {
            EXPECT_EQ(frame->siblingIndex(), 0);  // behind the element's icon
            EXPECT_EQ(rect->anchoredPosition, Vec2(0, 0));
            outline->Deactive();
            EXPECT_FALSE(frame->activeSelf());
        }
        // Takes the item and the frame with it, since both sit under the list by now, whichever of
        // them is the parent.
        world().DestroyImmediate(list);
    }
}

TEST_F(WidgetsTest, StroboOutlineFollowsOnlyAnUnlockedChoice) {
    // The saved choice matches the id set below. What is still lacking is the separate entry
    // "strobo-2".
    save::Store().Save("strobo", 2);
    auto* frame = world().CreateObject("Frame");
    auto* rect = frame->AddComponent<engine::RectTransform>();
    auto* item = Inactive("Item");
    auto* outline = item->AddComponent<OutlineElement>();
    outline->outline = rect;
    outline->group = eGroupOutline::STROBO;
    outline->id = 2;
    item->SetActive(true);
    EXPECT_NE(frame->parent(), item);  // "strobo-2" is absent: the choice reads as none

    // The choice is read on enabling, so saving the entry has no effect on the frame until the
    // item is switched off and on.
    item->SetActive(false);
    save::Store().Save("strobo-2", true);
    item->SetActive(true);
    EXPECT_EQ(frame->parent(), item);
}

TEST_F(WidgetsTest, PingPongEasesBetweenPulseAndRestAndStops) {
    auto* obj = world().CreateObject("Badge");
    auto* pulse = obj->AddComponent<ScalePingPong>();
    pulse->target = 1.2f;
    pulse->speed = 4;
    Frames(10);
    EXPECT_EQ(obj->localScale, Vec3(1));  // nothing before it is started

    pulse->StartPingPong();
    float peak = 1, previous = 1;
    bool rose = false, fell = false;
    // Long enough for the scale to go up and come down again. The bounds inside allow 1e-4 for
    // float rounding at either end.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const float s = obj->localScale.x;
        EXPECT_GE(s, 1.0f - 1e-4f);
        EXPECT_LE(s, 1.2f + 1e-4f);
        EXPECT_FLOAT_EQ(obj->localScale.y, s);
        if (s > previous) rose = true;
        // A fall counts only after a rise, so the pair of flags also proves the order: out towards
        // the target first, then back.
        if (rose && s < previous) fell = true;
        peak = std::max(peak, s);
        previous = s;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);
    EXPECT_GT(peak, 1.1f);  // swelled to within the arrival distance of 1.2

    // Stopping must put the scale back at once, without a frame in between; the ten frames
    // afterwards show that nothing goes on moving it.
    pulse->StopPingPong();
    EXPECT_EQ(obj->localScale, Vec3(1));
    Frames(10);
    EXPECT_EQ(obj->localScale, Vec3(1));
}

TEST_F(WidgetsTest, SpriteChangeHandsOutPicturesInTurn) {
    std::vector<engine::Image*> images;
    // The three objects share one static counter, and the frame run after each fixes who draws
    // first.
    for (int i = 0; i < 3; ++i) {
        auto* obj = world().CreateObject("Bubble");
        images.push_back(obj->AddComponent<engine::Image>());
        obj->AddComponent<SpriteChange>()->sps = {"first", "second"};
        Frames(1);  // each starts on its own frame, one after another
    }
    EXPECT_EQ(images[0]->sprite, "first");
    EXPECT_EQ(images[1]->sprite, "second");
    EXPECT_EQ(images[2]->sprite, "first");
    // The counter has passed the list length of two without being wrapped. The third object came
    // at count 2, and 2 modulo 2 gives entry 0, "first".
    EXPECT_EQ(SpriteChange::cuSP.get(), 3);
}

TEST_F(WidgetsTest, AtlasMapsIntoItsCell) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->uvs = {Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, 0.25f)};
    // The atlas is four cells by four, so a coordinate maps to (index + value) / 4. For cell x =
    // 3, y = 0 the point (0.5, 0.25) becomes (3.5 / 4, 0.25 / 4) = (0.875, 0.0625).
    struct Case {
        int x, y;
        std::vector<Vec2> expected;
    };
    const Case cases[] = {
        {3, 0, {Vec2(0.75f, 0), Vec2(1, 0.25f), Vec2(0.875f, 0.0625f)}},
        {0, 3, {Vec2(0, 0.75f), Vec2(0.25f, 1), Vec2(0.125f, 0.8125f)}},
        {1, 2, {Vec2(0.25f, 0.5f), Vec2(0.5f, 0.75f), Vec2(0.375f, 0.5625f)}},
    };
    for (const auto& c : cases) {
        auto* obj = world().CreateObject("Sign");
        obj->AddComponent<engine::MeshRenderer>()->mesh = mesh;
        auto* atlas = obj->AddComponent<AtlasUV>();
        atlas->SetMeshFilter();
        atlas->xIndex = c.x;
        atlas->yIndex = c.y;
        // Fills originalUV from the mesh. RepositionUV then derives newUV from it and the two
        // indexes, so both indexes must be set before that call.
        atlas->GetUV();
        atlas->RepositionUV();
        EXPECT_EQ(atlas->newUV, c.expected);
        EXPECT_EQ(mesh->uvs, atlas->originalUV);  // prepared only; the mesh changes on SetUV
        world().DestroyImmediate(obj);
    }
}

TEST_F(WidgetsTest, AtlasAppliesAndResetsOnAPrivateCopyWhenAsked) {
    auto shared = std::make_shared<engine::Mesh>();
    shared->uvs = {Vec2(1, 1)};
    // The first round writes to the shared mesh itself, the second to a copy owned by the
    // renderer.
    for (bool privateCopy : {false, true}) {
        shared->uvs = {Vec2(1, 1)};
        auto* obj = Inactive("Sign");
        auto* renderer = obj->AddComponent<engine::MeshRenderer>();
        renderer->mesh = shared;
        auto* atlas = obj->AddComponent<AtlasUV>();
        atlas->useInstantiateMesh = privateCopy;
        // Both lists are given by hand, so the test covers applying and resetting without the
        // computation. The new value is what cell x = 3, y = 0 makes of (1, 1).
        atlas->originalUV = {Vec2(1, 1)};
        atlas->newUV = {Vec2(1, 0.25f)};
        obj->SetActive(true);  // enabling applies the stored coordinates

        SCOPED_TRACE(privateCopy);
        EXPECT_EQ(renderer->mesh->uvs, atlas->newUV);
        EXPECT_EQ(renderer->mesh == shared, !privateCopy);
        // With a copy the shared mesh keeps (1, 1); without one it carries the new coordinates,
        // and so would anything else that uses it.
        EXPECT_EQ(shared->uvs, privateCopy ? atlas->originalUV : atlas->newUV);
        atlas->ResetUV();
        EXPECT_EQ(renderer->mesh->uvs, atlas->originalUV);
        world().DestroyImmediate(obj);
    }
}

TEST_F(WidgetsTest, RandomMaterialIsSharedByEveryPartAndDrawnAnew) {
    auto* obj = Inactive("Person");
    auto* mats = obj->AddComponent<RandomMat>();
    for (int i = 0; i < 4; ++i) {
        mats->mats.push_back(std::make_shared<engine::Material>());
        // The digit at the end of the name is the material's index, which the tally below reads
        // back: "shirt2" counts in drawn[2].
        mats->mats.back()->name = "shirt" + std::to_string(i);
    }
    for (int i = 0; i < 3; ++i)
        mats->rend.push_back(world().CreateObject("Part", obj)->AddComponent<engine::MeshRenderer>());

    std::vector<int> drawn(4, 0);
    for (int i = 0; i < 80; ++i) {
        obj->SetActive(true);
        auto first = mats->rend[0]->sharedMaterial();
        ASSERT_TRUE(first);
        for (auto* r : mats->rend) EXPECT_EQ(r->sharedMaterial(), first);
        ++drawn[static_cast<std::size_t>(first->name.back() - '0')];
        // Switching off makes the next activation a fresh enabling, and so a fresh draw.
        obj->SetActive(false);
    }
    // If the draws are even, one given material is missed in 80 rounds with a chance of 0.75 to
    // the 80th power, about one in ten billion.
    for (int n : drawn) EXPECT_GT(n, 0);
}

}  // namespace
