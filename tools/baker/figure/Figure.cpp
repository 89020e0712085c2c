#include "Bakers.h"
#include "CBakery.h"

void bakeFigure(CBakery&) {}
