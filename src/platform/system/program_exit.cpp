/*
 * Tells callers that ending the program is possible here.
 */
#include "platform/system/program_exit.h"

bool programCanQuit() { return true; }
