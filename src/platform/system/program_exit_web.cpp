#include "platform/system/program_exit.h"

// A page cannot close its tab; Back to title is its way out of a play.
bool programCanQuit() { return false; }
