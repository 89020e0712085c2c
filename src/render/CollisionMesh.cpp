/*
 * Gathers the city's opaque buffers by reference into a new mesh, so no vertex is copied.
 */
#include "CollisionMesh.h"

using namespace irr;

scene::SMesh* createCollisionMesh(scene::IMesh* city)
{
	scene::SMesh* solid = new scene::SMesh;
	for (u32 i = 0; i < city->getMeshBufferCount(); ++i)
		if (!city->getMeshBuffer(i)->getMaterial().isTransparent())
			solid->addMeshBuffer(city->getMeshBuffer(i));
	solid->recalculateBoundingBox();
	return solid;
}
