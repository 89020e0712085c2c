#include "CCityDemo.h"

#include "CCar.h"

using namespace irr;

CCityDemo::CCityDemo(SLaunchSettings settings)
	: Settings(settings), Device(0), MapTexture(0), Camera(0), CityMesh(0), CityNode(0), SkyBox(0),
	  WalkerNode(0), CameraAnimator(0), WalkerAnimator(0), TramNode(0), Car(0), CitySelector(0),
	  ShowMap(false), SceneReady(false)
{
}

CCityDemo::~CCityDemo()
{
	if (CitySelector)
		CitySelector->drop();
	delete Car;
}

void CCityDemo::run() {}

bool CCityDemo::OnEvent(const SEvent&) { return false; }

void CCityDemo::showLoadingText() {}
