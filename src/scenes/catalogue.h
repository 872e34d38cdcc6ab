#pragma once

class Game;

// One prototype of every kind, built once at start-up; they own the picture
// surfaces that every copy shares, so they outlive the scenes.
void BuildCatalogue(Game& game);
void DeleteCatalogue();
