#include "Bakers.h"
#include "CBakery.h"

void bakeMenuPicture(CBakery&) {}
