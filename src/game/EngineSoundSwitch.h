#pragma once
// The switchboard reaches a bike's engine sound through the bike's own interface.
#include "riding/EngineSoundSwitch.h"
