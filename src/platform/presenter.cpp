#include "platform/presenter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class PresentChoice { Automatic, Texture, Surface };

PresentChoice requestedChoice() {
    const char* value = std::getenv("ORQ_PRESENT");
    if (!value || !*value) return PresentChoice::Automatic;
    if (std::strcmp(value, "gl") == 0) return PresentChoice::Texture;
    if (std::strcmp(value, "surface") == 0) return PresentChoice::Surface;
    std::fprintf(stderr, "orq: ORQ_PRESENT is \"gl\" or \"surface\", not \"%s\"; choosing by itself\n", value);
    return PresentChoice::Automatic;
}

}  // namespace

std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool vsync) {
    const PresentChoice choice = requestedChoice();
    if (choice == PresentChoice::Surface || (choice == PresentChoice::Automatic && !gpuLikely())) {
        if (auto surface = openSurfacePresenter(window)) return surface;
    }
    bool softwareGl = false;
    auto texture = openTexturePresenter(window, vsync, softwareGl);
    if (choice == PresentChoice::Automatic && softwareGl) {
        texture.reset();
        if (auto surface = openSurfacePresenter(window)) return surface;
        texture = openTexturePresenter(window, vsync, softwareGl);
    }
    return texture;
}
