#include "platform/video/presenter.h"

// Only X servers scale for their clients.
std::unique_ptr<Presenter> openXRenderPresenter(SDL_Window*) { return nullptr; }
