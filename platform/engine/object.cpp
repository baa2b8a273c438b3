/*
 * Runs the scene tree: parent links, active state, cached world poses, components and messages. A
 * local transform change reaches PoseChanged, which marks the subtree stale; the next read
 * rebuilds the matrix through UpdatePose, parents first. SetActive and SetParent compare the
 * effective active state before and after, and only a real change goes down through
 * PropagateActive to the world and physics. Loops that call out to components go by index, because
 * a callback may add to the list being walked.
 */
#include "platform/engine/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(world), id_(0), life_(std::make_shared<LifeToken>()) {}

GameObject::~GameObject() {
    // References holding this token read as null from here on.
    life_->alive = false;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !life_->alive) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    // Below an inactive parent only the flag changes: the object was inactive in the hierarchy and
    // still is, so nobody is told.
    if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    if (nowActive) {
        // The size is read again on each pass, so a component attached by a callback is visited
        // too, and growth of the vector does no harm.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->pendingDestroy_) world_.ActivateComponent(c);
            // The nested change has already sent its own deactivation down, so going on would
            // switch on children of an inactive object.
            if (!activeInHierarchy()) return;  // a component deactivated us again
        }
        if (world_.physics()) world_.physics()->OnActivated(*this);
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            world_.DeactivateComponent(c);
            world_.StopRoutinesOf(c);
        }
        if (world_.physics()) world_.physics()->OnDeactivated(*this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i];
        // A child switched off by itself stays inactive whatever its parent does, so its subtree
        // has nothing to learn.
        if (ch->activeSelf_) ch->PropagateActive(nowActive);
    }
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetParent(GameObject* p, bool keepWorldPose) {
    if (p == parent_) return;
    // A cycle would make every walk up the parent links, such as activeInHierarchy(), run forever.
    if (p && (p == this || p->IsChildOf(this))) {
        log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name, p->name);
        return;
    }
    const bool wasActive = activeInHierarchy();
    // Taken as copies before the links change, since rotation() and lossyScale() return references
    // into the cache that is rebuilt under the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene_) {
        std::erase(scene_->roots_, this);
    }
    parent_ = p;
    // With a null parent the object stays in its scene and becomes one of the roots.
    Scene* newScene = scene_;
    if (p) {
        p->children_.push_back(this);
        newScene = p->scene_;
    } else if (scene_) {
        scene_->roots_.push_back(this);
    }
    // The whole subtree follows its new parent's scene.
    SetSceneBelow(newScene);
    // Comes after the links change, so that the next read composes with the new parent.
    PoseChanged();

    if (keepWorldPose) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale divided by the parent's, per axis: a world scale of 6 under a parent of 2
        // gives a local 3. On an axis where the parent's scale is 0 the world value is kept, which
        // avoids dividing by zero.
        const Vec3 ps = p ? p->lossyScale() : Vec3(1);
        localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

// Follows a path such as "body/door" one level of direct children per part, taking the first child
// of that name that is not destroyed.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* ch : cur->children_)
            if (ch->name == part && !ch->destroyed()) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object and gives null.
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// Direct children win, then each child's subtree is searched in turn. A deep match below the first
// child is therefore found before a shallower one below the second.
GameObject* GameObject::FindDeep(std::string_view n) const {
    for (auto* ch : children_)
        if (ch->name == n && !ch->destroyed()) return ch;
    for (auto* ch : children_)
        if (auto* f = ch->FindDeep(n)) return f;
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

int GameObject::siblingIndex() const {
    // Without a parent or scene this searches its own children, where it cannot be, and so ends at
    // 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    std::erase(*list, this);
    // Clamped after the removal, so the index is the final position: moving A to 2 in A, B, C
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

// --- Transform -----------------------------------------------------------------------------------

void OnLocalTransformChanged(GameObject* owner) {
    if (owner) owner->PoseChanged();
}

void GameObject::PoseChanged() {
    // A stale object's descendants are already stale, because UpdatePose cannot freshen a child
    // without freshening its parent first. Stopping here keeps repeated moves between reads cheap.
    if (poseStale_) return;
    poseStale_ = true;
    // Queued only if some watcher of this object is not yet marked as queued.
    if (poseWatchers_ & ~poseQueued_) world_.QueueMoved(this);
    for (auto* ch : children_) ch->PoseChanged();
}

void GameObject::WatchPose(PoseWatcher watcher) {
    poseWatchers_ |= watcher;
    UpdatePose();             // from a fresh pose on, every change queues the object
    world_.QueueMoved(this);  // and the watcher sees it once now
}

void GameObject::UpdatePose() const {
    if (!poseStale_) return;
    // Translation × rotation × scale, composed directly: the same matrix without two products.
    Mat4 local = glm::mat4_cast(localRotation.value());
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = Vec4(localPosition.value(), 1);
    if (parent_) {
        // localToWorld() refreshes the parent first, so the next two lines may read its cached
        // rotation and scale directly.
        worldMatrix_ = parent_->localToWorld() * local;
        worldRotation_ = parent_->worldRotation_ * localRotation.value();
        // A plain product per axis: it ignores rotation, so with uneven scales under rotated
        // parents it can differ from the scale in the matrix.
        worldScale_ = parent_->worldScale_ * localScale.value();
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation;
        worldScale_ = localScale;
    }
    poseStale_ = false;
}

const Mat4& GameObject::localToWorld() const {
    UpdatePose();
    return worldMatrix_;
}

Mat4 GameObject::worldToLocal() const {
    return glm::inverse(localToWorld());
}

// Needs only the parent's matrix, so reading a position does not rebuild this object's own pose.
Vec3 GameObject::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition.value(), 1)) : localPosition.value();
}

