#pragma once
#include <memory>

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

// One prototype of every kind, built once at start-up. They own the picture
// surfaces that every copy shares, so they outlive the scenes.
struct Catalogue {
    std::unique_ptr<Bg> bg;
    std::unique_ptr<Tama> tama;
    std::unique_ptr<Jiki> jiki;
    std::unique_ptr<Zako1> zako1;
    std::unique_ptr<Zako2> zako2;
    std::unique_ptr<Zako3> zako3;
    std::unique_ptr<Zako4> zako4;
    std::unique_ptr<Zako5> zako5;
    std::unique_ptr<Zako6> zako6;
    std::unique_ptr<Zako9> zako9;
    std::unique_ptr<Zako10> zako10;
    std::unique_ptr<Zako11> zako11;
    std::unique_ptr<Zako12> zako12;
    std::unique_ptr<Zako13> zako13;
    std::unique_ptr<Zako14> zako14;
    std::unique_ptr<Zako15> zako15;
    std::unique_ptr<TobiSeri> tobiSeri;
    std::unique_ptr<BasySeri> basySeri;
    std::unique_ptr<Op> op;
    std::unique_ptr<StaffRoll> staffRoll;
    std::unique_ptr<Push> push;
    std::unique_ptr<Exp> exp1;
    std::unique_ptr<Exp> exp2;
    std::unique_ptr<Exp> exp3;
    std::unique_ptr<Exp> exp4;
};

// Builds the prototypes in their fixed order, drawing into backBuffer. The
// catalogue must outlive every scene that holds copies of them.
Catalogue BuildCatalogue(Surface* backBuffer);
