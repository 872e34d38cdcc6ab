/*
 * Decides how frames reach the window. openPresenter gathers the facts, ORQ_PRESENT and the render
 * node, and choosePresenter turns them into an order of tries. It opens presenters only through
 * the functions it is given, so it needs no window or driver of its own.
 */
#include "platform/presenter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum class PresentChoice { Automatic, Texture, Surface };

PresentChoice requestedChoice(std::string_view value) {
    if (value.empty()) return PresentChoice::Automatic;
    if (value == "gl") return PresentChoice::Texture;
    if (value == "surface") return PresentChoice::Surface;
    std::fprintf(stderr, "orq: ORQ_PRESENT is \"gl\" or \"surface\", not \"%.*s\"; choosing by itself\n",
                 static_cast<int>(value.size()), value.data());
    return PresentChoice::Automatic;
}

// Any GPU the kernel drives has a render node; without one GL can only be
// software. Looking costs nothing, while loading the GL stack to ask would
// map tens of megabytes.
bool hasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        // A prefix test: renderD128 counts, card0 does not.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Presenter> choosePresenter(std::string_view request, bool renderNode, const PresenterOpeners& open) {
    const PresentChoice choice = requestedChoice(request);
    // A surface that cannot open falls through to the texture, even when it was asked for by name.
    if (choice == PresentChoice::Surface || (choice == PresentChoice::Automatic && !renderNode)) {
        if (auto surface = open.surface()) return surface;
    }
    bool softwareGl = false;
    auto texture = open.texture(softwareGl);
    // Forced gl accepts software GL. Otherwise the texture is let go before the surface opens on
    // the same window, and opened again if the surface fails.
    if (choice == PresentChoice::Automatic && softwareGl) {
        texture.reset();
        if (auto surface = open.surface()) return surface;
        texture = open.texture(softwareGl);
    }
    return texture;
}

std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool vsync) {
    const char* request = std::getenv("ORQ_PRESENT");
    const PresenterOpeners open{
        [window] { return openSurfacePresenter(window); },
        [window, vsync](bool& softwareGl) { return openTexturePresenter(window, vsync, softwareGl); },
    };
    return choosePresenter(request ? request : "", hasRenderNode(), open);
}
