#include "Bakers.h"
#include "CBakery.h"

void bakeTram(CBakery&) {}
