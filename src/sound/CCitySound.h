#pragma once

#include "SSoundFrame.h"
#include "SoundDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <irrlicht.h>

#include <iterator>
#include <vector>

//! The town heard from the camera: the figure's footsteps, the car's engine, the tram's hum and bell, each
//! fountain's water and the air, played in 3D through OpenAL, which mixes on a thread of its own; a frame
//! only moves the listener and the sources. Opens the default audio device and reads its sounds through the
//! file system it is given (the checked archive). Without a device, or without a sound, it says so in one
//! line on standard error and plays on without it; an archive without any sound is silent without a word.
//! The device is asked for once, at the start, and never waited for. Owns its device, context, buffers and
//! sources.
class CCitySound
{
public:
	//! `fountains`: where each fountain stands.
	CCitySound(irr::io::IFileSystem* fileSystem, const std::vector<irr::core::vector3df>& fountains);
	~CCitySound();

	CCitySound(const CCitySound&) = delete;
	CCitySound& operator=(const CCitySound&) = delete;

	//! Whether an audio device plays.
	bool isOpen() const { return Context != nullptr; }

	//! Places the listener and the sources, starts and stops what the frame asks for.
	void update(const SSoundFrame& frame);

	//! All sound off, or on again.
	void toggleMuted();
	bool isMuted() const { return Muted; }
	//! Nothing is heard while the window is inactive, as nothing is drawn then.
	void setHeard(bool heard);

private:
	//! A buffer of the named sound, 0 when it is missing (and its name added to `missing`).
	ALuint loadBuffer(irr::io::IFileSystem* fileSystem, const char* name, std::vector<const char*>& missing);
	//! A source for a buffer (0 for one given later), looping or not, at full loudness within `reference`
	//! world units.
	ALuint addSource(ALuint buffer, bool looping, irr::f32 reference);
	void updateListenerGain();
	void updateSteps(const SSoundFrame& frame);
	void updateCar(const SSoundFrame& frame);
	void updateTram(const SSoundFrame& frame);

	ALCdevice* Device = nullptr;
	ALCcontext* Context = nullptr;
	std::vector<ALuint> Buffers;
	std::vector<ALuint> Sources;

	ALuint StepBuffers[kestrova::media::EGS_COUNT][std::size(kestrova::media::StepsCobbles)] = {};
	ALuint StepSources[4] = {};
	irr::u32 NextStep = 0;
	bool WasWalking = false;
	irr::f32 LastFigureFrame = 0.f;

	ALuint Engine = 0;
	ALuint TramHum = 0;
	ALuint TramBell = 0;
	bool TramSeen = false;
	bool TramMoving = false;
	irr::core::vector3df LastTramAt;

	bool Muted = false;
	bool Heard = true;
};
