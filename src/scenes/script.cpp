#include "scenes/script.h"

#include <map>
#include <memory>

#include "scenes/catalogue.h"
#include "scenes/scene.h"

namespace {

template <class T>
std::unique_ptr<Character> copyAs(const Character& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
}

struct KindInfo {
    const Character* prototype;
    std::unique_ptr<Character> (*copy)(const Character&);
};

KindInfo kindInfo(const Catalogue& c, Kind kind) {
    switch (kind) {
        case Kind::Jiki: return {c.jiki.get(), copyAs<Jiki>};
        case Kind::Bg: return {c.bg.get(), copyAs<Bg>};
        case Kind::Zako1: return {c.zako1.get(), copyAs<Zako1>};
        case Kind::Zako2: return {c.zako2.get(), copyAs<Zako2>};
        case Kind::Zako3: return {c.zako3.get(), copyAs<Zako3>};
        case Kind::Zako4: return {c.zako4.get(), copyAs<Zako4>};
        case Kind::Zako5: return {c.zako5.get(), copyAs<Zako5>};
        case Kind::Zako6: return {c.zako6.get(), copyAs<Zako6>};
        case Kind::Zako9: return {c.zako9.get(), copyAs<Zako9>};
        case Kind::Zako10: return {c.zako10.get(), copyAs<Zako10>};
        case Kind::Zako11: return {c.zako11.get(), copyAs<Zako11>};
        case Kind::Zako12: return {c.zako12.get(), copyAs<Zako12>};
        case Kind::Zako13: return {c.zako13.get(), copyAs<Zako13>};
        case Kind::Zako14: return {c.zako14.get(), copyAs<Zako14>};
        case Kind::Zako15: return {c.zako15.get(), copyAs<Zako15>};
        case Kind::TobiSeri: return {c.tobiSeri.get(), copyAs<TobiSeri>};
        case Kind::BasySeri: return {c.basySeri.get(), copyAs<BasySeri>};
        case Kind::Op: return {c.op.get(), copyAs<Op>};
        case Kind::StaffRoll: return {c.staffRoll.get(), copyAs<StaffRoll>};
        case Kind::Push: return {c.push.get(), copyAs<Push>};
    }
    return {nullptr, nullptr};
}

}  // namespace

void runScript(Scene& scene, const Catalogue& catalogue, std::span<const Placement> rows) {
    std::map<Kind, std::unique_ptr<Character>> workingCopies;
    for (const Placement& row : rows) {
        const KindInfo info = kindInfo(catalogue, row.kind);
        if (!info.prototype) continue;  // no catalogue (some tests run without one)
        auto& working = workingCopies[row.kind];
        if (!working) working = info.copy(*info.prototype);
        auto member = info.copy(*working);
        member->x = row.x;
        member->y = row.y;
        member->appearStep = row.appearStep;
        if (row.setup) row.setup(*member);
        scene.Add(std::move(member), row.list);
    }
}
