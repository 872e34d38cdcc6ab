/*
 * Places a 16-bit 5-6-5 frame in a window and writes it into pixel memory of another layout. The
 * placement functions give a rectangle, and the drawing functions take that rectangle and never
 * choose a size themselves. scaleFrame repeats pixels, through a fast path for whole multiples
 * lying inside the target and a clipped nearest-pixel path for the rest; scaleFrameSharp blends
 * neighbours instead, and the caller picks between the two. Both take the target's layout apart
 * once into a Channels, which then packs the pixels. No state passes from one frame to the next
 * but the remembered processor check.
 */
#include "platform/video/scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

ScaleMode chosenScaleMode(ScaleMode mode, int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    if (mode != ScaleMode::Auto) return mode;
    // With no usable size there is no percentage to take; Integer sends placeFrame to fitFrame,
    // which answers with an empty rectangle.
    if (frameWidth <= 0 || frameHeight <= 0 || windowHeight <= 0) return ScaleMode::Integer;
    constexpr int kFilledPercent = 75;
    const int whole = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    // At 1920 x 1080 a 640 x 480 frame goes twice, and 960 rows are 89 % of the height: Integer.
    // At 1366 x 768 it goes once, and 480 rows are 62.5 %: Fit. Below 1x whole is 0, so Auto comes
    // to Fit there.
    const bool fills = whole >= 1 && int64_t{whole} * frameHeight * 100 >= int64_t{kFilledPercent} * windowHeight;
    return fills ? ScaleMode::Integer : ScaleMode::Fit;
}

