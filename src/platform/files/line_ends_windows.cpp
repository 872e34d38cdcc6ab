/*
 * Makes CRLF the line end newTextForm gives new files.
 */
#include "platform/files/line_ends.h"

bool crlfLineEnds() { return true; }
