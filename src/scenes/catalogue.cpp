/*
 * Keeps one table row for every kind of character and builds a catalogue of prototypes from it. A
 * row joins the kind's picture data with a make and a copy function instantiated for its class, so
 * code that holds a row can create or clone the character without knowing the class.
 * BuildCatalogue walks the table in order and hands the bullet prototype to the rows after it,
 * which is why the order is checked at compile time.
 */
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
    std::unique_ptr<Character> prototype;
    // The choice is made at compile time from the constructor alone. A shooter whose constructor
    // stops accepting this argument list falls to the other branch, and compiles there only if it
    // also takes the list without a bullet.
    if constexpr (std::is_constructible_v<T, Surface*, std::string, std::string, int, int, int, int, const Tama*>) {
        prototype = std::make_unique<T>(back, k.imageFile, k.imageKey, k.width, k.height, 0, 0, bullet);
    } else {
        prototype = std::make_unique<T>(back, k.imageFile, k.imageKey, k.width, k.height, 0, 0);
    }
    prototype->name = k.name;
    return prototype;
}

template <class T>
std::unique_ptr<Character> copy(const Character& source) {
    // The cast is unchecked, so the source must really be a T; row() pairs both functions with the
    // same class to keep that true. Copying as T keeps the derived part, which a copy as Character
    // would lose.
    return std::make_unique<T>(static_cast<const T&>(source));
}

template <class T>
constexpr KindInfo row(Kind kind, const char* name, Picture picture, const char* key) {
    // File name, width and height come from the picture, so a kind that borrows another's picture
    // gets the matching size too.
    const DataFile& file = pictureFile(picture);
    return {kind, name, picture, file.name, key, file.width, file.height, make<T>, copy<T>};
}

}  // namespace

// A new kind's row goes at the position of its Kind value, with the class its prototype is to
// have.
constexpr std::array<KindInfo, kKindCount> kKinds = {{
    row<Bg>(Kind::Bg, "Bg", Picture::Bg01, "BG"),
    row<Tama>(Kind::Tama, "Tama", Picture::Tama3, "Tama"),  // before every shooter: they clone it
    row<Jiki>(Kind::Jiki, "Jiki", Picture::JikiImage, "Jiki"),
    row<Zako1>(Kind::Zako1, "Zako1", Picture::Zako1, "Zako1"),
    row<Zako2>(Kind::Zako2, "Zako2", Picture::Zako2, "Zako2"),
    row<Zako3>(Kind::Zako3, "Zako3", Picture::Zako3, "Zako3"),
    row<Zako4>(Kind::Zako4, "Zako4", Picture::Zako4, "Zako4"),
    row<Zako5>(Kind::Zako5, "Zako5", Picture::Zako5, "Zako5"),
    row<Zako6>(Kind::Zako6, "Zako6", Picture::Zako6, "Zako6"),
    row<Zako9>(Kind::Zako9, "Zako9", Picture::Zako9, "Zako9"),
    row<Zako10>(Kind::Zako10, "Zako10", Picture::Zako10, "Zako10"),
    row<Zako11>(Kind::Zako11, "Zako11", Picture::Zako11, "Zako11"),
    row<Zako12>(Kind::Zako12, "Zako12", Picture::Zako12, "Zako12"),
    row<Zako13>(Kind::Zako13, "Zako13", Picture::Zako13, "Zako13"),
    row<Zako14>(Kind::Zako14, "Zako14", Picture::Zako14, "Zako14"),
    // There is no zako8 kind; Zako15 wears its picture.
    row<Zako15>(Kind::Zako15, "Zako15", Picture::Zako8, "Zako15"),
    row<TobiSeri>(Kind::TobiSeri, "TobiSeri", Picture::Tobiru1, "TobiSeri"),
    row<BasySeri>(Kind::BasySeri, "BasySeri", Picture::Basutabu, "BasySeri"),
    row<Op>(Kind::Op, "Op", Picture::Op, "OP"),
    row<StaffRoll>(Kind::StaffRoll, "StaffRoll", Picture::StaffRoll, "staffroll"),
    row<Push>(Kind::Push, "Push", Picture::Push, "staffroll"),  // shares the staff roll's key
    // One class for the four pictures of an explosion.
    row<Exp>(Kind::Exp1, "Exp", Picture::Exp1, "Exp1"),
    row<Exp>(Kind::Exp2, "Exp", Picture::Exp2, "Exp2"),
    row<Exp>(Kind::Exp3, "Exp", Picture::Exp3, "Exp3"),
    row<Exp>(Kind::Exp4, "Exp", Picture::Exp4, "Exp4"),
}};

namespace {
constexpr bool inKindOrder() {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        // Position and kind must agree for each row: swapping two neighbours or repeating a kind
        // makes this false and stops the build.
        if (kindIndex(kKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(inKindOrder(), "the registry lists the kinds in Kind order");
}  // namespace

std::array<const Exp*, 4> Catalogue::explosions() const {
    // This unchecked cast relies on the Exp1 to Exp4 rows all naming the class Exp. The callers
    // get plain pointers and own nothing.
    const auto exp = [this](Kind kind) { return static_cast<const Exp*>(&(*this)[kind]); };
    return {exp(Kind::Exp1), exp(Kind::Exp2), exp(Kind::Exp3), exp(Kind::Exp4)};
}

Catalogue BuildCatalogue(Surface* backBuffer) {
    Catalogue c;
    for (const KindInfo& k : kKinds) {
        // Looked up again for each row, because the slot is empty until the Tama row has run: Bg
        // and Tama itself see null, the rows after them the finished bullet. The bullet is a
        // separate heap object, so its address stays the same when the catalogue is returned.
        const auto* bullet = static_cast<const Tama*>(c.prototypes[kindIndex(Kind::Tama)].get());
        c.prototypes[kindIndex(k.kind)] = k.makePrototype(k, backBuffer, bullet);
    }
    return c;
}