PixelRect placeFrame(ScaleMode mode, int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    if (chosenScaleMode(mode, windowWidth, windowHeight, frameWidth, frameHeight) != ScaleMode::Fit) {
        return fitFrame(windowWidth, windowHeight, frameWidth, frameHeight);
    }
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
    int width = windowWidth, height = windowHeight;
    // Cross-multiplied, this asks whether the window is no wider in shape than the frame, without
    // a rounded division. 1366 x 768 is wider than 640 x 480, so the height is kept, the width
    // becomes 768 * 640 / 480 = 1024, and 171 columns stay free on either side.
    if (static_cast<int64_t>(windowWidth) * frameHeight <= static_cast<int64_t>(windowHeight) * frameWidth) {
        height = std::max(1, static_cast<int>(static_cast<int64_t>(windowWidth) * frameHeight / frameWidth));
    } else {
        width = std::max(1, static_cast<int>(static_cast<int64_t>(windowHeight) * frameWidth / frameHeight));
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

int wholeFactor(const PixelRect& where, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 0;
    const int factor = where.w / frameWidth;
    // The division rounds down, so both sides are multiplied back: 1290 x 960 gives factor 2, but
    // 2 * 640 is not 1290 and the answer is 0. The height must match the same factor as the width.
    return factor >= 1 && where.w == factor * frameWidth && where.h == factor * frameHeight ? factor : 0;
}

bool wantsSharpScaling(const PixelRect& where, int frameWidth) {
    if (frameWidth <= 0 || where.w <= 0) return false;
    const double scale = static_cast<double>(where.w) / frameWidth;
    const double whole = std::round(scale);
    // The tolerance grows with the scale. 1290 / 640 is 2.016, within 0.02 of 2, so repetition
    // will do; 1024 / 640 is 1.6 and wants the filter. Scales under one half round to 0 and are
    // caught by the first test, as 1 % of 0 would say nothing useful.
    return whole < 1 || std::abs(scale - whole) > 0.01 * whole;
}

PixelRect fitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return {};
    const int whole = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    int width = frameWidth * whole, height = frameHeight * whole;
    if (whole == 0) {
        // Below 1x: the side that runs out first sets the scale.
        if (static_cast<int64_t>(windowWidth) * frameHeight <= static_cast<int64_t>(windowHeight) * frameWidth) {
            width = windowWidth;
            // A 400 x 400 window gives 400 x 300 for a 640 x 480 frame. The floor of 1 keeps a
            // very flat or narrow window from rounding a side down to 0, which the drawing
            // functions take as nothing to draw.
            height = std::max(1, static_cast<int>(static_cast<int64_t>(windowWidth) * frameHeight / frameWidth));
        } else {
            height = windowHeight;
            width = std::max(1, static_cast<int>(static_cast<int64_t>(windowHeight) * frameWidth / frameHeight));
        }
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

namespace {

// The conversion with the layout's numbers taken apart once per frame.
struct Channels {
    // A loss is the number of low bits dropped from an 8-bit channel before it is shifted into
    // place: 3 for a 5-bit channel, 0 for 8 bits or more. A channel of 0 bits loses all 8 and adds
    // nothing.
    uint32_t redShift, redLoss, greenShift, greenLoss, blueShift, blueLoss, alpha;

    explicit Channels(const PixelLayout& l)
        : redShift(l.redShift), redLoss(8 - std::clamp(l.redBits, 0, 8)), greenShift(l.greenShift),
          greenLoss(8 - std::clamp(l.greenBits, 0, 8)), blueShift(l.blueShift),
          blueLoss(8 - std::clamp(l.blueBits, 0, 8)), alpha(l.alphaMask) {}

    uint32_t operator()(uint32_t p) const {
        const uint32_t r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
        // Repeating the top bits makes the ends meet: 31 becomes 248 | 7 = 255 and 0 stays 0,
        // where a plain shift would leave white at 248.
        const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
        return rgb(r, g, b);
    }
    uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) const {
        return ((r >> redLoss) << redShift) | ((g >> greenLoss) << greenShift) | ((b >> blueLoss) << blueShift) | alpha;
    }
};

// One source row converted and each pixel repeated factor times. The loop
// per factor lets the compiler turn each into vector code.
template <class Out>
__attribute__((always_inline)) inline void widenBody(const uint16_t* __restrict src, int n, Out* __restrict out,
                                                     int factor, const Channels& c) {
    switch (factor) {
        case 1:
            for (int i = 0; i < n; ++i) out[i] = static_cast<Out>(c(src[i]));
            break;
        case 2:
            for (int i = 0; i < n; ++i) {
                const Out v = static_cast<Out>(c(src[i]));
                out[2 * i] = v;
                out[2 * i + 1] = v;
            }
            break;
        case 3:
            for (int i = 0; i < n; ++i) {
                const Out v = static_cast<Out>(c(src[i]));
                out[3 * i] = v;
                out[3 * i + 1] = v;
                out[3 * i + 2] = v;
            }
            break;
        case 4:
            for (int i = 0; i < n; ++i) {
                const Out v = static_cast<Out>(c(src[i]));
                out[4 * i] = v;
                out[4 * i + 1] = v;
                out[4 * i + 2] = v;
                out[4 * i + 3] = v;
            }
            break;
        default:
            for (int i = 0; i < n; ++i) {
                const Out v = static_cast<Out>(c(src[i]));
                for (int k = 0; k < factor; ++k) out[i * factor + k] = v;
            }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same loops built once more for AVX2, taken where the processor has it.
template <class Out>
__attribute__((target("avx2"))) void widenAvx2(const uint16_t* src, int n, Out* out, int factor, const Channels& c) {
    widenBody(src, n, out, factor, c);
}

template <class Out>
void widenRow(const uint16_t* src, int n, Out* out, int factor, const Channels& c) {
    // Asked once for each output type, at the first row, and remembered.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        widenAvx2(src, n, out, factor, c);
    } else {
        widenBody(src, n, out, factor, c);
    }
}
#else
// Other processors (WebAssembly among them) have one build of the loops.
template <class Out>
void widenRow(const uint16_t* src, int n, Out* out, int factor, const Channels& c) {
    widenBody(src, n, out, factor, c);
}
#endif

// Copies bytes rather than writing through a wider pointer, so the address needs no alignment.
// Sizes other than 2 and 3 write four bytes.
void store(uint8_t* at, uint32_t value, int bytes) {
    switch (bytes) {
        case 2: {
            const auto v = static_cast<uint16_t>(value);
            std::memcpy(at, &v, 2);
            break;
        }
        case 3:
            at[0] = static_cast<uint8_t>(value);  // little-endian order, as SDL keeps 24-bit pixels
            at[1] = static_cast<uint8_t>(value >> 8);
            at[2] = static_cast<uint8_t>(value >> 16);
            break;
        default: std::memcpy(at, &value, 4);
    }
}

// One whole target row written from a source row, then repeated below.
void scaleWhole(const Surface& frame, const PixelTarget& t, const PixelRect& where, int factor, const Channels& c) {
    const int bytes = t.layout.bytesPerPixel;
    const int n = frame.width();
    const size_t rowBytes = static_cast<size_t>(n) * factor * bytes;
    // No integer type is three bytes wide, so 24-bit rows are widened here as 32-bit values and
    // then packed; the other sizes go straight into the target.
    std::vector<uint32_t> wide(bytes == 3 ? static_cast<size_t>(n) * factor : 0);
    for (int y = 0; y < frame.height(); ++y) {
        uint8_t* first =
            t.pixels + static_cast<size_t>(where.y + y * factor) * t.pitch + static_cast<size_t>(where.x) * bytes;
        if (bytes == 4) {
            widenRow(frame.row(y), n, reinterpret_cast<uint32_t*>(first), factor, c);
        } else if (bytes == 2) {
            widenRow(frame.row(y), n, reinterpret_cast<uint16_t*>(first), factor, c);
        } else {
            widenRow(frame.row(y), n, wide.data(), factor, c);
            for (size_t i = 0; i < wide.size(); ++i) store(first + 3 * i, wide[i], 3);
        }
        // Copies just the rectangle's bytes, not the full pitch, so the borders beside the picture
        // stay as they were. With factor 3, source row 10 fills rows 30 to 32 below where.y.
        for (int k = 1; k < factor; ++k) std::memcpy(first + static_cast<size_t>(k) * t.pitch, first, rowBytes);
    }
}

// Any size: each target pixel takes the source pixel under its top-left corner.
void scaleNearest(const Surface& frame, const PixelTarget& t, const PixelRect& where, const Channels& c) {
    const int left = std::max(where.x, 0), right = std::min(where.x + where.w, t.width);
    const int top = std::max(where.y, 0), bottom = std::min(where.y + where.h, t.height);
    if (left >= right || top >= bottom) return;
    const int bytes = t.layout.bytesPerPixel;
    std::vector<int> column(static_cast<size_t>(right - left));
    for (int x = left; x < right; ++x) {
        // Counted from the rectangle's own edge, not from the clipped one, so a picture hanging
        // over the target's left side is cut off rather than shifted. At 1024 columns for 640,
        // column 5 takes source pixel 5 * 640 / 1024 = 3.
        column[x - left] = static_cast<int>(static_cast<int64_t>(x - where.x) * frame.width() / where.w);
    }
    std::vector<uint32_t> converted(static_cast<size_t>(frame.width()));
    int convertedRow = -1;
    for (int y = top; y < bottom; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y - where.y) * frame.height() / where.h);
        // Source rows never go backwards as y grows, so keeping the last converted row is enough
        // to convert none twice when enlarging.
        if (sy != convertedRow) {
            widenRow(frame.row(sy), frame.width(), converted.data(), 1, c);
            convertedRow = sy;
        }
        uint8_t* out = t.pixels + static_cast<size_t>(y) * t.pitch + static_cast<size_t>(left) * bytes;
        for (int x = 0; x < right - left; ++x) store(out + static_cast<size_t>(x) * bytes, converted[column[x]], bytes);
    }
}

// One axis of the sharp filter: for every target position, the first of the
// two source pixels it blends and the second one's weight out of 256.
struct Tap {
    int first;
    int second;
    int weight;
};

// Positions run from from, counted inside the rectangle, so a clipped picture keeps the same blend
// as a whole one. Below 2x prescale is 1 and flat is 0, which is plain linear filtering.
std::vector<Tap> sharpTaps(int from, int count, int sourceSize, int targetSize) {
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    const double prescale = std::max(1.0, std::floor(1.0 / ratio));
    const double flat = 0.5 - 0.5 / prescale;  // the part of each pixel that stays unblended
    std::vector<Tap> taps(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const double texel = (from + i + 0.5) * ratio;
        const double whole = std::floor(texel);
        const double centre = texel - whole - 0.5;
        // Inside the flat part the clamp takes away the whole offset, so at lands on the pixel
        // itself with weight 0; outside it the rest is stretched to reach half way at the pixel's
        // edge. Going from 480 to 1200, prescale is 2 and flat 0.25: position 1 has texel 0.6 and
        // takes pixel 0 alone, position 2 has texel 1.0 and blends pixels 0 and 1 at weight 128,
        // position 3 takes pixel 1 alone.
        const double at = whole + (centre - std::clamp(centre, -flat, flat)) * prescale + 0.5 - 0.5;
        const double first = std::floor(at);
        // At the frame's edges both indices clamp to the same pixel, so the weight no longer
        // matters and no read leaves the frame.
        const int a = std::clamp(static_cast<int>(first), 0, sourceSize - 1);
        const int b = std::clamp(static_cast<int>(first) + 1, 0, sourceSize - 1);
        taps[i] = {a, b, static_cast<int>(std::lround((at - first) * 256))};
    }
    return taps;
}

struct Rgb {
    int r, g, b;
};

inline Rgb unpack(uint16_t p) {
    const int r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
    return {(r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2)};
}

// Weight 0 gives a and 256 gives exactly b, a value the rounding in sharpTaps can reach. Results
// stay between the two inputs, so channels remain within 0 to 255, as the unsigned casts in
// scaleFrameSharp need.
inline Rgb mix(Rgb a, Rgb b, int w) {
    return {a.r + (((b.r - a.r) * w) >> 8), a.g + (((b.g - a.g) * w) >> 8), a.b + (((b.b - a.b) * w) >> 8)};
}

}  // namespace

void scaleFrameSharp(const Surface& frame, const PixelTarget& t, const PixelRect& where) {
    if (frame.width() <= 0 || frame.height() <= 0 || where.w <= 0 || where.h <= 0 || !t.pixels) return;
    const int left = std::max(where.x, 0), right = std::min(where.x + where.w, t.width);
    const int top = std::max(where.y, 0), bottom = std::min(where.y + where.h, t.height);
    if (left >= right || top >= bottom) return;
    const Channels c(t.layout);
    const int bytes = t.layout.bytesPerPixel;
    const std::vector<Tap> columns = sharpTaps(left - where.x, right - left, frame.width(), where.w);
    const std::vector<Tap> rows = sharpTaps(top - where.y, bottom - top, frame.height(), where.h);
    for (int y = top; y < bottom; ++y) {
        const Tap& row = rows[y - top];
        const uint16_t* upper = frame.row(row.first);
        const uint16_t* lower = frame.row(row.second);
        uint8_t* out = t.pixels + static_cast<size_t>(y) * t.pitch + static_cast<size_t>(left) * bytes;
        for (int x = 0; x < right - left; ++x) {
            const Tap& col = columns[x];
            // Blends along both source rows first, then between the two results, in 8 bits a
            // channel; the cut to the target's width comes last, in c.rgb, so that it loses no
            // precision before the blending.
            const Rgb above = mix(unpack(upper[col.first]), unpack(upper[col.second]), col.weight);
            const Rgb below = mix(unpack(lower[col.first]), unpack(lower[col.second]), col.weight);
            const Rgb v = mix(above, below, row.weight);
            store(out + static_cast<size_t>(x) * bytes,
                  c.rgb(static_cast<uint32_t>(v.r), static_cast<uint32_t>(v.g), static_cast<uint32_t>(v.b)), bytes);
        }
    }
}

// Takes the layout apart anew at each call, which suits single pixels; the frame loops keep one
// Channels instead.
uint32_t convertPixel(uint16_t rgb565, const PixelLayout& layout) { return Channels(layout)(rgb565); }

void scaleFrame(const Surface& frame, const PixelTarget& target, const PixelRect& where) {
    if (frame.width() <= 0 || frame.height() <= 0 || where.w <= 0 || where.h <= 0 || !target.pixels) return;
    const Channels c(target.layout);
    const int factor = wholeFactor(where, frame.width(), frame.height());
    const bool whole = factor > 0;
    const bool inside =
        where.x >= 0 && where.y >= 0 && where.x + where.w <= target.width && where.y + where.h <= target.height;
    // A whole multiple that sticks out of the target goes to scaleNearest, which clips and picks
    // the same source pixels, as x * 640 / 1280 is x / 2 rounded down.
    if (whole && inside) {
        scaleWhole(frame, target, where, factor, c);
    } else {
        scaleNearest(frame, target, where, c);
    }
}
