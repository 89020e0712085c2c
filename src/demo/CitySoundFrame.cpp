/*
 * Reads the scene's nodes into one plain sound frame and lists the fountains' places. Figure, car
 * and tram are each optional: a missing one leaves its fields at the frame's defaults.
 */
#include "CitySoundFrame.h"

#include "CCar.h"
#include "CCityScene.h"
#include "CGroundSounds.h"
#include "kestrovaWorld.h"

using namespace irr;

SSoundFrame citySoundFrame(const CCityScene& scene, const CGroundSounds& grounds)
{
	SSoundFrame frame;
	scene::ICameraSceneNode* camera = scene.getCamera();
	frame.ListenerAt = camera->getAbsolutePosition();
	frame.ListenerFront = (camera->getTarget() - frame.ListenerAt).normalize();
	frame.ListenerUp = camera->getUpVector();

	if (scene::IAnimatedMeshSceneNode* figure = scene.getWalkerNode())
	{
		frame.HasFigure = true;
		frame.FigureAt = figure->getAbsolutePosition();
		frame.FigureFrame = figure->getFrameNr();
		// Walking is read off the animation: the figure walks while its frame loop starts at the
		// walk's first frame.
		frame.Walking = figure->getStartFrame() == kestrova::figure::WalkFirst;
		// Where no known ground lies beneath, the figure is heard on cobbles.
		frame.Ground = grounds.soundAt(frame.FigureAt, kestrova::media::EGS_COBBLES);
	}
	if (const CCar* car = scene.getCar())
	{
		frame.HasCar = true;
		frame.CarAt = car->getBody()->getAbsolutePosition();
		frame.CarSpeed = car->getSpeed();
	}
	if (scene::ISceneNode* tram = scene.getTramNode())
	{
		frame.HasTram = true;
		frame.TramAt = tram->getAbsolutePosition();
	}
	return frame;
}

std::vector<core::vector3df> cityFountains()
{
	std::vector<core::vector3df> fountains;
	// The table gives only X and Z; the height is the figure's spawn height.
	for (const kestrova::world::SFountain& fountain : kestrova::world::Fountains)
		fountains.emplace_back(fountain.X, kestrova::world::FigureSpawn.Y, fountain.Z);
	return fountains;
}
