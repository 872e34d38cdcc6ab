#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "characters/character.h"
#include "data/manifest.h"

class Exp;
class Tama;

// Every kind of character, in the order its prototype is built.
// clang-format off
enum class Kind {
    Bg, Tama, Jiki, Zako1, Zako2, Zako3, Zako4, Zako5, Zako6, Zako9, Zako10, Zako11, Zako12, Zako13, Zako14, Zako15,
    TobiSeri, BasySeri, Op, StaffRoll, Push, Exp1, Exp2, Exp3, Exp4,
    Count,
};
// clang-format on
constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::Count);
constexpr std::size_t kindIndex(Kind kind) { return static_cast<std::size_t>(kind); }

// One row of the kind registry: the kind's name, the picture every copy of
// the kind shares (its file and size from the data manifest), and how the
// kind's prototype and copies are made.
struct KindInfo {
    Kind kind;
    const char* name;  // as traces name the kind
    Picture picture;
    const char* imageFile;
    const char* imageKey;
    int width;
    int height;
    // The prototype, drawing into backBuffer; shooters clone bullet.
    std::unique_ptr<Character> (*makePrototype)(const KindInfo& info, Surface* backBuffer, const Tama* bullet);
    // A character of this kind made with the kind's copy constructor.
    std::unique_ptr<Character> (*copy)(const Character& source);
};

// The registry, one row per kind, in Kind order.
extern const std::array<KindInfo, kKindCount> kKinds;
inline const KindInfo& kindInfo(Kind kind) { return kKinds[kindIndex(kind)]; }

// One prototype of every kind, built once at start-up. They own the picture
// surfaces that every copy shares, so they outlive the scenes.
struct Catalogue {
    std::array<std::unique_ptr<Character>, kKindCount> prototypes;

    const Character& operator[](Kind kind) const { return *prototypes[kindIndex(kind)]; }
    // Exp1 to Exp4, as every scene holds them.
    std::array<const Exp*, 4> explosions() const;
};

// Builds every kind's prototype in registry order, drawing into backBuffer.
Catalogue BuildCatalogue(Surface* backBuffer);
