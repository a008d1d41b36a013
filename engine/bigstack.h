// Propagation runs on a large dedicated stack: a chain within one return can
// nest thousands of stores deep, far beyond a thread's ordinary stack.
#pragma once

#include <functional>

namespace qbl {

// Runs fn on the big stack (directly when already on it). When no big stack
// can be reserved, fn runs on the caller's stack: onBigStack() then stays
// false and the calculation keeps to the lower nesting cap of that stack.
// Exceptions cross back.
void runOnBigStack(const std::function<void()>& fn);
bool onBigStack();
// Tests: behave as if the big stack could not be reserved.
void forceNormalStack(bool on);

}  // namespace qbl
