#include "engine/bigstack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <iostream>

// AddressSanitizer must be told about the switch, or it takes the big stack
// for a wild one and reports false errors (or misses real ones).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QBL_ASAN_FIBERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QBL_ASAN_FIBERS)
#define QBL_ASAN_FIBERS 1
#endif
#ifdef QBL_ASAN_FIBERS
#include <sanitizer/common_interface_defs.h>
#endif

namespace qbl {
namespace {

// Reserved, not committed: only the pages a deep chain touches cost memory.
constexpr std::size_t kSizes[] = {std::size_t{2} << 30, std::size_t{256} << 20};

// One fiber per thread on the big stack, made on first use and kept: each
// run resumes it. Under AddressSanitizer a fiber made anew for every run
// cost a fresh fake stack and a wipe of the whole stack's shadow each time.
struct BigStack {
  void* mem = nullptr;
  std::size_t size = 0;
  bool tried = false;
  bool made = false;  // the fiber waits in fiberMain for its next run
  bool active = false;
  ucontext_t caller{};
  ucontext_t callee{};
  const std::function<void()>* fn = nullptr;
  std::exception_ptr error;
#ifdef QBL_ASAN_FIBERS
  void* callerFakeStack = nullptr;
  void* calleeFakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
#endif
};

thread_local BigStack stack;
bool forcedNormal = false;

void reportNormalStack() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::cerr << "qbl: no large stack for calculations; chains are stopped at a lower nesting depth\n";
}

[[noreturn]] void fiberMain() {
#ifdef QBL_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(nullptr, &stack.callerBottom, &stack.callerSize);
#endif
  for (;;) {
    try {
      (*stack.fn)();
    } catch (...) {
      stack.error = std::current_exception();
    }
#ifdef QBL_ASAN_FIBERS
    __sanitizer_start_switch_fiber(&stack.calleeFakeStack, stack.callerBottom, stack.callerSize);
#endif
    swapcontext(&stack.callee, &stack.caller);
#ifdef QBL_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(stack.calleeFakeStack, &stack.callerBottom, &stack.callerSize);
#endif
  }
}

// The fiber, made once: false when it cannot be.
bool makeFiber() {
  if (stack.made) return true;
  if (getcontext(&stack.callee) != 0) return false;
  stack.callee.uc_stack.ss_sp = stack.mem;
  stack.callee.uc_stack.ss_size = stack.size;
  stack.callee.uc_link = nullptr;  // it never returns
  makecontext(&stack.callee, fiberMain, 0);
#ifdef QBL_ASAN_FIBERS
  // The stack is set up; a stack size left here has the sanitizer's
  // swapcontext wipe the shadow of all of it (gigabytes) at every switch.
  stack.callee.uc_stack.ss_size = 0;
#endif
  stack.made = true;
  return true;
}

bool reserve() {
  if (stack.tried) return stack.mem != nullptr;
  stack.tried = true;
  for (std::size_t size : kSizes) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                   -1, 0);
    if (p == MAP_FAILED) continue;
    // The lowest page stays inaccessible: running off the end faults at once
    // instead of writing into whatever is mapped below.
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (mprotect(p, page, PROT_NONE) != 0) {
      munmap(p, size);
      continue;
    }
    stack.mem = static_cast<char*>(p) + page;
    stack.size = size - page;
    return true;
  }
  return false;
}

}  // namespace

bool onBigStack() { return stack.active; }

void forceNormalStack(bool on) { forcedNormal = on; }

void runOnBigStack(const std::function<void()>& fn) {
  if (stack.active) {
    fn();
    return;
  }
  if (forcedNormal || !reserve() || !makeFiber()) {
    reportNormalStack();
    fn();
    return;
  }
  stack.fn = &fn;
  stack.error = nullptr;
  stack.active = true;
#ifdef QBL_ASAN_FIBERS
  __sanitizer_start_switch_fiber(&stack.callerFakeStack, stack.mem, stack.size);
#endif
  swapcontext(&stack.caller, &stack.callee);
#ifdef QBL_ASAN_FIBERS
  __sanitizer_finish_switch_fiber(stack.callerFakeStack, nullptr, nullptr);
#endif
  stack.active = false;
  stack.fn = nullptr;
  if (stack.error) {
    std::exception_ptr e = stack.error;
    stack.error = nullptr;
    std::rethrow_exception(e);
  }
}

}  // namespace qbl
