#include "scenes/catalogue.h"

#include "shell/game.h"

// TODO(catalogue): the 25 prototypes.
void BuildCatalogue(Game&) {}
void DeleteCatalogue() {}
