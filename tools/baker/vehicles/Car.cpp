#include "Bakers.h"
#include "CBakery.h"

void bakeCar(CBakery&) {}
