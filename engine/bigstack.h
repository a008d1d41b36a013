// Propagation runs on a large dedicated stack: spouse-transfer chains nest
// thousands of stores deep, far beyond a thread's ordinary stack.
#pragma once

#include <functional>

namespace qbl {

// Runs fn on the big stack (directly when already on it). Exceptions cross back.
void runOnBigStack(const std::function<void()>& fn);
bool onBigStack();

}  // namespace qbl
