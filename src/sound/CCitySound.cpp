#include "CCitySound.h"

#include "kestrovaMedia.h"
#include "kestrovaWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace irr;
namespace media = kestrova::media;

namespace
{
//! How loud each sound plays, and within how many world units (40 to the metre) it is heard at full
//! loudness; past that it halves with each doubling of the distance.
const f32 AirGain = 0.5f;
const f32 StepGain = 0.8f, StepReach = 160.f;
const f32 EngineReach = 200.f;
const f32 TramReach = 600.f;
const f32 FountainGain = 0.7f, FountainReach = 160.f;
//! The engine's pitch and loudness at idle and how they grow with each world unit a frame of speed, and
//! the highest pitch.
const f32 EngineIdleGain = 0.45f, EngineGainPerSpeed = 0.08f;
const f32 EnginePitchPerSpeed = 0.25f, EngineTopPitch = 3.f;

//! OpenAL's frame is right-handed, the engine's left-handed: Z runs the other way.
void toAl(const core::vector3df& v, ALfloat* out)
{
	out[0] = v.X;
	out[1] = v.Y;
	out[2] = -v.Z;
}

void place(ALuint source, const core::vector3df& at)
{
	ALfloat v[3];
	toAl(at, v);
	alSourcefv(source, AL_POSITION, v);
}

void playIfStopped(ALuint source)
{
	ALint state = AL_STOPPED;
	alGetSourcei(source, AL_SOURCE_STATE, &state);
	if (state != AL_PLAYING)
		alSourcePlay(source);
}

//! Opens the default audio device and makes a context current on it; false when there is none.
//! OpenAL's back-ends, and the sound libraries under them, report on standard error every device they
//! fail to open, a dozen lines on a machine without sound; the program says in one line what it came to.
bool openDevice(ALCdevice*& device, ALCcontext*& context)
{
	std::fflush(stderr);
	const int saved = dup(STDERR_FILENO);
	const int nowhere = open("/dev/null", O_WRONLY);
	if (saved >= 0 && nowhere >= 0)
		dup2(nowhere, STDERR_FILENO);
	device = alcOpenDevice(nullptr);
	context = device ? alcCreateContext(device, nullptr) : nullptr;
	const bool current = context && alcMakeContextCurrent(context);
	std::fflush(stderr);
	if (saved >= 0 && nowhere >= 0)
		dup2(saved, STDERR_FILENO);
	for (int fd : {saved, nowhere})
		if (fd >= 0)
			close(fd);
	return current;
}

//! Whether the frame `to` is reached in going from `from` to `now` in a loop that wraps round.
bool passes(f32 from, f32 now, f32 to)
{
	return from <= now ? from < to && to <= now : from < to || to <= now;
}
}

CCitySound::CCitySound(io::IFileSystem* fileSystem, const std::vector<core::vector3df>& fountains)
{
	if (!openDevice(Device, Context))
	{
		if (Context)
			alcDestroyContext(Context);
		Context = nullptr;
		std::fprintf(stderr, "kestrova: no audio device could be opened; the town stays silent\n");
		return;
	}
	// Nothing here moves fast enough to be heard shifting in pitch.
	alDopplerFactor(0.f);

	std::vector<const char*> missing;
	for (u32 ground = 0; ground < media::EGS_COUNT; ++ground)
		for (u32 i = 0; i < std::size(media::StepsCobbles); ++i)
			StepBuffers[ground][i] = loadBuffer(fileSystem, media::Steps[ground][i], missing);
	for (ALuint& source : StepSources)
		source = addSource(0, false, StepReach);
	if (const ALuint engine = loadBuffer(fileSystem, media::CarEngine, missing))
		Engine = addSource(engine, true, EngineReach);
	if (const ALuint hum = loadBuffer(fileSystem, media::TramHum, missing))
		TramHum = addSource(hum, true, TramReach);
	if (const ALuint bell = loadBuffer(fileSystem, media::TramBell, missing))
		TramBell = addSource(bell, false, TramReach);

	if (const ALuint water = loadBuffer(fileSystem, media::FountainWater, missing))
		for (const core::vector3df& at : fountains)
		{
			const ALuint source = addSource(water, true, FountainReach);
			alSourcef(source, AL_GAIN, FountainGain);
			place(source, at);
			alSourcePlay(source);
		}
	if (const ALuint air = loadBuffer(fileSystem, media::Air, missing))
	{
		// Everywhere: it moves with the listener, its two channels straight to the two ears.
		const ALuint source = addSource(air, true, 1.f);
		alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
		alSourcef(source, AL_GAIN, AirGain);
		alSourcePlay(source);
	}

	// An archive of the pictures and meshes alone is whole: it runs silent without a word.
	const bool noneThere = std::none_of(std::begin(media::Sounds), std::end(media::Sounds),
		[fileSystem](const char* name) { return fileSystem->existFile(name); });
	if (!missing.empty() && !noneThere)
	{
		std::string names;
		for (const char* name : missing)
			names += (names.empty() ? "" : ", ") + std::string(name);
		std::fprintf(stderr, "kestrova: sounds missing or damaged in %s, played without: %s\n", media::Archive,
			names.c_str());
	}
}

