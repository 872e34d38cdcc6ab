#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/video/presenter.h"

// In the page the canvas keeps the frame's own 640 x 480 and the browser
// scales it (page.js sizes it, whole multiples kept pixelated): WebAssembly
// only turns the frame into the canvas's RGBA bytes, which go to the canvas
// straight from the program's memory.
namespace {

EM_JS(void, orqPutPicture, (const uint8_t* rgba, int width, int height), {
    var canvas = Module.canvas;
    if (!canvas) return;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    var state = Module.orqPicture || (Module.orqPicture = {});
    if (state.canvas !== canvas) {
        state.canvas = canvas;
        state.context = canvas.getContext('2d', {alpha : false});
    }
    if (!state.context) return;
    // The memory may have grown since the last frame: the view is made anew.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    state.context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (Module.pictureShown) Module.pictureShown();
});

EM_JS(void, orqSetPageScaleMode, (int mode), {
    if (Module.setScaleMode) Module.setScaleMode([ 'auto', 'integer', 'fit' ][mode] || 'auto');
});

int modeNumber(ScaleMode mode) {
    switch (mode) {
        case ScaleMode::Integer: return 1;
        case ScaleMode::Fit: return 2;
        case ScaleMode::Auto: break;
    }
    return 0;
}

// Each 5-6-5 colour as the canvas's bytes (R, G, B, opaque A in memory
// order), widened as the desktop's scaler widens it.
const std::vector<uint32_t>& rgbaOf565() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(1 << 16);
        for (uint32_t c = 0; c < t.size(); ++c) {
            const uint32_t r5 = c >> 11, g6 = (c >> 5) & 63, b5 = c & 31;
            const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
            t[c] = r | (g << 8) | (b << 16) | 0xff000000u;
        }
        return t;
    }();
    return table;
}

class CanvasPresenter : public Presenter {
public:
    void draw(const Surface& frame) override {
        if (changedMode) {
            orqSetPageScaleMode(modeNumber(mode_));
            changedMode = false;
        }
        const int w = frame.width(), h = frame.height();
        rgba_.resize(static_cast<size_t>(w) * h);
        const uint32_t* table = rgbaOf565().data();
        uint32_t* out = rgba_.data();
        for (int y = 0; y < h; ++y) {
            const uint16_t* in = frame.row(y);
            for (int x = 0; x < w; ++x) *out++ = table[in[x]];
        }
        width_ = w;
        height_ = h;
    }

    void show() override {
        if (width_ > 0) orqPutPicture(reinterpret_cast<const uint8_t*>(rgba_.data()), width_, height_);
    }

    const char* name() const override { return "canvas"; }

private:
    std::vector<uint32_t> rgba_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

// The page's only way: the picture goes to the canvas as it is.
std::unique_ptr<Presenter> openSurfacePresenter(SDL_Window*) {
    auto presenter = std::make_unique<CanvasPresenter>();
    presenter->repaintAll();  // tells the page the scale mode on the first frame
    return presenter;
}
