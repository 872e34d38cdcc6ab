/*
 * Draws short texts onto a 16-bit surface with a TrueType font. The constructor opens the first
 * font it finds; without one font_ stays null and draw does nothing. Each character is rendered
 * once into a table of alpha values, and draw blends the text colour through that table, so one
 * glyph serves every colour.
 */
#include "platform/hud_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>

namespace {
const char* const kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};
constexpr int kPointSize = 15;

struct Glyph {
    int advance = 0;
    int minX = 0;
    int top = 0;  // rows from the text's top line to the glyph's first row
    int width = 0;
    int height = 0;
    // One byte per pixel, row by row: pixel (x, y) is at y * width + x.
    std::vector<uint8_t> alpha;
};
}  // namespace

struct HudText::Font {
    TTF_Font* ttf = nullptr;
    int ascent = 0;
    std::map<Uint16, Glyph> glyphs;

    // The reference stays good while more glyphs are added, as a std::map does not move its
    // entries.
    const Glyph& glyph(Uint16 ch) {
        auto found = glyphs.find(ch);
        if (found != glyphs.end()) return found->second;
        Glyph g;
        int maxX = 0, minY = 0, maxY = 0;
        TTF_GlyphMetrics(ttf, ch, &g.minX, &maxX, &minY, &maxY, &g.advance);
        // The white is of no matter: only the alpha is kept. If rendering fails, width and height
        // stay 0, so the glyph draws nothing but still moves the pen by its advance.
        if (SDL_Surface* s = TTF_RenderGlyph_Blended(ttf, ch, SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                g.width = argb->w;
                g.height = argb->h;
                g.alpha.resize(static_cast<size_t>(g.width) * g.height);
                for (int y = 0; y < g.height; ++y) {
                    // Rows are pitch bytes apart, which can be more than width * 4.
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                    for (int x = 0; x < g.width; ++x) g.alpha[static_cast<size_t>(y) * g.width + x] = row[x] >> 24;
                }
                SDL_FreeSurface(argb);
            }
        }
        g.top = 0;  // rendered glyphs already span the font's full line height
        return glyphs.emplace(ch, std::move(g)).first->second;
    }
};

HudText::HudText() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "orq: no text rendering (%s); the head-up display stays empty\n", TTF_GetError());
        return;
    }
    for (const char* path : kFontPaths) {
        if (TTF_Font* ttf = TTF_OpenFont(path, kPointSize)) {
            font_ = std::make_unique<Font>();
            font_->ttf = ttf;
            font_->ascent = TTF_FontAscent(ttf);
            return;
        }
    }
    std::fprintf(stderr, "orq: DejaVu Sans Bold not found (install fonts-dejavu-core); the head-up display stays empty\n");
}

// Font has no destructor of its own, so the TTF font must be closed here before font_ goes.
HudText::~HudText() {
    if (font_) TTF_CloseFont(font_->ttf);
}

void HudText::draw(Surface& target, int x, int y, const std::string& text, int r, int g, int b) {
    if (!font_) return;
    int penX = x;
    // Each byte is taken as one character code, 0 to 255.
    for (unsigned char ch : text) {
        const Glyph& glyph = font_->glyph(ch);
        for (int j = 0; j < glyph.height; ++j) {
            const int ty = y + glyph.top + j;
            // Clipped pixel by pixel, so text may start or end outside the surface.
            if (ty < 0 || ty >= target.height()) continue;
            for (int i = 0; i < glyph.width; ++i) {
                const int tx = penX + i;
                const int a = glyph.alpha[static_cast<size_t>(j) * glyph.width + i];
                if (a == 0 || tx < 0 || tx >= target.width()) continue;
                const uint16_t under = target.pixel(tx, ty);
                // Widens 5, 6 and 5 bits to the 8-bit scale of r, g and b: a full red of 31
                // becomes 248.
                const int ur = (under >> 11) << 3, ug = ((under >> 5) & 63) << 2, ub = (under & 31) << 3;
                // Alpha 0 would keep what is under and 255 gives the text colour: from 0 to 255 at
                // alpha 128 the result is 128.
                target.setPixel(tx, ty, rgb565(ur + (r - ur) * a / 255, ug + (g - ug) * a / 255, ub + (b - ub) * a / 255));
            }
        }
        penX += glyph.advance;
    }
}
