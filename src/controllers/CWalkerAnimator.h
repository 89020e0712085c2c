#pragma once

#include <irrlicht.h>

//! Walks an animated figure with the arrow keys, relative to a camera's view.
class CWalkerAnimator : public irr::scene::ISceneNodeAnimator
{
public:
	CWalkerAnimator(irr::scene::ICameraSceneNode* camera, irr::f32 speed);

	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	bool OnEvent(const irr::SEvent& event) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
};
