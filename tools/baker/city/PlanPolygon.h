#pragma once

#include <irrlicht.h>

#include <vector>

// Convex polygons in the city's plan, going round counter-clockwise (u to the right, v up): the shadows
// the buildings throw on the street and the pieces of ground and shade they cut.

using SPlanPolygon = std::vector<irr::core::vector2df>;

//! The convex hull of the points (Andrew's monotone chain).
SPlanPolygon planHull(std::vector<irr::core::vector2df> points);

//! Cuts the convex `polygon` by the union of the convex `shadows`: the pieces no shadow touches go to `lit`,
//! the others to `shaded`, all convex. Slivers thinner than a hair stay with the piece they hang on, so the
//! pieces cover the polygon without gaps.
void planCutByShadows(const SPlanPolygon& polygon, const std::vector<SPlanPolygon>& shadows,
	std::vector<SPlanPolygon>& lit, std::vector<SPlanPolygon>& shaded);
