#include <SDL.h>
#include <emscripten.h>

#include <cstddef>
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
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    var state = Module.orqPicture || (Module.orqPicture = {});
    if (state.canvas != canvas) {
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

// A 5-6-5 colour as the canvas's bytes (R, G, B, opaque A in memory order),
// each channel widened as the desktop's scaler widens it. Plain arithmetic,
// so the compiler turns the row's loop into vector instructions.
inline uint32_t rgbaOf565(uint32_t c) {
    const uint32_t r5 = c >> 11, g6 = (c >> 5) & 63, b5 = c & 31;
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return r | (g << 8) | (b << 16) | 0xff000000u;
}

void convertRow(const uint16_t* __restrict in, uint32_t* __restrict out, int n) {
    for (int x = 0; x < n; ++x) out[x] = rgbaOf565(in[x]);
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
        for (int y = 0; y < h; ++y) convertRow(frame.row(y), rgba_.data() + static_cast<size_t>(y) * w, w);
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
