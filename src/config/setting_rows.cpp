/*
 * Turns the ORQ_SETTINGS list into a table of rows, the text shown for a value and the step to its
 * next value. settingShown and stepSetting expand the list into one comparison per key, and the
 * field's type then picks the shown or step overload. A type without its own overload falls to the
 * templates, which show nothing and refuse to step.
 */
#include "config/setting_rows.h"

#include <algorithm>
#include <type_traits>

#include "config/volume_curve.h"

namespace {

// The kind follows from the type alone, so a type given Toggle, Step or Choice here also needs its
// own step overload below.
template <class T>
constexpr SettingKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return SettingKind::Toggle;
    if constexpr (std::is_same_v<T, Percent>) return SettingKind::Step;
    if constexpr (std::is_same_v<T, ScaleMode> || std::is_same_v<T, WindowScale>) return SettingKind::Choice;
    if constexpr (std::is_same_v<T, KeyList>) return SettingKind::KeyList;
    return SettingKind::Other;
}

const char* scaleModeName(ScaleMode m) {
    switch (m) {
        case ScaleMode::Integer: return "integer";
        case ScaleMode::Fit: return "fit";
        case ScaleMode::Auto: break;
    }
    return "auto";
}

std::string shown(bool v) { return v ? "on" : "off"; }
std::string shown(Percent v) { return "< " + std::to_string(v.value) + " % >"; }
std::string shown(ScaleMode v) { return std::string("< ") + scaleModeName(v) + " >"; }
std::string shown(WindowScale v) {
    if (v.value == 0) return "< fit >";
    return "< " + std::to_string(640 * v.value) + " x " + std::to_string(480 * v.value) + " >";
}
std::string shown(const KeyList& v) { return keysText(v); }
template <class T>
std::string shown(const T&) {
    return "";
}

bool step(bool& v, int, int) {
    v = !v;
    return true;
}
bool step(Percent& v, int direction, int) {
    // To the next whole step, so a value from the file joins the steps.
    const int from = v.value;
    // Division rounds down, so the way down first adds a step less one: with steps of 10, 75 goes
    // up to 80 or down to 70. At either end the clamp gives back the same value, and the result is
    // false.
    const int to = std::clamp(direction > 0 ? (from / kVolumeStep + 1) * kVolumeStep
                                            : ((from + kVolumeStep - 1) / kVolumeStep - 1) * kVolumeStep,
                              0, 100);
    v = to;
    return to != from;
}
bool step(ScaleMode& v, int direction, int) {
    constexpr ScaleMode order[] = {ScaleMode::Auto, ScaleMode::Integer, ScaleMode::Fit};
    const auto at = std::find(std::begin(order), std::end(order), v) - std::begin(order);
    // Adding 2 modulo 3 goes one back without a negative index: from Auto, 0 + 2 gives Fit.
    v = order[(at + (direction > 0 ? 1 : 2)) % 3];
    return true;
}
bool step(WindowScale& v, int direction, int largest) {
    // fit, then each whole multiple that fits, and round again.
    const int choices = std::clamp(largest, 1, kMaxWindowScale) + 1;
    // A stored size above those offered counts as the largest: with 4 stored and largest 2, up
    // wraps to 0 (fit) and down gives 1.
    const int at = std::min(v.value, choices - 1);
    const int to = (at + (direction > 0 ? 1 : choices - 1)) % choices;
    if (to == v.value) return false;
    v = to;
    return true;
}
template <class T>
bool step(T&, int, int) {
    return false;
}

}  // namespace

const std::vector<SettingRow>& settingRows() {
    // Built on the first call and kept, so the pointers settingRow hands out stay valid.
    static const std::vector<SettingRow> rows = {
#define ORQ_SETTING_ROW(type, field, key, fallback, comment, page, label, option, help) \
    {key, kindOf<type>(), page, label, option, help},
        ORQ_SETTINGS(ORQ_SETTING_ROW)
#undef ORQ_SETTING_ROW
    };
    return rows;
}

const SettingRow* settingRow(std::string_view key) {
    for (const SettingRow& row : settingRows()) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

std::string settingShown(const Settings& s, std::string_view key) {
#define ORQ_SETTING_SHOWN(type, field, name, ...) \
    if (key == name) return shown(s.field);
    ORQ_SETTINGS(ORQ_SETTING_SHOWN)
#undef ORQ_SETTING_SHOWN
    return "";
}

bool stepSetting(Settings& s, std::string_view key, int direction, int largestWindowScale) {
#define ORQ_SETTING_STEP(type, field, name, ...) \
    if (key == name) return step(s.field, direction, largestWindowScale);
    ORQ_SETTINGS(ORQ_SETTING_STEP)
#undef ORQ_SETTING_STEP
    return false;
}

std::string keysText(const KeyList& keys) {
    // For display only: the file form of an empty list is empty text, not this word.
    if (keys.empty()) return "none";
    std::string text;
    for (Key k : keys) {
        if (!text.empty()) text += ", ";
        text += keyName(k);
    }
    return text;
}
