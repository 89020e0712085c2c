#include "Bakers.h"
#include "CBakery.h"

void bakeSkyBox(CBakery&) {}
