#pragma once
// Forwarding only, until every branch includes tests/support/Headless.h; then this file goes.
#include "tests/support/Headless.h"
