#include "traffic/my_helper.h"

engine::GameObject* MyHelper::FindChild(engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (engine::GameObject* child : parent->children())
        if (child->name == name) return child;
    for (engine::GameObject* child : parent->children())
        if (engine::GameObject* found = FindChild(child, name)) return found;
    return nullptr;
}
