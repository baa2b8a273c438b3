/*
 * Keeps the current write trouble of each store in one shared map, keyed by the store's name,
 * beside a running count. Beginning a trouble adds or replaces an entry and ending it erases that
 * entry, so an empty map means no trouble.
 */
#include "platform/store_status.h"

#include <map>

#include "platform/engine/static_state.h"

namespace store {

namespace {

struct Trouble {
    std::string reason, line;
};

struct Troubles {
    std::map<std::string, Trouble, std::less<>> byStore;
    int count = 0;
};

engine::StaticValue<Troubles> troubles;

}  // namespace

std::string WriteTrouble() {
    std::string all;
    for (const auto& [what, trouble] : troubles->byStore) all += (all.empty() ? "" : "\n") + trouble.line;
    return all;
}

bool HasWriteTrouble() {
    return !troubles->byStore.empty();
}

std::string WriteTroubleReason() {
    // With several troubles the first name in sort order wins: "save" comes before "settings".
    return troubles->byStore.empty() ? std::string() : troubles->byStore.begin()->second.reason;
}

int WriteTroubleCount() {
    return troubles->count;
}

void BeginWriteTrouble(std::string_view what, std::string reason, std::string line) {
    troubles->byStore[std::string(what)] = Trouble{std::move(reason), std::move(line)};
    // Counts replaced entries too, and ending a trouble never lowers it.
    ++troubles->count;
}

void EndWriteTrouble(std::string_view what) {
    if (auto it = troubles->byStore.find(what); it != troubles->byStore.end()) troubles->byStore.erase(it);
}

}  // namespace store
