/*
 * Turns an animator's current state and a clock time into local joint poses for people, doors,
 * wipers, barriers and lamps. Joints and states are registered first; Evaluate then copies the
 * rest poses into the caller's list and changes them by kind, so nothing carries over from one
 * call to the next. Doors and barriers read their progress from the state's clip, while wipers and
 * lamps run on the time passed in. Events uses the same time and fractions, so its cues match the
 * drawn pose.
 */
#include "content/models/rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/object.h"

namespace models {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

engine::Quat AxisAngle(float degrees, const engine::Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// The order of the tests sets the priority: Sit and Drive return first, so boolWalk cannot move
// seated legs, while Wave, Cheer and Whistle give way to it. A state without a branch falls
// through to the breathing pose. `out` must already hold the rest pose.
void FigurePose(const engine::Animator& anim, float time, float period, std::vector<JointPose>& out) {
    const auto& state = anim.GetCurrentState(0);
    const std::string& s = state.name;
    const bool walking = s == "Walk" || anim.GetBool("boolWalk");
    const float speed = anim.speed > 0 ? anim.speed : 1.0f;
    // In Walk the step follows the clip's own seconds; elsewhere game time scaled by the
    // animator's speed stands in. With a period of 1.2, 0.3 s is a quarter turn: the sine is 1,
    // the left leg turns 28 degrees, the right -28, and only the right shin bends, by 35.
    const float phase = (s == "Walk" ? state.normalizedTime * state.length : time * speed) / period * 2 * kPi;
    auto rot = [&](int j, float deg, const engine::Vec3& axis) {
        // Multiplying on the right turns the joint in its already turned frame, so the second call
        // in Wave swings the arm about the tilted axis.
        out[j].rotation = out[j].rotation * AxisAngle(deg, axis);
    };
    const engine::Vec3 kX{1, 0, 0}, kZ{0, 0, 1};
    if (s == "Sit" || s == "Drive") {
        out[kHips].position.y -= 0.42f;
        rot(kLegL, -88, kX);
        rot(kLegR, -88, kX);
        rot(kShinL, 88, kX);
        rot(kShinR, 88, kX);
        if (s == "Drive") {
            const float steer = std::sin(time * 0.7f) * 4;
            rot(kArmL, -62 + steer, kX);
            rot(kArmR, -62 - steer, kX);
        } else {
            rot(kArmL, -25, kX);
            rot(kArmR, -25, kX);
        }
        return;
    }
    if (s == "Climb" && !walking) {
        const float c = std::sin(phase * 1.2f);
        rot(kLegL, -35 - 25 * c, kX);
        rot(kShinL, 40 + 30 * c, kX);
        rot(kLegR, -35 + 25 * c, kX);
        rot(kShinR, 40 - 30 * c, kX);
        rot(kTorso, -10, kX);
        rot(kArmL, 20 * c, kX);
        rot(kArmR, -20 * c, kX);
        return;
    }
    if (walking || s == "Climb") {
        const float sw = std::sin(phase);
        // Climb gets this far only with boolWalk set, and then swings the legs wider: 28 * 1.6 =
        // 44.8 degrees.
        const float lift = s == "Climb" ? 1.6f : 1.0f;
        rot(kLegL, 28 * sw * lift, kX);
        rot(kLegR, -28 * sw * lift, kX);
        rot(kShinL, std::max(0.0f, -sw) * 35 * lift, kX);
        rot(kShinR, std::max(0.0f, sw) * 35 * lift, kX);
        rot(kArmL, -24 * sw, kX);
        rot(kArmR, 24 * sw, kX);
        // Highest as the legs pass each other, lowest at full stride, so the body bobs twice per
        // period.
        out[kHips].position.y += std::fabs(std::cos(phase)) * 0.04f;
        return;
    }
    if (s == "Wave") {
        rot(kArmR, 160, kX);
        rot(kArmR, 18 * std::sin(time * 7), kZ);
        return;
    }
    if (s == "Cheer") {
        const float j = std::fabs(std::sin(time * 6));
        out[kHips].position.y += j * 0.12f;
        rot(kArmL, 165 - 20 * j, kX);
        rot(kArmR, 165 - 20 * j, kX);
        return;
    }
    if (s == "Whistle") {
        rot(kArmR, 125, kX);
        rot(kArmR, -25, kZ);
        rot(kHead, -8, kX);
        return;
    }
    // Standing: a slow breath so waiting people are not statues.
    const float b = std::sin(time * 1.7f + static_cast<float>(anim.gameObject()->id() % 97));
    // The object id shifts the sine's phase, so figures standing together do not all breathe in
    // step.
    rot(kTorso, 1.5f * b, kX);
    rot(kArmL, 3 * b, kZ);
    rot(kArmR, -3 * b, kZ);
}

}  // namespace

// Place the joint in its rest pose before adding it, since that pose is copied here. The order of
// calls matters: figures are indexed by FigureJoint, and door leaves and warning lamps go by odd
// and even.
void Rig::AddJoint(engine::GameObject* joint) {
    joints.emplace_back(joint);
    rest.push_back({joint->localPosition, joint->localRotation});
}

void Rig::AddState(engine::Animator& anim, const std::string& name, float length, bool loop) {
    anim.AddState(name, length, loop);
    if (!HasState(name)) states.push_back(name);
}

bool Rig::HasState(std::string_view name) const {
    return std::find(states.begin(), states.end(), name) != states.end();
}

namespace {

// Progress of a one-shot clip that may run backwards: the engine's clock only counts up, so a clip
// played from its end with a negative speed parameter is read as running back from 1 to 0.
float ClipProgress(const engine::Animator& anim, std::string_view state, const std::string& speedParameter) {
    const auto& st = anim.GetCurrentState(0);
    // -1 means the clip is not current, which a barrier must tell apart from progress 0.
    if (st.name != state) return -1;
    const float t = st.normalizedTime;
    // Played from 1, the clock climbs on to 2: at 1.25 the result is 0.75, and from 2 onwards it
    // stays 0.
    if (anim.GetFloat(speedParameter) < 0) return std::clamp(t <= 1 ? t : 2 - t, 0.0f, 1.0f);
    return std::clamp(t, 0.0f, 1.0f);
}

// Appends the names of the phase points (fractions of a period, ascending) met in (a, b].
void PhaseEvents(float a, float b, float period, const float (&phases)[2], const std::string_view (&names)[2],
                 std::vector<std::string_view>& out) {
    if (period <= 0 || b <= a) return;
    for (float k = std::floor(a / period); k * period <= b; k += 1)
        for (int i = 0; i < 2; ++i) {
            const float t = (k + phases[i]) * period;
            // Leaving out `a` and including `b` lets back-to-back spans report each event once.
            // With period 1.2 and phases 0 and 0.5, the span (0.5, 1.3] gives the second name at
            // 0.6, then the first at 1.2.
            if (t > a && t <= b) out.push_back(names[i]);
        }
}

}  // namespace

float Rig::OpenAmount(const engine::Animator& anim) {
    return std::max(ClipProgress(anim, "Door", "speed"), 0.0f);
}

float Rig::BarrierAmount(const engine::Animator& anim) const {
    const float p = ClipProgress(anim, "Gate", "multiplier");
    if (p < 0) return forwardLowers ? 1.0f : 0.0f;  // at rest before the first passage: raised at a crossing
    return forwardLowers ? 1 - p : p;
}

void Rig::Events(const engine::Animator& anim, float t0, float t1, std::vector<std::string_view>& out) const {
    if (kind == RigKind::Wiper && anim.GetBool("BoolOn"))
        PhaseEvents(t0, t1, period, {0.0f, 0.5f}, {"WiperUp", "WiperDown"}, out);
    else if (kind == RigKind::Blink)
        PhaseEvents(t0, t1, period, {0.0f, 0.55f}, {"Winker1", "Winker2"}, out);
}

void Rig::Evaluate(const engine::Animator& anim, float time, std::vector<JointPose>& out) const {
    out.assign(rest.begin(), rest.end());
    switch (kind) {
        case RigKind::Figure:
            // FigurePose indexes joints by fixed number, so a rig with too few keeps its rest
            // pose.
            if (out.size() >= kFigureJoints) FigurePose(anim, time, period, out);
            break;
        case RigKind::Door: {
            const float a = OpenAmount(anim);
            // Leaves swing outwards about their hinges; odd leaves mirror even ones.
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i].rotation =
                    out[i].rotation * AxisAngle((i % 2 ? -1.0f : 1.0f) * openAngle * a, {0, 1, 0});
            break;
        }
        case RigKind::Wiper: {
            if (!anim.GetBool("BoolOn")) break;
            // Runs 0, 1, 0 over one period, with the turn at half, where Events reports
            // "WiperDown".
            const float sweep = 0.5f - 0.5f * std::cos(time / period * 2 * kPi);
            for (auto& p : out) p.rotation = p.rotation * AxisAngle(-openAngle * sweep, {0, 0, 1});
            break;
        }
        case RigKind::Blink: {
            // Lit for the first 55 % of each period, on the game clock.
            const float t = time / period - std::floor(time / period);
            if (t >= 0.55f)
                for (auto& p : out) p.scale = 0;
            break;
        }
        case RigKind::WarningLamps: {
            // Alternating pairs while the warning runs, all dark otherwise.
            const bool on = anim.GetBool("boolBlink");
            const bool firstHalf = time / period - std::floor(time / period) < 0.5f;
            for (std::size_t i = 0; i < out.size(); ++i)
                if (!on || (i % 2 == 0) != firstHalf) out[i].scale = 0;
            break;
        }
        case RigKind::Barrier: {
            const float a = BarrierAmount(anim);
            for (auto& p : out) p.rotation = p.rotation * AxisAngle(openAngle * a, {0, 0, 1});
            break;
        }
    }
}

}  // namespace models
