/*
 * Wraps `FindDeep` so that a null parent simply gives null.
 */
#include "traffic/my_helper.h"

engine::GameObject* MyHelper::FindChild(engine::GameObject* parent, std::string_view name) {
    return parent ? parent->FindDeep(name) : nullptr;
}
