#pragma once

#include "SSoundFrame.h"

#include <vector>

class CCityScene;
class CGroundSounds;

//! What the scene's last frame sounds like: the camera as the listener, where the figure, the car and the
//! tram are and what they do, and the ground under the figure (by `grounds`).
SSoundFrame citySoundFrame(const CCityScene& scene, const CGroundSounds& grounds);

//! Where the city's fountains stand, on its ground.
std::vector<irr::core::vector3df> cityFountains();
