#include "editor/navigation.h"
#include "engine/engine.h"
