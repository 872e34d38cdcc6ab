// The picture screens: title logo, start prompt, the two boss dialogue pictures and the
// staff roll. All their text is set in DejaVu through FreeType.
#include <algorithm>
#include <string>
#include <vector>

#include "backgrounds.h"
#include "painter.h"
#include "pictures.h"
#include "text.h"

namespace datagen {

namespace {

const Color kCyan = rgb(0x5ae8ff);
const Color kGold = rgb(0xffd25a);
const Color kPanel = rgb(0x0c0c2a);
const Color kPanelLight = rgb(0x1c2058);

// The shadow is off by default here; the title switches it on afterwards, while the staff roll
// uses the style as returned.
TextStyle chromeStyle(float outline) {
    TextStyle s;
    s.top = rgb(0xffffff);
    s.bottom = rgb(0xa8d8ff);
    s.horizon = 0.52f;
    s.lowTop = rgb(0x1a3a9a);
    s.lowBottom = rgb(0xd8f0ff);
    s.outline = kInk;
    s.outlineWidth = outline;
    s.shadowOffset = 0;
    s.bevel = 2.5f;
    return s;
}

// Sets just the two colours and the outline width; everything else keeps the defaults of
// TextStyle.
TextStyle plainStyle(Color top, Color bottom, float outline = 2) {
    TextStyle s;
    s.top = top;
    s.bottom = bottom;
    s.outlineWidth = outline;
    return s;
}

// Copies the painted pixels of `from` into `to`, offset, inside the clip rectangle.
void composite(Canvas& to, const Canvas& from, int dx, int dy, int clipX0, int clipY0, int clipX1, int clipY1) {
    // The clip rectangle is in destination pixels, with its right and bottom edges excluded, and
    // is cut to the canvas first.
    for (int y = std::max(0, clipY0); y < std::min(to.height(), clipY1); ++y) {
        for (int x = std::max(0, clipX0); x < std::min(to.width(), clipX1); ++x) {
            int sx = x - dx, sy = y - dy;
            if (!from.contains(sx, sy)) continue;
            const Pixel& s = from.at(sx, sy);
            // Empty pixels are skipped, which also keeps the division below from dividing by zero.
            if (s.a <= 0) continue;
            // Canvas colours are stored multiplied by their alpha, so they are divided out before
            // blending applies the alpha again. A stored red of 0.3 at alpha 0.5 goes in as 0.6 at
            // 0.5.
            to.blend(x, y, Color{s.r / s.a, s.g / s.a, s.b / s.a}, s.a);
        }
    }
}

}  // namespace

void paintTitle(Canvas& canvas) {
    Painter p(canvas);
    // A swept emblem behind the letters.
    Shape wingTop = polygon({{70, 214}, {330, 150}, {590, 120}, {420, 196}, {140, 232}});
    Shape wingBottom = polygon({{120, 250}, {420, 262}, {600, 290}, {350, 290}, {90, 268}});
    // Both wings go down before any text, so the letters cover them. The painter has scale 1 and
    // no offset, so these coordinates are picture pixels.
    p.part(wingTop, metal(rgb(0xff5a6a), rgb(0x7a0a2a), 5), 3);
    p.part(wingBottom, metal(rgb(0xff5a6a), rgb(0x7a0a2a), 5), 3);

    Font logo(Face::SerifBold, 190);
    TextStyle chrome = chromeStyle(6);
    chrome.shadowOffset = 6;
    drawCentredLine(canvas, logo, "ORQ", 320, 74, chrome);

    Font subtitle(Face::SansBold, 26);
    TextStyle sub = plainStyle(rgb(0xfff2c0), kGold, 3);
    // Centred on a fixed x of 320, the middle of a picture 640 pixels wide, unlike the prompt,
    // which follows its canvas width.
    drawCentredLine(canvas, subtitle, "S T E L L A R   A S S A U L T", 320, 312, sub);
}

void paintPrompt(Canvas& canvas) {
    Font font(Face::SansBold, 20);
    TextStyle style = plainStyle(rgb(0xffffff), rgb(0xffc23a), 2.2f);
    drawCentredLine(canvas, font, "PUSH START BUTTON", canvas.width() / 2, 2, style);
}

namespace {

// What differs between the two dialogue pictures. The boss size is in the units its draw function
// uses, and decides the portrait's scale. Each entry in lines becomes one row of speech; nothing
// wraps.
struct Dialogue {
    void (*drawBoss)(Painter&);
    Vec2 bossSize;
    const char* name;
    std::vector<std::string> lines;
    Color accent;
};

// A portrait window on the left and the boss's words in a panel beside it, on
// transparent ground so the demonstration shows around them.
void paintDialogue(Canvas& canvas, const Dialogue& d) {
    Painter p(canvas);
    // Everything stays above row 380, clear of the blinking prompt below it.
    const float frameX0 = 16, frameY0 = 170, frameX1 = 236, frameY1 = 372;
    const float panelX0 = 256, panelY0 = 240, panelX1 = static_cast<float>(canvas.width()) - 16, panelY1 = 372;

    // Portrait window: the boss, larger than in play, against a dark lit backdrop.
    Shape frame = rect(frameX0, frameY0, frameX1, frameY1, 14);
    // Three nested layers, largest first: the frame ends up with a 2.5-pixel accent band and 1.5
    // pixels of ink outside it.
    p.flat(grown(frame, 4), kInk);
    p.flat(grown(frame, 2.5f), d.accent);
    p.gradient(frame, rgb(0x1a1450), {0, frameY0}, rgb(0x050414), {0, frameY1});
    for (float y = frameY0 + 4; y < frameY1; y += 4)
        p.flat(rect(frameX0, y, frameX1, y + 1), Color{0, 0, 0}, 0.25f, true);
    // Fits the boss into the window less 20 pixels each way, then enlarges it by a quarter so that
    // it overfills. A boss of 274 by 190 gets min(200 / 274, 182 / 190) * 1.25, about 0.91, and is
    // 250 pixels wide in a window of 220.
    float scale = std::min((frameX1 - frameX0 - 20) / d.bossSize.x, (frameY1 - frameY0 - 20) / d.bossSize.y) * 1.25f;
    // The boss gets a canvas of its own because it is larger than the window and its draw function
    // knows no clip. Both canvases share one size, so the copy needs no offset.
    Canvas boss(canvas.width(), canvas.height());
    // Using 0.42 of the width instead of half moves the boss right by 8 percent, about 20 pixels.
    // Its left edge then falls at 21, inside the window, and the excess is cut off on the right.
    Painter bp(
        boss, scale,
        {(frameX0 + frameX1) / 2 - d.bossSize.x * scale * 0.42f, (frameY0 + frameY1) / 2 - d.bossSize.y * scale / 2});
    d.drawBoss(bp);
    // The clip is inset by 3 pixels so that the boss never touches the accent band.
    composite(canvas, boss, 0, 0, static_cast<int>(frameX0 + 3), static_cast<int>(frameY0 + 3),
              static_cast<int>(frameX1 - 3), static_cast<int>(frameY1 - 3));
    // Painted after the portrait so that the small indicator stays on top of the boss.
    p.flat(ring({frameX1 - 30, frameY0 + 24}, 6, 8), d.accent);
    p.flat(circle({frameX1 - 30, frameY0 + 24}, 3.5f), rgb(0xff4a4a));

    // Speech panel with the name tag on top.
    Shape panel = rect(panelX0, panelY0, panelX1, panelY1, 12);
    p.flat(grown(panel, 4), kInk);
    p.flat(grown(panel, 2.5f), d.accent);
    p.gradient(panel, kPanelLight, {0, panelY0}, kPanel, {0, panelY1});
    // The tag reaches 4 pixels into the panel, so it has to be painted after it. Its width is
    // fixed at 320 and does not follow the name.
    Shape tag = rect(panelX0 + 20, panelY0 - 34, panelX0 + 340, panelY0 + 4, 8);
    p.flat(grown(tag, 3), kInk);
    p.gradient(tag, d.accent, {0, panelY0 - 34}, d.accent * 0.55f, {0, panelY0});

    Font nameFont(Face::SansBold, 24);
    Mask name = nameFont.render(d.name, 4);
    drawText(canvas, name, static_cast<int>(panelX0) + 36, static_cast<int>(panelY0) - 34,
             plainStyle(rgb(0xffffff), rgb(0xe0e8ff), 2));

    // The largest size at which every line fits the panel.
    const int room = static_cast<int>(panelX1 - panelX0) - 60;
    int size = 32;
    // Tries 32, 30 and so on down to 18. Size 16 is taken without measuring, so every line has to
    // fit at that size.
    while (size > 16) {
        Font trial(Face::SansBold, size);
        bool fits =
            std::all_of(d.lines.begin(), d.lines.end(), [&](const std::string& l) { return trial.measure(l) <= room; });
        if (fits) break;
        size -= 2;
    }
    Font speech(Face::SansBold, size);
    // Only the width was fitted above, so the number of lines has to suit the panel's height of
    // 132 pixels.
    int y = static_cast<int>(panelY0) + 18;
    for (const std::string& line : d.lines) {
        Mask m = speech.render(line, 4);
        drawText(canvas, m, static_cast<int>(panelX0) + 30, y, plainStyle(rgb(0xffffff), rgb(0xbfe8ff), 2.5f));
        y += speech.lineHeight() + 8;
    }
}

}  // namespace

void paintZako14Dialogue(Canvas& canvas) {
    paintDialogue(canvas, {drawZako14,
                           {274, 190},
                           "CARRIER  BASUTABU",
                           {"Intruder! These are fleet waters.", "Turn back, or sink with the stars!"},
                           rgb(0x3ad0d8)});
}

void paintZako13Dialogue(Canvas& canvas) {
    paintDialogue(canvas, {drawZako13,
                           {294, 230},
                           "FORTRESS  TOBIRU",
                           {"So, little ship, you have come this far...", "Now face the maw of the last fortress!"},
                           rgb(0xff4ad0)});
}

namespace {

// One row of the roll. The kind chooses both the font and the colours; top is an absolute picture
// row, so moving one entry leaves the others where they are.
struct CreditLine {
    int top;
    const char* text;
    enum Kind { Heading, Item, Small, Big, Logo } kind;
};

// Rows are picture rows; the roll holds on rows 1800 to 2279 at the end, so that part
// carries the closing words.
const CreditLine kCredits[] = {
    {150, "ORQ", CreditLine::Logo},
    {330, "STELLAR ASSAULT", CreditLine::Heading},
    {560, "GAME DESIGN AND PROGRAM", CreditLine::Heading},
    {602, "The ORQ Team", CreditLine::Item},
    {700, "GRAPHICS", CreditLine::Heading},
    {742, "Painted in code, pixel by pixel", CreditLine::Item},
    {840, "MUSIC AND SOUND", CreditLine::Heading},
    {882, "Composed and synthesised in code", CreditLine::Item},
    {1010, "BUILT WITH FREE SOFTWARE", CreditLine::Heading},
    {1060, "SDL2  -  Simple DirectMedia Layer", CreditLine::Item},
    {1102, "SDL2_ttf", CreditLine::Item},
    {1144, "FreeType", CreditLine::Item},
    {1186, "FluidSynth", CreditLine::Item},
    {1228, "FluidR3_GM SoundFont", CreditLine::Item},
    {1270, "DejaVu Fonts", CreditLine::Item},
    {1312, "espeak-ng", CreditLine::Item},
    {1354, "GoogleTest", CreditLine::Item},
    {1396, "Google Benchmark", CreditLine::Item},
    {1438, "CMake", CreditLine::Item},
    {1560, "SPECIAL THANKS", CreditLine::Heading},
    {1602, "Everyone who keeps free software free", CreditLine::Item},
    {1644, "and you, pilot", CreditLine::Item},
    {1880, "THANK YOU", CreditLine::Big},
    {1960, "FOR PLAYING", CreditLine::Big},
    {2080, "The fleet is broken. The stars are quiet again.", CreditLine::Small},
    {2170, "THE END", CreditLine::Heading},
};

}  // namespace

void paintStaffRoll(Canvas& canvas) {
    // The sky and stars come first, since the text is blended over them.
    paintNebulaSky(canvas, 0, 31, 0.7f);
    paintStars(canvas, 1800, 0, 1234);

    // The fonts are made once, ahead of the loop, and shared by all the lines that use them.
    Font logo(Face::SerifBold, 150);
    Font big(Face::SerifBold, 64);
    Font heading(Face::SansBold, 26);
    Font item(Face::Sans, 26);
    Font small(Face::Sans, 22);
    for (const CreditLine& line : kCredits) {
        // There is no default case: a new kind without a case of its own would simply not be
        // drawn.
        switch (line.kind) {
            case CreditLine::Logo: drawCentredLine(canvas, logo, line.text, 320, line.top, chromeStyle(5)); break;
            case CreditLine::Big: drawCentredLine(canvas, big, line.text, 320, line.top, chromeStyle(4)); break;
            case CreditLine::Heading:
                drawCentredLine(canvas, heading, line.text, 320, line.top, plainStyle(rgb(0xfff2c0), kGold, 2));
                break;
            case CreditLine::Item:
                drawCentredLine(canvas, item, line.text, 320, line.top, plainStyle(rgb(0xffffff), rgb(0xbfe8ff), 2));
                break;
            case CreditLine::Small:
                drawCentredLine(canvas, small, line.text, 320, line.top, plainStyle(rgb(0xe0e8ff), kCyan, 2));
                break;
        }
    }
}

}  // namespace datagen
