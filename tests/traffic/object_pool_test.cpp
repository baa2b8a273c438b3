/*
 * Checks prefab pooling in a test world: when a spawn clones or reuses, when a recycle stores or
 * destroys, and what a scene load leaves behind. The pool lives on a scene object, so its idle
 * entries and its record of handed-out instances end with the scene. The prefab carries a probe
 * that logs enable and disable callbacks, which lets a test see in what order the pool places and
 * activates an object. Destruction through Recycle or Destroy is deferred, so a test runs a frame
 * before it expects a reference to be dead. The last tests use the same fixture for a
 * find-or-create helper and a child search.
 */
#include "traffic/object_pool.h"

#include <gtest/gtest.h>

#include "testkit/testkit.h"
#include "traffic/my_helper.h"
#include "traffic/object_pool_extensions.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// Records where its object stood each time it was enabled.
class EnableProbe : public engine::Component {
    BISKOTA_COMPONENT(EnableProbe, engine::Component)
  public:
    // The size tells how often the object was enabled, and the last entry where it stood at the
    // latest enable.
    std::vector<Vec3> enabledAt;
    int disables = 0;
    // Reads the position inside the callback, so a pool that activated an object before moving it
    // would leave the old place here and fail the reuse test.
    void OnEnable() override { enabledAt.push_back(go().position()); }
    void OnDisable() override { ++disables; }
};

// The object is built active, so a new clone accounts for one enable before any reuse.
const engine::Prefab kCar{"Car", [](engine::World& w) {
                              GameObject* o = w.CreateObject("Car");
                              o->AddComponent<EnableProbe>();
                              return o;
                          }};

class ObjectPoolTest : public testkit::WorldTest {
  protected:
    // The scenes are empty, so what a test finds in the world comes from the test or the pool. A
    // failed assertion here keeps the test body from running without a scene.
    void SetUp() override {
        WorldTest::SetUp();
        world().RegisterScene("City", [](engine::World&, engine::Scene&) {});
        world().RegisterScene("Other", [](engine::World&, engine::Scene&) {});
        ASSERT_TRUE(world().LoadSceneNow("City"));
    }
    // Does not create a pool. A test that wants reuse has to call CreatePool first, otherwise each
    // call clones.
    EnableProbe* Spawn(const Vec3& at = Vec3{0.0f}) {
        return ObjectPool::Spawn<EnableProbe>(world(), kCar, at);
    }
};

TEST_F(ObjectPoolTest, WithoutPoolEverySpawnClonesIgnoresParentAndRecycleDestroys) {
    GameObject* parent = world().CreateObject("Parent");
    EnableProbe* a =
        ObjectPool::Spawn<EnableProbe>(world(), kCar, Vec3{1, 2, 3}, engine::Quat{1, 0, 0, 0}, parent);
    EnableProbe* b = Spawn();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The parent was passed in, yet the clone stays at the root: without a pool the argument has
    // no effect.
    EXPECT_EQ(a->go().parent(), nullptr);
    EXPECT_EQ(a->go().position(), (Vec3{1, 2, 3}));

    // A Ref turns false once its object is destroyed. The raw pointer `a` could not show that, and
    // must not be used after the next frame.
    Ref<GameObject> clone(a->gameObject());
    ObjectPool::Recycle(a);
    Frames(1);
    EXPECT_FALSE(clone);
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 0);
}

TEST_F(ObjectPoolTest, RecycledInstanceComesBackActiveAtTheNewPosition) {
    ObjectPool::CreatePool(world(), kCar);
    EnableProbe* car = Spawn(Vec3{1, 0, 0});
    ObjectPool::Recycle(car);

    // Reading through `car` after the recycle is valid only because a pooled instance is switched
    // off and kept, not destroyed.
    EXPECT_FALSE(car->go().activeSelf());
    EXPECT_EQ(car->disables, 1);
    // Idle instances are parked under the pool's own object; a spawn has to detach them again, as
    // checked below.
    EXPECT_EQ(car->go().parent(), ObjectPool::instance(world()).gameObject());
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 1);

    EnableProbe* again = Spawn(Vec3{5, 0, 7});
    EXPECT_EQ(again, car);
    EXPECT_TRUE(again->go().activeInHierarchy());
    EXPECT_EQ(again->go().parent(), nullptr);
    // One enable from the first clone and one from the reuse. This is an ASSERT because back() on
    // an empty vector would be undefined.
    ASSERT_EQ(again->enabledAt.size(), 2u);
    EXPECT_EQ(again->enabledAt.back(), (Vec3{5, 0, 7}));  // enable handlers already see the new pose
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 0);
}

TEST_F(ObjectPoolTest, ReuseIsFirstInFirstOut) {
    ObjectPool::CreatePool(world(), kCar);
    EnableProbe* a = Spawn();
    EnableProbe* b = Spawn();
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    // The idle list is a, b at this point. Taking from the back would return b first.
    EXPECT_EQ(Spawn(), a);
    EXPECT_EQ(Spawn(), b);
    EXPECT_NE(Spawn(), b);  // the list is empty again: a fresh clone
}

TEST_F(ObjectPoolTest, DeadIdleEntriesAreCountedUntilASpawnDropsThem) {
    ObjectPool::CreatePool(world(), kCar);
    EnableProbe* a = Spawn();
    EnableProbe* b = Spawn();
    EnableProbe* c = Spawn();
    ObjectPool::Recycle(a);
    ObjectPool::Recycle(b);
    ObjectPool::Recycle(c);
    // Makes two kinds of dead entry: `a` is fully gone after the frame, while `b` is only marked
    // for destruction. Only `c` is still usable.
    world().Destroy(a->gameObject());
    Frames(1);
    world().Destroy(b->gameObject());  // still pending at the next spawn
    // Count gives the number of entries in the idle list, not of live objects, so all three are
    // still included.
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 3);

    // A single spawn walks past both dead entries and takes the third, which leaves the list
    // empty.
    EXPECT_EQ(Spawn(), c);
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 0);
    Frames(1);
    EnableProbe* fresh = Spawn();
    EXPECT_TRUE(fresh && fresh != c);
}

