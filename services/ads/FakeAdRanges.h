#pragma once
// What the stand-in ad networks accept from the configuration's ads.fake.* numbers.

#include "platform/Config.h"

// Delays of loads and answers: up to ten minutes.
inline constexpr NumberRange kFakeAdSeconds{0, 600};
// Screen pixels per density-independent pixel, as phones have them; far beyond it a banner
// shrinks to nothing or outgrows the screen.
inline constexpr NumberRange kScreenDensities{0.75, 8};
