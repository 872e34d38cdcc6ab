#pragma once

// Whether the program can end itself when the player asks: a page in a
// browser cannot close its own tab, so the menu offers no Quit there.
bool programCanQuit();
