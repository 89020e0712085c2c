/*
 * Bakes the figure's skin as an image and its skeleton, body and keys as one text mesh file, both
 * handed to the bakery.
 */
#include "Bakers.h"
#include "CBakery.h"
#include "Figure.h"
#include "kestrovaMedia.h"

void bakeFigure(CBakery& bakery)
{
	const std::string texture = kestrova::media::FigureSkin;
	irr::video::IImage* skin = paintFigureSkin(bakery.getVideoDriver());
	bakery.addImage(texture, skin);
	skin->drop();

	SXSkinnedMesh mesh;
	// Bones come first because the keys are computed from them.
	mesh.Bones = createFigureSkeleton();
	mesh.TextureName = texture;
	buildFigureBody(mesh);
	mesh.Keys = animateFigure(mesh.Bones);
	const std::string text = writeXFile(mesh);
	bakery.addFile(kestrova::media::FigureMesh, std::vector<unsigned char>(text.begin(), text.end()));
}
