/*
 * Turns a line of UTF-8 text into a coverage mask with FreeType, then paints that mask onto a
 * canvas in layers. A Font owns one FreeType library and face, and measuring and rendering walk
 * the same decoded characters with the same kerning, so the measured width fits the rendered line.
 * Growing and blurring work on masks alone and supply the outline and the bevel. Masks keep their
 * size throughout, so a caller must render with enough padding for whatever is grown around the
 * letters.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#ifndef ORQ_FONT_DIR
#define ORQ_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace datagen {

namespace {

const char* fileName(Face face) {
    switch (face) {
        case Face::Sans: return "DejaVuSans.ttf";
        case Face::SansBold: return "DejaVuSans-Bold.ttf";
        case Face::Serif: return "DejaVuSerif.ttf";
        case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

// The build's own directory comes first, so it wins over the usual system places; the first
// directory that has the file ends the search.
std::string findFont(Face face) {
    const char* dirs[] = {ORQ_FONT_DIR, "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                          "/usr/share/fonts/dejavu"};
    for (const char* dir : dirs) {
        std::filesystem::path path = std::filesystem::path(dir) / fileName(face);
        if (std::filesystem::exists(path)) return path.string();
    }
    throw std::runtime_error(std::string("font not found: ") + fileName(face) + " (install fonts-dejavu-core)");
}

// The lead byte tells how many bytes follow and keeps its low bits; each following byte adds six
// more. For C3 A9, extra is 1, C3 leaves 3, and 3 << 6 | 0x29 gives U+00E9. The bound on i + k
// stops a sequence cut off by the end of the string from reading past it.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

Font::Font(Face face, int pixelSize) : impl_(new Impl) {
    std::string path = findFont(face);
    // A constructor that throws never gets its destructor run, so the library and impl_ are
    // released here by hand. The library pointer is still null if FreeType itself failed to start.
    if (FT_Init_FreeType(&impl_->library) != 0 || FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        if (impl_->library) FT_Done_FreeType(impl_->library);
        delete impl_;
        throw std::runtime_error("cannot load font " + path);
    }
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    // These metrics are in 1/64 pixel. The descender is negative and the shift rounds down, so
    // negating afterwards rounds the depth up: -224 becomes -4, then 4 pixels.
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    ascent_ = static_cast<int>(m.ascender >> 6);
    descent_ = static_cast<int>(-(m.descender >> 6));
    lineHeight_ = static_cast<int>(m.height >> 6);
}

Font::~Font() {
    // The face goes first, because closing the library also destroys the faces it still holds.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
    delete impl_;
}

int Font::measure(const std::string& utf8) const {
    FT_Face face = impl_->face;
    long pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        FT_UInt glyph = FT_Get_Char_Index(face, cp);
        // Glyph 0 stands for a character the font lacks, and also for "no previous glyph" at the
        // start of a line, so neither is kerned.
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT);
        pen += face->glyph->advance.x;
        previous = glyph;
    }
    // Rounds up to whole pixels: a pen at 130/64 gives 193 >> 6 = 3.
    return static_cast<int>((pen + 63) >> 6);
}

Mask Font::render(const std::string& utf8, int padding) const {
    FT_Face face = impl_->face;
    Mask mask(measure(utf8) + 2 * padding + 2, ascent_ + descent_ + 2 * padding);
    long pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            // Only the drawing position is rounded, to the nearest pixel (pen 100 gives 132 >> 6 =
            // 2); pen keeps its fraction, so rounding does not build up along the line.
            int left = padding + static_cast<int>((pen + 32) >> 6) + face->glyph->bitmap_left;
            int top = padding + ascent_ - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                for (unsigned col = 0; col < bm.width; ++col) {
                    int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                    // Mask::ref does not check bounds, so glyph parts that overhang the mask must
                    // be dropped here.
                    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                    float v = static_cast<float>(bm.buffer[row * static_cast<unsigned>(bm.pitch) + col]) / 255.0f;
                    // Neighbouring glyphs may overlap; their coverage adds up, but stops at full.
                    mask.ref(x, y) = std::min(1.0f, mask.ref(x, y) + v);
                }
            }
        }
        pen += face->glyph->advance.x;
        previous = glyph;
    }
    return mask;
}

// Each pixel takes the strongest coverage nearby, weighted by distance: full up to radius, then
// falling to nothing one pixel further. With radius 2, a distance of 2.5 weighs 0.5 and 3 weighs
// 0, hence the search reach of ceil(radius) + 1.
Mask dilate(const Mask& mask, float radius) {
    Mask out(mask.width, mask.height);
    int r = static_cast<int>(std::ceil(radius)) + 1;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    float v = mask.at(x + dx, y + dy);
                    // The weight is at most 1, so a value no higher than best cannot raise it;
                    // this also skips empty pixels before the square root.
                    if (v <= best) continue;
                    float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    best = std::max(best, v * clamp01(radius + 1 - dist));
                }
            }
            out.ref(x, y) = best;
        }
    }
    return out;
}

// Blurs rows, then columns, which equals averaging the full square with far fewer reads. Pixels
// outside count as 0 but the divisor stays the same, so ink at the border fades.
Mask boxBlur(const Mask& mask, int radius) {
    Mask tmp(mask.width, mask.height), out(mask.width, mask.height);
    float n = static_cast<float>(2 * radius + 1);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += mask.at(x + k, y);
            tmp.ref(x, y) = s / n;
        }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) s += tmp.at(x, y + k);
            out.ref(x, y) = s / n;
        }
    return out;
}

// Painted from back to front: shadow, outline, fill. The shadow takes the outline's shape when
// there is one, so it matches the whole letter.
void drawText(Canvas& canvas, const Mask& mask, int x, int y, const TextStyle& style) {
    Mask outline = style.outlineWidth > 0 ? dilate(mask, style.outlineWidth) : Mask();
    if (style.shadowOffset > 0) {
        const Mask& shape = style.outlineWidth > 0 ? outline : mask;
        for (int j = 0; j < mask.height; ++j)
            for (int i = 0; i < mask.width; ++i)
                canvas.blend(x + i + style.shadowOffset, y + j + style.shadowOffset, style.shadow, shape.at(i, j));
    }
    if (style.outlineWidth > 0)
        for (int j = 0; j < mask.height; ++j)
            for (int i = 0; i < mask.width; ++i) canvas.blend(x + i, y + j, style.outline, outline.at(i, j));

    // Rows that carry ink, for the vertical gradient.
    int first = mask.height, last = 0;
    // Faint edge pixels do not count, so the gradient spans the solid letters and not the padding.
    // If no pixel passes, first stays at the mask's height and t clamps to 0 on every row.
    for (int j = 0; j < mask.height; ++j)
        for (int i = 0; i < mask.width; ++i)
            if (mask.at(i, j) > 0.5f) {
                first = std::min(first, j);
                last = std::max(last, j);
            }
    float span = static_cast<float>(std::max(last - first, 1));
    Mask height = style.bevel > 0 ? boxBlur(boxBlur(mask, 1), 1) : Mask();
    for (int j = 0; j < mask.height; ++j) {
        for (int i = 0; i < mask.width; ++i) {
            float a = mask.at(i, j);
            if (a <= 0) continue;
            float t = clamp01(static_cast<float>(j - first) / span);
            // With a horizon of 0.5, t = 0.25 lies halfway from top to bottom, and t = 0.75
            // halfway from lowTop to lowBottom.
            Color c = style.horizon < 0 || t < style.horizon
                          ? mix(style.top, style.bottom, style.horizon < 0 ? t : t / style.horizon)
                          : mix(style.lowTop, style.lowBottom, (t - style.horizon) / (1 - style.horizon));
            if (style.bevel > 0) {
                // Edges facing the upper left catch the light, the others fall into shade.
                float gx = height.at(i + 1, j) - height.at(i - 1, j);
                float gy = height.at(i, j + 1) - height.at(i, j - 1);
                // The slope is positive where coverage grows rightwards or downwards, and zero
                // where the blurred mask is flat, which leaves the colour alone. A lit of -0.5
                // scales the colour by 0.7; the darkest shade keeps 0.4 of it.
                float lit = (gx + gy) * style.bevel;
                c = lit > 0 ? mix(c, Color{1, 1, 1}, clamp01(lit)) : c * (1 - clamp01(-lit) * 0.6f);
            }
            canvas.blend(x + i, y + j, c, a);
        }
    }
}

int drawCentredLine(Canvas& canvas, const Font& font, const std::string& text, int centreX, int top,
                    const TextStyle& style) {
    // Room for the outline's soft edge and the shadow on every side: an outline of 2 and a shadow
    // of 3 give 7. It is taken off again below, so neither moves the text nor counts in the
    // returned width.
    int pad = static_cast<int>(std::ceil(style.outlineWidth)) + 2 + style.shadowOffset;
    Mask mask = font.render(text, pad);
    drawText(canvas, mask, centreX - mask.width / 2, top - pad, style);
    return mask.width - 2 * pad;
}

}  // namespace datagen
