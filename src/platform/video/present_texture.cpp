/*
 * Draws the frame through an SDL renderer: each draw uploads it to a texture, clears the output
 * and copies the texture to the place the scaler chooses, and show presents the result. Scales
 * that want sharpness go through a second, larger texture. The opener also tells its caller
 * whether rendering turned out to be done in software, so that a cheaper way can be tried.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/video/presenter.h"
#include "platform/video/scaler.h"

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Mesa's software rasterisers and SDL's own software renderer.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // Matches on six letters, so "opengles2" is asked too; other accelerated renderers count as
    // hardware.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL, so no GL header is needed; hence the constant and
    // function type spelled out here. Without an answer the renderer counts as hardware.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (std::strstr(name, soft)) return true;
    }
    return false;
}

class TexturePresenter : public Presenter {
public:
    TexturePresenter(SDL_Renderer* renderer, SDL_Texture* texture) : renderer_(renderer), texture_(texture) {
        SDL_RendererInfo info{};
        // "gl" stands for every GPU renderer, as ORQ_PRESENT names it; the
        // report says which (direct3d on Windows).
        if (SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) != 0)
            name_ += std::string(" (") + info.name + ")";
    }
    // Textures belong to their renderer, so they go before it.
    ~TexturePresenter() override {
        if (wide_) SDL_DestroyTexture(wide_);
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void draw(const Surface& frame) override {
        // Two bytes per pixel make a 640-pixel row 1280 bytes. The null rectangle updates the
        // whole 640 x 480 texture, so the frame must have that size, with its rows one after
        // another in memory.
        SDL_UpdateTexture(texture_, nullptr, frame.row(0), frame.width() * 2);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // The same place as the surface way.
        int w = frame.width(), h = frame.height();
        // Asked on every draw, so a resized window needs no event handling here; if the query
        // fails, the frame's own size stands.
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const PixelRect r = placeFrame(mode_, w, h, frame.width(), frame.height());
        const SDL_Rect to{r.x, r.y, r.w, r.h};
        // When the sharp way cannot be set up, the plain copy still shows the frame.
        if (!wantsSharpScaling(r, frame.width()) || !drawSharp(frame, to))
            SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    }
    void show() override { SDL_RenderPresent(renderer_); }
    const char* name() const override { return name_.c_str(); }

private:
    // Sharp bilinear: the frame repeated the whole number of times below the
    // scale into a texture of its own, which is then filtered linearly.
    bool drawSharp(const Surface& frame, const SDL_Rect& to) {
        // For a target 1600 wide and a 640-wide frame, 1600 / 640 gives 2: the frame is repeated
        // to 1280 x 960, and the linear filter stretches only the remaining 1.25 times. A target
        // narrower than the frame would give 0, hence the minimum of 1.
        const int whole = std::max(1, to.w / frame.width());
        if (!wide_ || wideScale_ != whole) {
            if (wide_) SDL_DestroyTexture(wide_);
            wide_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET,
                                      frame.width() * whole, frame.height() * whole);
            wideScale_ = whole;
            // With the texture still null, the next sharp draw tries to create it again.
            if (!wide_) return false;
            SDL_SetTextureScaleMode(wide_, SDL_ScaleModeLinear);
        }
        if (SDL_SetRenderTarget(renderer_, wide_) != 0) return false;
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        // Back to the window before the second copy, which would otherwise draw the texture into
        // itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, wide_, nullptr, &to);
        return true;
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    std::string name_ = "gl";
    SDL_Texture* wide_ = nullptr;
    int wideScale_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> openTexturePresenter(SDL_Window* window, bool vsync, bool& softwareGl) {
    // SDL reads this hint when a texture is created, so it is set first; only the enlarged texture
    // is switched to linear afterwards.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return nullptr;
    softwareGl = isSoftware(renderer);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (!texture) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    // From here the presenter owns the renderer and the texture.
    return std::make_unique<TexturePresenter>(renderer, texture);
}
