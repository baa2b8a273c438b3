/*
 * Turns names and paths into objects and objects back into paths, and matches text against the
 * patterns of the listing commands. A lookup without a slash searches by name over the whole
 * world; one with a slash picks a root and then descends one name at a time. Destroyed objects are
 * passed over in the searches made here.
 */
#include "app/sim/object_paths.h"

#include <fnmatch.h>

#include <vector>

#include "app/sim/console.h"

namespace sim {

namespace {

// Direct children only; the first one of that name wins, inactive ones included.
engine::GameObject* Child(const engine::GameObject& parent, std::string_view name) {
    for (engine::GameObject* c : parent.children())
        if (!c->destroyed() && c->name == name) return c;
    return nullptr;
}

}  // namespace

engine::GameObject* FindObject(const engine::World& world, std::string_view nameOrPath) {
    // Quotes keep a name's spaces together on a command line.
    nameOrPath = Unquoted(nameOrPath);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        // The world's own search goes first; the loop below then takes any object left with that
        // name, active or not.
        if (engine::GameObject* active = world.Find(nameOrPath)) return active;
        for (engine::GameObject* o : world.allObjects())
            if (!o->destroyed() && o->name == nameOrPath) return o;
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    // Every root of that name is tried: the path decides which one it means.
    for (engine::GameObject* root : world.allObjects()) {
        // Only objects without a parent can start a path.
        if (root->destroyed() || root->parent() || root->name != rootName) continue;
        engine::GameObject* at = root;
        std::string_view left = rest;
        // For `A/B/C` under root A, `left` goes from `B/C` to `C` to empty. A missing child makes
        // `at` null and the next root is tried; `A/` has nothing left to walk and gives the root
        // itself.
        while (at && !left.empty()) {
            const auto next = left.find('/');
            at = Child(*at, left.substr(0, next));
            left = next == std::string_view::npos ? std::string_view{} : left.substr(next + 1);
        }
        if (at) return at;
    }
    return nullptr;
}

std::string PathOf(const engine::GameObject& obj) {
    std::vector<const engine::GameObject*> chain;
    // Collected from the object up to its root, then joined in reverse so that the root comes
    // first.
    for (const engine::GameObject* o = &obj; o; o = o->parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

bool PatternMatches(const std::string& text, const std::string& pattern) {
    if (pattern.empty()) return true;
    // With no flags, `*` also crosses slashes: `*Button` matches `HUD/Dashboard/GearButton`, while
    // `Dash*` does not, as a glob must cover the whole text.
    if (pattern.find_first_of("*?[") != std::string::npos)
        return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
    return text.find(pattern) != std::string::npos;
}

}  // namespace sim
