#pragma once

#include <irrlicht.h>

//! Walks an animated figure with the arrow keys, relative to a camera's view laid flat
//! on the ground, and switches the figure between its walking and standing frame loops.
//! The camera is borrowed: no reference is taken on it.
class CWalkerAnimator : public irr::scene::ISceneNodeAnimator
{
public:
	//! speed is in world units per millisecond.
	CWalkerAnimator(irr::scene::ICameraSceneNode* camera, irr::f32 speed);

	//! node must be an animated mesh scene node.
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;

	//! Picks out the four arrow keys; true when the event was one of them.
	bool OnEvent(const irr::SEvent& event) override;

	//! The directions the gamepad's stick holds, in the order of the arrow keys; they walk as those keys do,
	//! beside them.
	void setStickHeld(const bool held[4]);

	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;

private:
	enum
	{
		Forward,
		Back,
		Left,
		Right,
		KeyCount
	};

	irr::f32 Speed;
	irr::u32 LastTime;
	bool Standing;
	bool KeyHeld[KeyCount];
	bool StickHeld[KeyCount];
	irr::scene::ICameraSceneNode* Camera;
};
