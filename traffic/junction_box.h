#pragma once
// The box of one junction and who may drive into it. Its curves are the waypoint paths across it,
// each from the end of an incoming lane (its entry) to the start of an outgoing one (its exit). A
// vehicle about to enter asks for its curve; it is let in when no vehicle inside holds a curve that
// crosses or merges with its own (vehicles from the same entry follow one another by their rays),
// when no vehicle that asked earlier waits for such a curve, when its exit lane has room for it (so
// that nothing stops across the box), and when the player's bus, unless it asked for a curve itself,
// is neither inside nor about to come in. The vehicle holds its curve until it has left the box. A
// holder that has stood still inside for a few seconds is jammed, often by the bus that waits for it:
// it no longer holds the bus up, which then goes on as far as its own sensors let it.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

class Waypoint;

class JunctionBox : public engine::Component {
    BISKOTA_COMPONENT(JunctionBox, engine::Component)
  public:
    struct Curve {
        Waypoint* entry = nullptr;       // the incoming lane's last waypoint
        Waypoint* first = nullptr;       // the curve's first waypoint inside the box
        Waypoint* exit = nullptr;        // the outgoing lane's first waypoint
        std::vector<engine::Vec3> line;  // entry, the curve's waypoints, exit
    };

    // Curves closer than this cross or merge for ordinary traffic, and for a wide vehicle (the bus,
    // which swings out in its turns).
    static constexpr float kClearance = 2.8f, kWideClearance = 3.6f;

    engine::Vec3 centre{0.0f};
    float radius = 0;  // m: every curve's waypoints lie within it

    // Scene data: adds a curve (before the first request); Seal works out which curves conflict.
    void AddCurve(Curve curve);
    void Seal();
    const std::vector<Curve>& curves() const { return curves_; }
    // The curve whose first waypoint is `first`, or whose first point lies within 0.5 m of `at`.
    int CurveStartingAt(const Waypoint* first) const;
    int CurveStartingNear(const engine::Vec3& at) const;
    bool Conflict(int a, int b, bool wide) const;

    // Asks for `curve` for the vehicle `who` (its root object, `length` m long). True when granted
    // (and from then on held); otherwise the request waits its turn while it is repeated every frame.
    bool Request(engine::GameObject& who, int curve, float length, bool wide);
    // Takes the curve whatever the box holds: for a vehicle that is already inside.
    void Occupy(engine::GameObject& who, int curve, bool wide);
    void Release(const engine::GameObject& who);
    bool Holds(const engine::GameObject& who) const;
    int holders() const { return static_cast<int>(claims_.size()); }

    // The box round the waypoint's junction when the waypoint is one of its curves' first points.
    static JunctionBox* Of(const Waypoint* first);

    void Awake() override;

  private:
    struct Claim {
        engine::Ref<engine::GameObject> who;
        int curve = 0;
        bool wide = false;
        float movedAt = 0;  // when the holder last moved
    };
    struct Wait {
        engine::Ref<engine::GameObject> who;
        int curve = 0;
        bool wide = false;
        float since = 0, seen = 0;
        bool yielding = false;  // waits for traffic in the box (not for room beyond it)
    };
    bool ExitHasRoom(const engine::GameObject& who, int curve, float length) const;
    bool PlayerInTheWay(const engine::GameObject& who, int curve) const;
    void Forget();  // claims of vehicles gone, waits not repeated

    std::vector<Curve> curves_;
    std::vector<std::uint8_t> conflict_, wideConflict_;  // curves × curves
    std::vector<Claim> claims_;
    std::vector<Wait> waits_;
    mutable engine::Ref<engine::GameObject> player_;
    mutable float nextPlayerLook_ = 0;
};
