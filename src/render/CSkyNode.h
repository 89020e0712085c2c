#pragma once

#include <irrlicht.h>

//! The sky: six pictures on a cube around the camera, clamped at their edges, as the engine's sky box
//! shows them. On OpenGL it is drawn after the solid geometry, its faces pressed to the far end of the
//! depth range and tested less-or-equal, so that only the pixels nothing else covers are shaded. Burning's
//! Video keeps depth as 1/w, which a projection cannot press to the far end, and the simple software
//! renderer has no depth test for it: there the sky is drawn first without a depth test, as the engine's
//! sky box is. The pictures stay the driver's.
class CSkyNode : public irr::scene::ISceneNode
{
public:
	//! The pictures in the engine's sky box order: top, bottom, left, right, front, back.
	CSkyNode(irr::video::ITexture* top, irr::video::ITexture* bottom, irr::video::ITexture* left,
		irr::video::ITexture* right, irr::video::ITexture* front, irr::video::ITexture* back,
		irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3df& getBoundingBox() const override { return Box; }
	irr::u32 getMaterialCount() const override { return FaceCount; }
	irr::video::SMaterial& getMaterial(irr::u32 i) override { return Material[i]; }
	irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_SKY_BOX; }

	//! Whether the sky is drawn after the solid geometry, at the far end of the depth range.
	bool isDrawnLast() const { return DrawnLast; }

private:
	static const irr::u32 FaceCount = 6;

	irr::core::aabbox3df Box;
	irr::video::SMaterial Material[FaceCount];
	irr::video::S3DVertex Vertices[FaceCount * 4];
	bool DrawnLast;
};