CCitySound::~CCitySound()
{
	if (!Context)
	{
		if (Device)
			alcCloseDevice(Device);
		return;
	}
	alDeleteSources(ALsizei(Sources.size()), Sources.data());
	alDeleteBuffers(ALsizei(Buffers.size()), Buffers.data());
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(Context);
	alcCloseDevice(Device);
}

ALuint CCitySound::loadBuffer(io::IFileSystem* fileSystem, const char* name, std::vector<const char*>& missing)
{
	SDecodedSound sound;
	if (!loadSound(fileSystem, name, sound))
	{
		missing.push_back(name);
		return 0;
	}
	ALuint buffer = 0;
	alGenBuffers(1, &buffer);
	alBufferData(buffer, sound.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.Samples.data(),
		ALsizei(sound.Samples.size() * sizeof(short)), ALsizei(sound.Rate));
	Buffers.push_back(buffer);
	return buffer;
}

ALuint CCitySound::addSource(ALuint buffer, bool looping, f32 reference)
{
	ALuint source = 0;
	alGenSources(1, &source);
	alSourcei(source, AL_BUFFER, ALint(buffer));
	alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
	alSourcef(source, AL_REFERENCE_DISTANCE, reference);
	Sources.push_back(source);
	return source;
}

void CCitySound::update(const SSoundFrame& frame)
{
	if (!Context)
		return;
	ALfloat at[3], orientation[6];
	toAl(frame.ListenerAt, at);
	toAl(frame.ListenerFront, orientation);
	toAl(frame.ListenerUp, orientation + 3);
	alListenerfv(AL_POSITION, at);
	alListenerfv(AL_ORIENTATION, orientation);
	updateSteps(frame);
	updateCar(frame);
	updateTram(frame);
}

void CCitySound::updateSteps(const SSoundFrame& frame)
{
	const bool walking = frame.HasFigure && frame.Walking;
	if (walking && WasWalking)
		for (f32 contact : kestrova::figure::FootContacts)
		{
			const ALuint buffer = StepBuffers[frame.Ground][NextStep % std::size(media::StepsCobbles)];
			if (!passes(LastFigureFrame, frame.FigureFrame, contact) || !buffer)
				continue;
			const ALuint source = StepSources[NextStep % std::size(StepSources)];
			++NextStep;
			alSourceStop(source);
			alSourcei(source, AL_BUFFER, ALint(buffer));
			alSourcef(source, AL_GAIN, StepGain);
			place(source, frame.FigureAt);
			alSourcePlay(source);
		}
	WasWalking = walking;
	LastFigureFrame = frame.FigureFrame;
}

void CCitySound::updateCar(const SSoundFrame& frame)
{
	if (!Engine)
		return;
	if (!frame.HasCar)
	{
		alSourceStop(Engine);
		return;
	}
	const f32 speed = std::fabs(frame.CarSpeed);
	place(Engine, frame.CarAt);
	alSourcef(Engine, AL_PITCH, core::min_(1.f + EnginePitchPerSpeed * speed, EngineTopPitch));
	alSourcef(Engine, AL_GAIN, core::min_(EngineIdleGain + EngineGainPerSpeed * speed, 1.f));
	playIfStopped(Engine);
}

void CCitySound::updateTram(const SSoundFrame& frame)
{
	const bool moving = frame.HasTram && TramSeen && frame.TramAt != LastTramAt;
	// Within a run the tram only goes farther from its start; back nearer it, it has begun its run again.
	const core::vector3df& start = kestrova::world::TramStart;
	const bool setsOff = moving && (!TramMoving ||
		frame.TramAt.getDistanceFromSQ(start) < LastTramAt.getDistanceFromSQ(start));
	TramSeen = frame.HasTram;
	LastTramAt = frame.TramAt;
	TramMoving = moving;
	if (TramBell)
	{
		place(TramBell, frame.TramAt);
		if (setsOff)
		{
			alSourceStop(TramBell);
			alSourcePlay(TramBell);
		}
	}
	if (!TramHum)
		return;
	place(TramHum, frame.TramAt);
	if (moving)
		playIfStopped(TramHum);
	else
		alSourcePause(TramHum);
}

void CCitySound::toggleMuted()
{
	Muted = !Muted;
	updateListenerGain();
}

void CCitySound::setHeard(bool heard)
{
	if (heard == Heard)
		return;
	Heard = heard;
	updateListenerGain();
}

void CCitySound::updateListenerGain()
{
	if (Context)
		alListenerf(AL_GAIN, Muted || !Heard ? 0.f : 1.f);
}