TEST_F(ObjectPoolTest, RecyclingWhatIsNotHandedOutDestroysIt) {
    ObjectPool::CreatePool(world(), kCar);
    EnableProbe* twice = Spawn();
    ObjectPool::Recycle(twice);
    ObjectPool::Recycle(twice);  // already idle: destroyed, its idle entry goes dead
    Frames(1);
    // The one entry left is the dead one from the first recycle; the second recycle added none.
    // `twice` dangles from here on.
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 1);
    // The spawn drops the dead entry and falls back to a new clone, so the count goes from 1 to 0
    // without a reuse.
    EnableProbe* next = Spawn();
    EXPECT_TRUE(next->go().activeSelf());
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 0);

    ObjectPool::Clear(world());  // forgets `next` as handed out
    Ref<GameObject> forgotten(next->gameObject());
    ObjectPool::Recycle(next);
    Frames(1);
    EXPECT_FALSE(forgotten);
}

TEST_F(ObjectPoolTest, CreatePoolAgainKeepsTheIdleList) {
    ObjectPool::CreatePool(world(), kCar);
    EnableProbe* a = Spawn();
    ObjectPool::Recycle(a);
    // Goes through the extension wrapper on purpose: both entry points have to reach the same
    // pool. Had this call started a new list, the count would be 0 and the spawn below would
    // clone.
    ObjectPoolExtensions::CreatePool(world(), kCar);
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 1);
    EXPECT_EQ(ObjectPoolExtensions::Spawn<EnableProbe>(world(), kCar), a);
}

TEST_F(ObjectPoolTest, ASceneLoadBringsANewEmptyPool) {
    ObjectPool::CreatePool(world(), kCar);
    Ref<GameObject> idle(Spawn()->gameObject());
    ObjectPool::Recycle(idle.get());
    Ref<GameObject> oldPool(ObjectPool::instance(world()).gameObject());
    EXPECT_EQ(oldPool->name, "_ObjectPool");

    // Both the pool object and the idle car parked under it are gone as soon as the load returns,
    // with no extra frame.
    ASSERT_TRUE(world().LoadSceneNow("Other"));
    EXPECT_FALSE(oldPool);
    EXPECT_FALSE(idle);

    ObjectPool& pool = ObjectPool::instance(world());
    EXPECT_EQ(pool.go().name, "_ObjectPool");
    EXPECT_EQ(ObjectPool::Count(world(), kCar), 0);
    // The old scene's pool is gone: spawning clones without recording, so recycling destroys.
    Ref<GameObject> clone(Spawn()->gameObject());
    ObjectPool::Recycle(clone.get());
    Frames(1);
    EXPECT_FALSE(clone);
}

// --- MyHelper ---------------------------------------------------------------------------------------

class GatewayLike : public engine::Component {
    // Needs no members, since the tests only compare identity. The type's name matters, though:
    // the object that Create makes is called "GatewayLike".
    BISKOTA_COMPONENT(GatewayLike, engine::Component)
};

TEST_F(ObjectPoolTest, CreateFindsOrMakesOneSurvivingComponent) {
    GatewayLike* first = MyHelper::Create<GatewayLike>(world());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->go().name, "GatewayLike");
    // A second call finds the existing component. It also outlives the scene load below, unlike
    // the pool, which is replaced.
    EXPECT_EQ(MyHelper::Create<GatewayLike>(world()), first);
    ASSERT_TRUE(world().LoadSceneNow("Other"));
    EXPECT_EQ(MyHelper::Create<GatewayLike>(world()), first);
}

TEST_F(ObjectPoolTest, FindChildPrefersADirectChildThenSearchesDepthFirst) {
    // root ─ a ─ a1 ─ x (deep)
    //      │    └ y
    //      ├ b ─ x (shallower, but after a's subtree)
    //      └ y
    GameObject* root = world().CreateObject("root");
    // Creation order sets the order of the children, and the search depends on it: `a` has to come
    // before `b` for the deep "x" to be found first.
    GameObject* a = world().CreateObject("a", root);
    GameObject* a1 = world().CreateObject("a1", a);
    GameObject* deepX = world().CreateObject("x", a1);
    world().CreateObject("y", a);
    GameObject* b = world().CreateObject("b", root);
    world().CreateObject("x", b);
    GameObject* directY = world().CreateObject("y", root);
    deepX->AddComponent<GatewayLike>();
    a1->SetActive(false);  // inactive descendants are searched too

    // "y" exists under `a` and under the root, and the direct child wins. "x" has no direct match,
    // so the search goes down through a and a1 before it looks at b. "root" gives null because the
    // start object is not matched itself.
    struct Case {
        const char* name;
        GameObject* expected;
    } cases[] = {{"y", directY}, {"x", deepX}, {"a1", a1}, {"none", nullptr}, {"root", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(MyHelper::FindChild(root, c.name), c.expected) << c.name;

    // Only the deep "x" carries the component, so a result here also proves which "x" was chosen.
    // "b" is found by name but has no such component, which gives null.
    EXPECT_EQ(MyHelper::FindChild<GatewayLike>(root, "x"), deepX->GetComponent<GatewayLike>());
    EXPECT_EQ(MyHelper::FindChild<GatewayLike>(root, "b"), nullptr);
    EXPECT_EQ(MyHelper::FindChild(nullptr, "x"), nullptr);
}

}  // namespace
