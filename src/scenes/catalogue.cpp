#include "scenes/catalogue.h"

Catalogue BuildCatalogue(Surface* back) {
    Catalogue c;
    c.bg = std::make_unique<Bg>(back, "bg01.bmp", "BG", 2462, 480, 0, 0);
    c.tama = std::make_unique<Tama>(back, "tama3.bmp", "Tama", 12, 12, 0, 0);
    const Tama* bullet = c.tama.get();
    c.jiki = std::make_unique<Jiki>(back, "jikiimage.bmp", "Jiki", 100, 53, 0, 0, bullet);
    c.zako1 = std::make_unique<Zako1>(back, "zako1_changedsize.bmp", "Zako1", 56, 101, 0, 0, bullet);
    c.zako2 = std::make_unique<Zako2>(back, "zako2_changedsize.bmp", "Zako2", 135, 56, 0, 0, bullet);
    c.zako3 = std::make_unique<Zako3>(back, "zako3_changedsize.bmp", "Zako3", 160, 160, 0, 0, bullet);
    c.zako4 = std::make_unique<Zako4>(back, "zako4_changedsize.bmp", "Zako4", 99, 32, 0, 0, bullet);
    c.zako5 = std::make_unique<Zako5>(back, "zako5_changedsize.bmp", "Zako5", 48, 88, 0, 0, bullet);
    c.zako6 = std::make_unique<Zako6>(back, "zako6_changedsize.bmp", "Zako6", 56, 47, 0, 0, bullet);
    c.zako9 = std::make_unique<Zako9>(back, "zako9_changedsize.bmp", "Zako9", 248, 192, 0, 0, bullet);
    c.zako10 = std::make_unique<Zako10>(back, "zako10_changedsize.bmp", "Zako10", 56, 56, 0, 0, bullet);
    c.zako11 = std::make_unique<Zako11>(back, "zako11_changedsize.bmp", "Zako11", 56, 50, 0, 0, bullet);
    c.zako12 = std::make_unique<Zako12>(back, "zako12_changedsize.bmp", "Zako12", 56, 38, 0, 0, bullet);
    c.zako13 = std::make_unique<Zako13>(back, "zako13_changedsize.bmp", "Zako13", 294, 230, 0, 0, bullet);
    c.zako14 = std::make_unique<Zako14>(back, "zako14_changedsize.bmp", "Zako14", 274, 190, 0, 0, bullet);
    // Zako15 has always worn the zako8 picture.
    c.zako15 = std::make_unique<Zako15>(back, "zako8_changedsize.bmp", "Zako15", 56, 56, 0, 0, bullet);
    c.tobiSeri = std::make_unique<TobiSeri>(back, "Tobiru1.bmp", "TobiSeri", 1280, 480, 0, 0);
    c.basySeri = std::make_unique<BasySeri>(back, "Basutabu.bmp", "BasySeri", 1075, 480, 0, 0);
    c.op = std::make_unique<Op>(back, "OP.bmp", "OP", 640, 480, 0, 0);
    c.staffRoll = std::make_unique<StaffRoll>(back, "staffroll.bmp", "staffroll", 640, 2400, 0, 0);
    c.push = std::make_unique<Push>(back, "push.bmp", "staffroll", 304, 27, 0, 0);
    c.exp1 = std::make_unique<Exp>(back, "Exp1.bmp", "Exp1", 80, 80, 0, 0);
    c.exp2 = std::make_unique<Exp>(back, "Exp2.bmp", "Exp2", 80, 80, 0, 0);
    c.exp3 = std::make_unique<Exp>(back, "Exp3.bmp", "Exp3", 80, 80, 0, 0);
    c.exp4 = std::make_unique<Exp>(back, "Exp4.bmp", "Exp4", 80, 80, 0, 0);
    return c;
}
