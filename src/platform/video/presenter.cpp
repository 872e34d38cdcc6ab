/*
 * Decides which presenter a window gets, from the ORQ_PRESENT request and whether a GPU is likely.
 * The cheap ways are tried first when one is asked for or no GPU is expected; otherwise the
 * texture way is opened, and in automatic choice given up again if it reports software GL. The
 * openers come in as functions, so the decision itself touches no window.
 */
#include "platform/video/presenter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum class PresentChoice { Automatic, Texture, ServerScaled, Surface };

PresentChoice requestedChoice(std::string_view value) {
    if (value.empty()) return PresentChoice::Automatic;
    if (value == "gl") return PresentChoice::Texture;
    if (value == "xrender") return PresentChoice::ServerScaled;
    if (value == "surface") return PresentChoice::Surface;
    std::fprintf(stderr, "orq: ORQ_PRESENT is \"gl\", \"xrender\" or \"surface\", not \"%.*s\"; choosing by itself\n",
                 static_cast<int>(value.size()), value.data());
    return PresentChoice::Automatic;
}

// The ways without a GPU, the server's scaling first unless the surface is asked for.
std::unique_ptr<Presenter> withoutGpu(PresentChoice choice, const PresenterOpeners& open) {
    // A request for the server's scaling also ends at the surface when the server cannot do it.
    if (choice != PresentChoice::Surface) {
        if (auto scaled = open.serverScaled()) return scaled;
    }
    return open.surface();
}

}  // namespace

std::unique_ptr<Presenter> choosePresenter(std::string_view request, bool renderNode, const PresenterOpeners& open) {
    const PresentChoice choice = requestedChoice(request);
    if (choice == PresentChoice::Surface || choice == PresentChoice::ServerScaled ||
        (choice == PresentChoice::Automatic && !renderNode)) {
        if (auto cheap = withoutGpu(choice, open)) return cheap;
    }
    bool softwareGl = false;
    auto texture = open.texture(softwareGl);
    // An explicit "gl" is kept even on a software driver.
    if (choice == PresentChoice::Automatic && softwareGl) {
        // Destroyed first, so its renderer has let go of the window before another way takes it.
        texture.reset();
        if (auto cheap = withoutGpu(choice, open)) return cheap;
        // Software GL is still better than no picture, so it is opened again; the result may be
        // null.
        texture = open.texture(softwareGl);
    }
    return texture;
}

std::unique_ptr<Presenter> openPresenter(SDL_Window* window, bool vsync) {
    const char* request = std::getenv("ORQ_PRESENT");
    const PresenterOpeners open{
        [window] { return openXRenderPresenter(window); },
        [window] { return openSurfacePresenter(window); },
        [window, vsync](bool& softwareGl) { return openTexturePresenter(window, vsync, softwareGl); },
    };
    // getenv gives null when the variable is unset, which a string_view cannot be built from.
    return choosePresenter(request ? request : "", gpuLikely(), open);
}
