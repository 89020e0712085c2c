#pragma once

#include "mesh/SMeshRecord.h"

struct SCityLayout;

//! The city's mesh, as the engine holds it once loaded: the scene's node turns it into place.
SMeshRecord buildCityMesh(const SCityLayout& city);
