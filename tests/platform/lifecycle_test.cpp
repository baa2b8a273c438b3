/*
 * Checks what the engine promises to components and objects over their life: the order of
 * callbacks, when destruction takes effect, what references and handlers see afterwards, and how
 * parenting, messages and visibility behave. Probe components write their callbacks to a journal
 * that the tests compare as a whole, so a missing, extra or misplaced call shows up. Most effects
 * need a frame to run, which is why the tests step the world between an action and its check.
 */
#include <gtest/gtest.h>

#include "platform/probe.h"
#include "testkit/testkit.h"

using testkit::Probe;
using Journal = std::vector<std::string>;

class Lifecycle : public testkit::WorldTest {};

TEST_F(Lifecycle, CreateEnableStartUpdateDisableDestroyInOrder) {
    Journal j;
    auto* o = world().CreateObject("o");
    auto* p = o->AddComponent<Probe>(&j);
    p->logUpdates = true;
    // Awake and OnEnable run inside AddComponent, before it returns. Start waits for the first
    // frame.
    EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable"}));
    Frames(2);
    EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
    j.clear();
    p->SetEnabled(false);
    p->SetEnabled(true);
    world().Destroy(o);
    EXPECT_EQ(j, (Journal{"p.OnDisable", "p.OnEnable"})) << "destruction waits for the end of the frame";
    Frames(1);
    // The object is still updated in the frame that removes it, and being enabled again brings no
    // second Start.
    EXPECT_EQ(j, (Journal{"p.OnDisable", "p.OnEnable", "p.Update", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationOfItsParent) {
    Journal j;
    auto* parent = world().CreateObject("parent");
    parent->SetActive(false);
    auto* child = world().CreateObject("child", parent);
    auto* p = child->AddComponent<Probe>(&j, "child");
    auto* q = parent->AddComponent<Probe>(&j, "parent");
    // Nothing has run, not even Awake, because neither component's object is active in the
    // hierarchy.
    EXPECT_TRUE(j.empty());
    Frames(1);
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    // The child's component was added first, yet the parent's callbacks come first: the order
    // follows the hierarchy, and each object finishes both calls before the next begins.
    EXPECT_EQ(j, (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(j.back(), "child.OnDisable");
    // A child that is itself inactive is not touched when its parent toggles.
    child->SetActive(false);
    j.clear();
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"parent.OnEnable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    (void)q;
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateEvenAcrossReenabling) {
    Journal j;
    auto* p = world().CreateObject("o")->AddComponent<Probe>(&j);
    p->SetEnabled(false);
    // Frames spent disabled bring neither Start nor Update, so the counts below come from the 1 +
    // 2 = 3 enabled frames.
    Frames(3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.Start"), 0);
    p->SetEnabled(true);
    Frames(1);
    p->SetEnabled(false);
    p->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.Start"), 1);
    EXPECT_EQ(p->updates, 3);
}

TEST_F(Lifecycle, DestroyedObjectsReadAsGoneThroughReferences) {
    auto* o = world().CreateObject("o");
    auto* child = world().CreateObject("child", o);
    auto* p = child->AddComponent<Probe>();
    // The references are to the child and its component while the parent is destroyed, so the test
    // also shows that destruction reaches down the tree.
    engine::Ref<engine::GameObject> ro(child);
    engine::Ref<Probe> rp(p);
    world().Destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_EQ(world().Find("child"), nullptr);
}

// A manager's static reference and the static-event handlers bound to it carry its life token: once
// it is destroyed (the object, or only the component) the reference reads as null and its handlers
// do not run, though nothing cleared them; a live one beside it keeps working.
engine::StaticRef<Probe> gInstance;
engine::StaticEvent<> gPing;

TEST_F(Lifecycle, DestroyedInstanceReadsAsNullInItsStaticReferenceAndItsHandlersDoNotRun) {
    // Both ways of dying are tried, since destroying a component leaves its object in place.
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        auto* dying = world().CreateObject("dying")->AddComponent<Probe>();
        auto* staying = world().CreateObject("staying")->AddComponent<Probe>();
        gInstance = dying;
        gPing += engine::Handler<>::Bind<&Probe::Ping>(dying);
        gPing += engine::Handler<>::Bind<&Probe::Ping>(staying);
        gPing.Raise();
        EXPECT_EQ(gInstance.get(), dying);
        EXPECT_EQ(dying->pings, 1);
        if (wholeObject)
            world().Destroy(&dying->go());
        else
            world().Destroy(dying);
        // Destruction takes effect at the end of this frame; until then the reference and the
        // handler would still work.
        Frames(1);
        EXPECT_EQ(gInstance.get(), nullptr);
        EXPECT_FALSE(gInstance);
        EXPECT_TRUE(gInstance == nullptr);
        gPing.Raise();  // would call into freed memory if the handler ran
        EXPECT_EQ(staying->pings, 2);
        EXPECT_EQ(gPing.Count(), 1u) << "only the live handler counts";
        // The live probe is now bound twice, so one raise adds two pings: 2 + 2 = 4.
        gPing += engine::Handler<>::Bind<&Probe::Ping>(staying);
        gPing.Raise();
        EXPECT_EQ(staying->pings, 4);
        gInstance = staying;
        EXPECT_EQ(gInstance->pings, 4);
        // Clears the reference although its target is alive, and empties gPing so the second pass
        // starts without handlers.
        engine::ResetStatics();
        EXPECT_FALSE(gInstance);
        world().DestroyImmediate(&staying->go());
    }
}

TEST_F(Lifecycle, ParentingKeepsOrDropsTheWorldPose) {
    auto* a = world().CreateObject("a");
    a->localPosition = {10, 0, 0};
    a->localRotation = engine::Euler(0, 90, 0);
    auto* b = world().CreateObject("b");
    b->localPosition = {0, 0, 5};
    b->SetParent(a, true);
    // With true the world position is kept and the local one is worked out anew, so b stays at (0,
    // 0, 5) under a moved and turned parent.
    EXPECT_NEAR(glm::distance(b->position(), engine::Vec3(0, 0, 5)), 0, 1e-4f);
    auto* c = world().CreateObject("c");
    c->SetParent(a, false);
    c->localPosition = {0, 0, 2};  // two metres ahead of a, which faces +x
    // The turn of 90 degrees about y takes local +z to world +x, so two units ahead of x = 10 is x
    // = 12.
    EXPECT_NEAR(glm::distance(c->position(), engine::Vec3(12, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(a->Find("c"), c);
    // Children are listed in the order they were attached.
    EXPECT_EQ(a->children(), (std::vector<engine::GameObject*>{b, c}));
    c->SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c->position(), engine::Vec3(12, 0, 0)), 0, 1e-4f);
}

TEST_F(Lifecycle, MessagesReachOnlyRegisteredReceivers) {
    auto* root = world().CreateObject("root");
    auto* kid = world().CreateObject("kid", root);
    auto* p = root->AddComponent<Probe>();
    auto* q = kid->AddComponent<Probe>();
    // SendMessage stays on the object itself, while BroadcastMessage also reaches its children, so
    // only "two" gets to the kid.
    root->SendMessage("Hear", std::string("one"));
    root->BroadcastMessage("Hear", std::string("two"));
    EXPECT_EQ(p->heard, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(q->heard, (std::vector<std::string>{"two"}));
    // The log is emptied first so that the count below is exact: one line for each of the two
    // messages nobody received.
    engine::log::ClearTail();
    root->SendMessage("NotAMessage", std::string("x"));  // an operation, but not a receiver
    root->SendMessage("Nobody");
    EXPECT_EQ(p->heard.size(), 2u);
    EXPECT_EQ(engine::log::Tail(10).size(), 2u);
}

namespace {
class Seen : public engine::MeshRenderer {
    BISKOTA_COMPONENT(Seen, engine::MeshRenderer)
  public:
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
    std::vector<std::string> events;
};
}  // namespace

TEST_F(Lifecycle, CamerasTellRenderersWhenTheyComeIntoAndOutOfView) {
    auto* cam = world().CreateObject("cam")->AddComponent<engine::Camera>();
    auto* thing = world().CreateObject("thing");
    thing->localPosition = {0, 0, 20};
    auto* r = thing->AddComponent<Seen>();
    Frames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"visible"}));
    const auto s = cam->WorldToScreenPoint({0, 0, 20});
    // The camera was never moved, so it looks along +z from the origin. A point on that axis lands
    // in the middle of the screen, and z holds its distance, 20.
    EXPECT_NEAR(s.x, world().screenWidth / 2.0f, 0.5f);
    EXPECT_NEAR(s.y, world().screenHeight / 2.0f, 0.5f);
    EXPECT_NEAR(s.z, 20, 1e-3f);
    thing->localPosition = {0, 0, -20};  // behind the camera
    Frames(1);
    // The object stays at z = -20. Half a turn about y makes the camera face it, which gives the
    // second "visible".
    cam->go().SetEulerAngles({0, 180, 0});  // turn round
    Frames(1);
    EXPECT_EQ(r->events, (std::vector<std::string>{"visible", "invisible", "visible"}));
}
