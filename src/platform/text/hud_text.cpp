#include "platform/text/hud_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/files/data_file.h"
#include "platform/text/hud_font.h"

namespace {
constexpr int kPointSize = 15;
// DejaVu Sans Bold is under 1 MiB; a font file far larger is not the one we want.
constexpr size_t kMaxFontBytes = size_t{32} << 20;

struct Glyph {
    int advance = 0;
    int minX = 0;
    int top = 0;  // rows from the text's top line to the glyph's first row
    int width = 0;
    int height = 0;
    struct Covered {
        int16_t x, y;
        uint8_t alpha;
    };
    std::vector<Covered> covered;  // the pixels with any coverage, row by row
};

// The blend of the text colour over each possible RGB565 channel value at each
// coverage, already shifted into place: a pixel then costs three look-ups.
struct BlendTable {
    int r = -1, g = -1, b = -1;
    uint16_t red[256][32];
    uint16_t green[256][64];
    uint16_t blue[256][32];

    void build(int cr, int cg, int cb) {
        r = cr, g = cg, b = cb;
        for (int a = 0; a < 256; ++a) {
            for (int v = 0; v < 32; ++v) {
                const int ur = v << 3;
                red[a][v] = rgb565(ur + (r - ur) * a / 255, 0, 0);
                blue[a][v] = rgb565(0, 0, ur + (b - ur) * a / 255);
            }
            for (int v = 0; v < 64; ++v) {
                const int ug = v << 2;
                green[a][v] = rgb565(0, ug + (g - ug) * a / 255, 0);
            }
        }
    }
};
}  // namespace

struct HudText::Font {
    std::vector<uint8_t> file;  // SDL_ttf reads the font from here as long as it is open
    TTF_Font* ttf = nullptr;
    int ascent = 0;
    std::map<Uint16, Glyph> glyphs;

    ~Font() {
        if (ttf) TTF_CloseFont(ttf);
    }

    const Glyph& glyph(Uint16 ch) {
        auto found = glyphs.find(ch);
        if (found != glyphs.end()) return found->second;
        Glyph g;
        int maxX = 0, minY = 0, maxY = 0;
        TTF_GlyphMetrics(ttf, ch, &g.minX, &maxX, &minY, &maxY, &g.advance);
        if (SDL_Surface* s = TTF_RenderGlyph_Blended(ttf, ch, SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                g.width = argb->w;
                g.height = argb->h;
                for (int y = 0; y < g.height; ++y) {
                    const auto* row =
                        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                    for (int x = 0; x < g.width; ++x) {
                        const auto alpha = static_cast<uint8_t>(row[x] >> 24);
                        if (alpha) g.covered.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), alpha});
                    }
                }
                SDL_FreeSurface(argb);
            }
        }
        g.top = 0;  // rendered glyphs already span the font's full line height
        return glyphs.emplace(ch, std::move(g)).first->second;
    }
};

// Each text its own: the head-up display and the notes over it differ in colour.
struct HudText::Blend {
    BlendTable table;
};

// One string laid out at one place on a target of one size: every covered
// pixel with its coverage, in drawing order. Overlapping glyphs keep one entry
// each, so the blend comes out as when the glyphs are drawn one by one.
struct HudText::Layout {
    struct Stamp {
        uint32_t offset;
        uint8_t alpha;
    };
    int x = 0;
    int y = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    std::string text;
    std::vector<Stamp> stamps;
};

namespace {
// Places where text is drawn; the game uses two.
constexpr size_t kMaxLayouts = 8;
}  // namespace

HudText::HudText() : font_(openFont()), blend_(std::make_unique<Blend>()) {}

HudText::~HudText() = default;

std::shared_ptr<HudText::Font> HudText::openFont() {
    static std::weak_ptr<Font> shared;
    if (std::shared_ptr<Font> font = shared.lock()) return font;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "orq: no text rendering (%s); the head-up display stays empty\n", TTF_GetError());
        return nullptr;
    }
    for (const std::string& path : hudFontPlaces()) {
        // Read as carefully as the data: a FIFO in the font's place must not hang the game.
        auto font = std::make_shared<Font>();
        std::string why;
        if (!readDataFile(path, font->file, why, kMaxFontBytes)) continue;
        SDL_RWops* rw = SDL_RWFromConstMem(font->file.data(), static_cast<int>(font->file.size()));
        if (TTF_Font* ttf = rw ? TTF_OpenFontRW(rw, 1, kPointSize) : nullptr) {
            font->ttf = ttf;
            font->ascent = TTF_FontAscent(ttf);
            shared = font;
            return font;
        }
    }
    std::fprintf(stderr, "orq: DejaVu Sans Bold not found (%s); the head-up display stays empty\n",
                 hudFontMissingHint());
    return nullptr;
}

int HudText::width(const std::string& text) {
    if (!font_) return 0;
    int w = 0;
    for (unsigned char ch : text) w += font_->glyph(ch).advance;
    return w;
}

RowBand HudText::rows(int y, const std::string& text) {
    RowBand band;
    if (!font_) return band;
    bool inked = false;
    for (unsigned char ch : text) {
        for (const Glyph::Covered& c : font_->glyph(ch).covered) {
            const int row = y + font_->glyph(ch).top + c.y;
            band.top = inked ? std::min(band.top, row) : row;
            band.bottom = inked ? std::max(band.bottom, row + 1) : row + 1;
            inked = true;
        }
    }
    return band;
}

void HudText::draw(Surface& target, int x, int y, const std::string& text, int r, int g, int b) {
    if (!font_) return;
    const auto samePlace = [&](const Layout& l) {
        return l.x == x && l.y == y && l.targetWidth == target.width() && l.targetHeight == target.height();
    };
    auto layout = std::find_if(layouts_.begin(), layouts_.end(), samePlace);
    if (layout == layouts_.end()) {
        if (layouts_.size() >= kMaxLayouts) layouts_.erase(layouts_.begin());
        layouts_.push_back(Layout{x, y, target.width(), target.height(), {}, {}});
        layout = layouts_.end() - 1;
        layout->text = text + '.';  // differs, so it is laid out below
    }
    if (layout->text != text) {
        layout->text = text;
        layout->stamps.clear();
        int penX = x;
        for (unsigned char ch : text) {
            const Glyph& glyph = font_->glyph(ch);
            for (const Glyph::Covered& c : glyph.covered) {
                const int tx = penX + c.x;
                const int ty = y + glyph.top + c.y;
                if (tx < 0 || tx >= target.width() || ty < 0 || ty >= target.height()) continue;
                layout->stamps.push_back({static_cast<uint32_t>(ty * target.width() + tx), c.alpha});
            }
            penX += glyph.advance;
        }
    }
    if (layout->stamps.empty()) return;
    BlendTable& blend = blend_->table;
    if (blend.r != r || blend.g != g || blend.b != b) blend.build(r, g, b);
    uint16_t* pixels = target.row(0);
    for (const Layout::Stamp& stamp : layout->stamps) {
        const uint16_t under = pixels[stamp.offset];
        const int a = stamp.alpha;
        pixels[stamp.offset] =
            blend.red[a][under >> 11] | blend.green[a][(under >> 5) & 63] | blend.blue[a][under & 31];
    }
}
