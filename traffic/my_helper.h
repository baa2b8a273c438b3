#pragma once
// Two small scene utilities: find-or-create a single manager that survives scene loads, and find a
// descendant by name.

#include <string_view>

#include "platform/engine.h"

struct MyHelper {
    // The first active T among the loaded scenes; when there is none, a new object named after T's
    // class carrying a T, marked to survive scene loads.
    template <class T>
    static T* Create(engine::World& world) {
        if (T* found = world.FindObjectOfType<T>()) return found;
        engine::GameObject* obj = world.CreateObject(T::kTypeName);
        T* created = obj->AddComponent<T>();
        world.DontDestroyOnLoad(obj);
        return created;
    }

    // The first descendant named `name` (GameObject::FindDeep: a direct child of that name first,
    // otherwise the same search inside each direct child in order). Null when none matches.
    static engine::GameObject* FindChild(engine::GameObject* parent, std::string_view name);

    // The T on that descendant, or null when there is no such descendant (or it has no T).
    template <class T>
    static T* FindChild(engine::GameObject* parent, std::string_view name) {
        engine::GameObject* child = FindChild(parent, name);
        return child ? child->GetComponent<T>() : nullptr;
    }
};
