#pragma once

#include <irrlicht.h>

//! The city's mesh buffers that stand in the way: all but the translucent shades that lie on its streets.
//! The caller drops the mesh; its buffers stay the city's.
irr::scene::SMesh* createCollisionMesh(irr::scene::IMesh* city);
