#pragma once

// nerio-cli doctor: the support report for the first contact with real units.
// It lists what the backend sees on the USB and talks to each unit of a known
// kind once, reading its software version; it never writes a setting.

#include "clicommands.h"

// 0 when every unit of a known kind answered, 1 when one did not or none was found.
int runDoctor(const CliRequest &request, Console &console);
