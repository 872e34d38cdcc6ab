/*
 * Translates between keys and their names, with one table serving both directions.
 */
#include "platform/input/keys.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace {
#define ORQ_KEY_NAME(name, text, scancode) text,
// Built from the same list as the Key enum, so the index of a name is the value of its key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{ORQ_KEYS(ORQ_KEY_NAME)};
#undef ORQ_KEY_NAME

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count has no name and gives an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (sameLetters(kNames[i], name)) return static_cast<Key>(i);
    }
    return std::nullopt;
}
