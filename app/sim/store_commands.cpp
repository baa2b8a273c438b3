// The console's view of the two stores, typed as the game reads them, so that a script can start
// from any profile:
//   store get save|settings <key>
//   store set save <key> bool|int|float|string|vec3 <value>    (settings: int|float|string)
//   store delete save|settings <key>
//   store keys save|settings [prefix]
#include <fmt/format.h>

#include <ostream>

#include "app/sim/console.h"
#include "platform/engine/settings.h"
#include "platform/save.h"

namespace sim {

namespace {

using Args = std::vector<std::string>;

// Shared by the two places that refuse a command: the early check of the words and the end of the
// handler, where no form matched.
constexpr const char* kUsage =
    "usage: store get save|settings <key> | store set save|settings <key> <type> <value> | "
    "store delete save|settings <key> | store keys save|settings [prefix]";

// The save store's value of `key` with its type: exactly one type reads it (another reads as absent).
bool ShowSaved(std::string_view key, std::string& text) {
    // `text` is written only when a type reads the key; on false the caller chooses the wording,
    // `absent` for `get` and `(unreadable)` for `keys`.
    auto& st = save::Store();
    if (auto v = st.LoadBool(key))
        text = fmt::format("{} (bool)", *v);
    else if (auto i = st.LoadInt(key))
        text = fmt::format("{} (int)", *i);
    else if (auto f = st.LoadFloat(key))
        text = fmt::format("{:.3f} (float)", *f);
    else if (auto s = st.LoadString(key))
        text = fmt::format("\"{}\" (string)", *s);
    else if (auto p = st.LoadVec3(key))
        text = fmt::format("({:.3f}, {:.3f}, {:.3f}) (vec3)", p->x, p->y, p->z);
    else if (auto q = st.LoadQuat(key))
        text = fmt::format("({:.4f}, {:.4f}, {:.4f}, {:.4f}) (rotation)", q->w, q->x, q->y, q->z);
    else
        return false;
    return true;
}

// The settings store reads each type with a default: a type that gives back two different defaults
// does not hold the key.
bool ShowSetting(std::string_view key, std::string& text) {
    auto& st = engine::Settings();
    if (!st.HasKey(key)) return false;
    // Two defaults are needed because a stored value may equal one of them. A stored 0 reads as 0
    // and 0, so it is an int; a key the int reader cannot read gives back 0 and 1, and the next
    // type is tried.
    if (st.GetInt(key, 0) == st.GetInt(key, 1))
        text = fmt::format("{} (int)", st.GetInt(key, 0));
    else if (st.GetFloat(key, 0) == st.GetFloat(key, 1))
        text = fmt::format("{:.3f} (float)", st.GetFloat(key, 0));
    else if (st.GetString(key, "a") == st.GetString(key, "b"))
        text = fmt::format("\"{}\" (string)", st.GetString(key));
    else
        return false;
    return true;
}

// The type named by the user decides which overload or setter is called, and so the type the key
// is stored with. Each branch checks the word before it writes, so a refused value leaves the
// store as it was.
bool SetValue(bool saveStore, const std::string& key, const std::string& type, const std::string& word,
              std::string& error) {
    const engine::Value v = ParseValue(word);
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    engine::Vec3 p;
    // Returns false so that a branch can set the error and leave in one statement.
    auto refuse = [&] {
        error = fmt::format("'{}' is not of type {}", word, type);
        return false;
    };
    if (type == "string") {
        if (!engine::Convert(v, s)) return refuse();
        saveStore ? save::Store().Save(key, s) : engine::Settings().SetString(key, s);
    } else if (type == "int") {
        // The word itself must parse as a whole number; a decimal such as 2.5 is refused and not
        // converted to an int.
        if (!std::holds_alternative<int>(v) || !engine::Convert(v, i)) return refuse();
        saveStore ? save::Store().Save(key, i) : engine::Settings().SetInt(key, i);
    } else if (type == "float") {
        // Whole numbers are welcome here: 3 parses as an int and is converted, so it is stored as
        // a float. Text is turned away before any conversion is tried.
        if (std::holds_alternative<std::string>(v) || !engine::Convert(v, f)) return refuse();
        saveStore ? save::Store().Save(key, f) : engine::Settings().SetFloat(key, f);
    } else if (saveStore && type == "bool") {
        // Only true and false parse as bool, so 1 and 0 are refused.
        if (!std::holds_alternative<bool>(v)) return refuse();
        b = std::get<bool>(v);
        save::Store().Save(key, b);
    } else if (saveStore && type == "vec3") {
        if (!std::holds_alternative<engine::Vec3>(v)) return refuse();
        p = std::get<engine::Vec3>(v);
        save::Store().Save(key, p);
    } else {
        // Reached for an unknown type name, and for bool and vec3 with the settings store, whose
        // branches above require the save store.
        error = saveStore ? "the save store takes bool, int, float, string or vec3"
                          : "the settings store takes int, float or string";
        return false;
    }
    return true;
}

const bool registered = RegisterCommand(
    "store", "store get|set|delete save|settings <key> [<type> <value>] | store keys save|settings [prefix]",
    "reads, writes or deletes a key of the save or settings store, typed as the game reads it",
    [](Context& ctx, const Args& a, std::string& error) {
        // A copy, because a default word may be added to it; `a` keeps what was typed, and the
        // exact word counts below for get, delete and set are taken from it.
        Args words = a;
        // Stands in for the missing prefix, so that the check below can ask for three words from
        // every form.
        if (words.size() == 2 && words[0] == "keys") words.push_back("*");  // every key
        // The size is tested first, which makes words[1] and words[2] valid to read here and in
        // everything that follows.
        if (words.size() < 3 || (words[1] != "save" && words[1] != "settings") || words[2].empty()) {
            error = kUsage;
            return false;
        }
        const bool saveStore = words[1] == "save";
        const std::string& key = words[2];
        if (a[0] == "get" && a.size() == 3) {
            std::string text;
            const bool found = saveStore ? ShowSaved(key, text) : ShowSetting(key, text);
            // A missing key is an answer and not an error: the line ends in `absent` and the
            // command succeeds, so a script that stops at errors carries on.
            ctx.out << a[1] << " " << key << " = " << (found ? text : "absent") << "\n";
            return true;
        }
        if (words[0] == "keys" && words.size() == 3) {
            // Here the third word is an optional prefix.
            const std::vector<std::string> keys =
                saveStore ? save::Store().Keys() : engine::Settings().Keys();
            int shown = 0;
            for (const std::string& k : keys) {
                // The `*` means every key only when it is the whole word; in a longer prefix it is
                // an ordinary character, as no glob is used here.
                if (!k.starts_with(key == "*" ? "" : key)) continue;
                std::string text;
                // The store lists a key by name alone, so its type has to be found by trying; a
                // key that none of the tried types can read is still listed and counted.
                const bool found = saveStore ? ShowSaved(k, text) : ShowSetting(k, text);
                ctx.out << k << " = " << (found ? text : "(unreadable)") << "\n";
                ++shown;
            }
            ctx.out << shown << " keys\n";
            return true;
        }
        if (a[0] == "delete" && a.size() == 3) {
            // The same `ok` follows whether or not the key was there, as nothing here looks it up
            // first.
            saveStore ? save::Store().Delete(key) : engine::Settings().DeleteKey(key);
            ctx.out << "ok\n";
            return true;
        }
        // Five words: `set`, the store, the key, the type and the value. A value with spaces has
        // to be quoted to stay one word.
        if (a[0] == "set" && a.size() == 5) {
            if (!SetValue(saveStore, key, a[3], a[4], error)) return false;
            ctx.out << "ok\n";
            return true;
        }
        // Reached by an unknown verb or a wrong number of words, such as `store get save a b`.
        error = kUsage;
        return false;
    });

}  // namespace

}  // namespace sim
