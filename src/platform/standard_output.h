#pragma once
#include <cstdio>

// Standard output taken over for a stream of our own (a trace written to
// "-"): returns a new stream on it, writing bytes as they are (LF line ends
// on every platform), and points the process's own standard output at
// standard error, so that nothing else the program prints lands in the
// stream. Null when it cannot be had.
std::FILE* takeStandardOutput();
