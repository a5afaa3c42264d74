#pragma once
// Forwarding only, until every branch includes tests/support/ScratchFolder.h; then this file goes.
#include "tests/support/ScratchFolder.h"
