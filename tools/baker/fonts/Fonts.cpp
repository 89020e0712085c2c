#include "Bakers.h"
#include "CBakery.h"

void bakeFonts(CBakery&) {}