const Quat& GameObject::rotation() const {
    UpdatePose();
    return worldRotation_;
}

const Vec3& GameObject::lossyScale() const {
    UpdatePose();
    return worldScale_;
}

void GameObject::SetPosition(const Vec3& p) {
    localPosition = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p;
}

void GameObject::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

void GameObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 GameObject::eulerAngles() const {
    return EulerAngles(rotation());
}
void GameObject::SetEulerAngles(const Vec3& d) {
    SetRotation(Euler(d));
}
Vec3 GameObject::localEulerAngles() const {
    return EulerAngles(localRotation);
}
void GameObject::SetLocalEulerAngles(const Vec3& d) {
    localRotation = Euler(d);
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}
Vec3 GameObject::InverseTransformPoint(const Vec3& w) const {
    return Vec3(worldToLocal() * Vec4(w, 1));
}

void GameObject::Rotate(const Vec3& e) {
    // Multiplied on the right, so the turn is about the object's own axes.
    localRotation = glm::normalize(localRotation * Euler(e));
}

void GameObject::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // A target closer than about a millionth of a unit gives no direction, and normalizing it
    // could yield NaN; the rotation is left alone.
    if (glm::dot(d, d) < 1e-12f) return;
    Vec3 dir = glm::normalize(d);
    Vec3 up = worldUp;
    // Looking almost along the up vector, within about 0.8 degrees, leaves the roll undefined, so
    // another up vector is used.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = kForward;
    SetRotation(glm::quatLookAtLH(dir, up));
}

// --- Components and messages ---------------------------------------------------------------------

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before the world hears of the component, since world() and go() go through this pointer.
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(raw);
    return raw;
}

Component* GameObject::GetComponentByName(std::string_view className) const {
    for (auto& c : components_)
        if (!c->pendingDestroy_ && c->Info().Is(className)) return c.get();
    return nullptr;
}

int GameObject::DeliverMessage(std::string_view n, const Value& arg) {
    int count = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->pendingDestroy_) continue;
        const OpEntry* op = c->Info().FindOp(n);
        // Only operations registered as messages can be reached this way.
        if (op && op->message) {
            if (!op->call(*c, arg))
                log::Error("SendMessage {}: argument of type {} does not fit {}", n, TypeName(arg),
                           c->typeName());
            // Counts as a receiver even when the argument did not fit, so the caller does not also
            // log that there was none.
            ++count;
        }
    }
    return count;
}

void GameObject::SendMessage(std::string_view n, const Value& arg, bool requireReceiver) {
    if (trace::On()) [[unlikely]]
        trace::Emit(trace::Kind::Message, n, this, arg);
    // An inactive object receives nothing, which counts as having no receiver.
    const int count = activeInHierarchy() ? DeliverMessage(n, arg) : 0;
    if (count == 0 && requireReceiver) log::Error("SendMessage {} has no receiver on '{}'", n, name);
}

void GameObject::BroadcastMessage(std::string_view n, const Value& arg, bool requireReceiver) {
    if (trace::On()) [[unlikely]]
        trace::Emit(trace::Kind::Message, n, this, arg);
    const int count = BroadcastBelow(n, arg);
    if (count == 0 && requireReceiver) log::Error("BroadcastMessage {} has no receiver below '{}'", n, name);
}

void GameObject::SetSceneBelow(Scene* scene) {
    scene_ = scene;
    for (auto* ch : children_) ch->SetSceneBelow(scene);
}

int GameObject::BroadcastBelow(std::string_view n, const Value& arg) {
    // Checked again at each level, so a receiver that deactivates an object on the way down keeps
    // the message from its children.
    if (!activeInHierarchy()) return 0;
    int count = DeliverMessage(n, arg);
    // By index: a receiver may add or remove children while the message goes down.
    for (std::size_t i = 0; i < children_.size(); ++i) count += children_[i]->BroadcastBelow(n, arg);
    return count;
}

}  // namespace engine
