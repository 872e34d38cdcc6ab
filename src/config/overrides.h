#pragma once
#include "config/command_line.h"
#include "config/settings.h"

// The settings for one run: the stored ones with what the command line asked
// for in their place. The command line counts for this run only: the file
// keeps what it had.
Settings withOverrides(Settings stored, const CommandLine& options);
