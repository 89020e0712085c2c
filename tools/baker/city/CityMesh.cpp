#include "Bakers.h"
#include "CBakery.h"

void bakeCity(CBakery&) {}
