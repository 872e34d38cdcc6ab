#include "scenes/catalogue.h"

#include <string>
#include <type_traits>

#include "characters/basy_seri.h"
#include "characters/bg.h"
#include "characters/exp.h"
#include "characters/jiki.h"
#include "characters/op.h"
#include "characters/push.h"
#include "characters/staff_roll.h"
#include "characters/tama.h"
#include "characters/tobi_seri.h"
#include "characters/zako1.h"
#include "characters/zako10.h"
#include "characters/zako11.h"
#include "characters/zako12.h"
#include "characters/zako13.h"
#include "characters/zako14.h"
#include "characters/zako15.h"
#include "characters/zako2.h"
#include "characters/zako3.h"
#include "characters/zako4.h"
#include "characters/zako5.h"
#include "characters/zako6.h"
#include "characters/zako9.h"

namespace {

// Prototypes start at (0, 0); the shooters among them also take the bullet.
template <class T>
std::unique_ptr<Character> make(const KindInfo& k, Surface* back, const Tama* bullet) {
    if constexpr (std::is_constructible_v<T, Surface*, std::string, std::string, int, int, int, int, const Tama*>) {
        return std::make_unique<T>(back, k.imageFile, k.imageKey, k.width, k.height, 0, 0, bullet);
    } else {
        return std::make_unique<T>(back, k.imageFile, k.imageKey, k.width, k.height, 0, 0);
    }
}

template <class T>
std::unique_ptr<Character> copy(const Character& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
}

template <class T>
constexpr KindInfo row(Kind kind, const char* file, const char* key, int width, int height) {
    return {kind, file, key, width, height, make<T>, copy<T>};
}

}  // namespace

constexpr std::array<KindInfo, kKindCount> kKinds = {{
    row<Bg>(Kind::Bg, "bg01.bmp", "BG", 2462, 480),
    row<Tama>(Kind::Tama, "tama3.bmp", "Tama", 12, 12),  // before every shooter: they clone it
    row<Jiki>(Kind::Jiki, "jikiimage.bmp", "Jiki", 100, 53),
    row<Zako1>(Kind::Zako1, "zako1_changedsize.bmp", "Zako1", 56, 101),
    row<Zako2>(Kind::Zako2, "zako2_changedsize.bmp", "Zako2", 135, 56),
    row<Zako3>(Kind::Zako3, "zako3_changedsize.bmp", "Zako3", 160, 160),
    row<Zako4>(Kind::Zako4, "zako4_changedsize.bmp", "Zako4", 99, 32),
    row<Zako5>(Kind::Zako5, "zako5_changedsize.bmp", "Zako5", 48, 88),
    row<Zako6>(Kind::Zako6, "zako6_changedsize.bmp", "Zako6", 56, 47),
    row<Zako9>(Kind::Zako9, "zako9_changedsize.bmp", "Zako9", 248, 192),
    row<Zako10>(Kind::Zako10, "zako10_changedsize.bmp", "Zako10", 56, 56),
    row<Zako11>(Kind::Zako11, "zako11_changedsize.bmp", "Zako11", 56, 50),
    row<Zako12>(Kind::Zako12, "zako12_changedsize.bmp", "Zako12", 56, 38),
    row<Zako13>(Kind::Zako13, "zako13_changedsize.bmp", "Zako13", 294, 230),
    row<Zako14>(Kind::Zako14, "zako14_changedsize.bmp", "Zako14", 274, 190),
    // There is no zako8 kind; Zako15 wears its picture.
    row<Zako15>(Kind::Zako15, "zako8_changedsize.bmp", "Zako15", 56, 56),
    row<TobiSeri>(Kind::TobiSeri, "Tobiru1.bmp", "TobiSeri", 1280, 480),
    row<BasySeri>(Kind::BasySeri, "Basutabu.bmp", "BasySeri", 1075, 480),
    row<Op>(Kind::Op, "OP.bmp", "OP", 640, 480),
    row<StaffRoll>(Kind::StaffRoll, "staffroll.bmp", "staffroll", 640, 2400),
    row<Push>(Kind::Push, "push.bmp", "staffroll", 304, 27),  // shares the staff roll's key
    row<Exp>(Kind::Exp1, "Exp1.bmp", "Exp1", 80, 80),
    row<Exp>(Kind::Exp2, "Exp2.bmp", "Exp2", 80, 80),
    row<Exp>(Kind::Exp3, "Exp3.bmp", "Exp3", 80, 80),
    row<Exp>(Kind::Exp4, "Exp4.bmp", "Exp4", 80, 80),
}};

namespace {
constexpr bool inKindOrder() {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        if (kindIndex(kKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(inKindOrder(), "the registry lists the kinds in Kind order");
}  // namespace

std::array<const Exp*, 4> Catalogue::explosions() const {
    const auto exp = [this](Kind kind) { return static_cast<const Exp*>(&(*this)[kind]); };
    return {exp(Kind::Exp1), exp(Kind::Exp2), exp(Kind::Exp3), exp(Kind::Exp4)};
}

Catalogue BuildCatalogue(Surface* backBuffer) {
    Catalogue c;
    for (const KindInfo& k : kKinds) {
        const auto* bullet = static_cast<const Tama*>(c.prototypes[kindIndex(Kind::Tama)].get());
        c.prototypes[kindIndex(k.kind)] = k.makePrototype(k, backBuffer, bullet);
    }
    return c;
}
