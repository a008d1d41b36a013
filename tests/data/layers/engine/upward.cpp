// A source tree for the layer check's own test: each file here breaks the order once.
#include "engine/engine.h"
#include "interview/flags.h"
