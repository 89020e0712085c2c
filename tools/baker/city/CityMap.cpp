#include "Bakers.h"
#include "CBakery.h"

void bakeCityMap(CBakery&) {}
