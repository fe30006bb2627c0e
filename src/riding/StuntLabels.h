#pragma once
#include <string>

#include "platform/render/Color.h"

namespace TarvelScripts {

// "$" and the score truncated toward zero ("$4" for 4.9).
std::string ScoreLabel(float score);
// Stunt time with one decimal and "s" ("2.0s").
std::string StuntTimerLabel(float stuntTime);
// |pitch| + 20 without decimals and a degree sign ("70°" at pitch -50).
std::string AngleLabel(float pitch);
// Red from 70 degrees nose-up, yellow from 40, green otherwise.
engine::Color AngleColor(float pitch);
// Cash as a bare decimal integer.
std::string CashLabel(int cash);

}  // namespace TarvelScripts
