#include "efile/reader.h"
#include "ui/printing/printrun.h"
