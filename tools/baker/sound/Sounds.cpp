#include "Bakers.h"
#include "CBakery.h"
#include "SoundSynth.h"
#include "city/CCityRandom.h"
#include "kestrovaMedia.h"

#include <cmath>
#include <iterator>
#include <utility>

using namespace irr;
namespace media = kestrova::media;

namespace
{
const f32 Rate = f32(media::SoundRate);
const f32 TwoPi = 2.f * core::PI;

//! White noise from -1 to 1.
std::vector<f32> noise(CCityRandom& random, u32 frames)
{
	std::vector<f32> samples(frames);
	for (f32& s : samples)
		s = random.range(-1.f, 1.f);
	return samples;
}

//! White noise through a filter, running round a loop of that many frames.
std::vector<f32> loopedNoise(CCityRandom& random, u32 frames, CBiquad filter)
{
	std::vector<f32> samples = noise(random, frames);
	filter.runLooped(samples);
	return samples;
}

//! Adds a short burst at `at` seconds into a loop, wrapping round its end so that the loop stays whole.
void addWrapped(std::vector<f32>& loop, f32 at, const std::vector<f32>& burst, f32 gain)
{
	const u32 start = soundFrames(at);
	for (u32 i = 0; i < burst.size(); ++i)
		loop[(start + i) % loop.size()] += gain * burst[i];
}

//! Adds the sound to the archive, its loudest sample at `peak`.
void addSound(CBakery& bakery, const char* name, SSoundSamples sound, f32 peak)
{
	normalize(sound, peak);
	bakery.addFile(name, encodeWav(sound));
}

//! A footstep's sound: what the heel strikes with, from the first sample on, so that it is heard the
//! moment the foot is planted.
struct SStepKind
{
	const char* const* Names;
	f32 Seconds;
	//! The crack of the strike: its band and how fast it dies away.
	f32 CrackHertz, CrackQ, CrackDecay;
	//! The thump of the body's weight landing.
	f32 ThumpHertz, ThumpGain;
	//! What follows: the sole rolling on grit or grass, its band, loudness and length.
	f32 RollHertz, RollGain, RollSeconds;
	//! Grains of the roll: many for grass, none for a smooth surface.
	u32 Grains;
};

SSoundSamples footstep(const SStepKind& kind, CCityRandom& random)
{
	SSoundSamples sound(1, kind.Seconds);
	std::vector<f32>& out = sound.Channels[0];
	const u32 frames = sound.frames();

	std::vector<f32> crack = noise(random, frames);
	CBiquad::bandPass(kind.CrackHertz * random.range(0.85f, 1.15f), kind.CrackQ).run(crack);
	std::vector<f32> roll = noise(random, frames);
	CBiquad::lowPass(kind.RollHertz).run(roll);
	// Toes follow the heel a little later, more softly.
	const f32 toe = random.range(0.035f, 0.06f);
	const f32 thumpHertz = kind.ThumpHertz * random.range(0.9f, 1.1f);
	for (u32 i = 0; i < frames; ++i)
	{
		const f32 t = f32(i) / Rate;
		f32 s = crack[i] * (std::exp(-t / kind.CrackDecay) +
			(t > toe ? 0.5f * std::exp(-(t - toe) / kind.CrackDecay) : 0.f));
		s += kind.ThumpGain * std::sin(TwoPi * thumpHertz * t) * std::exp(-t / 0.025f);
		const f32 rolling = t < kind.RollSeconds ? std::sin(core::PI * t / kind.RollSeconds) : 0.f;
		s += kind.RollGain * roll[i] * rolling;
		out[i] = s;
	}
	for (u32 g = 0; g < kind.Grains; ++g)
	{
		const u32 at = u32(random.range(0.f, kind.RollSeconds) * Rate);
		const f32 gain = random.range(0.1f, 0.4f) * (1.f - f32(at) / (kind.RollSeconds * Rate));
		for (u32 i = 0; i < 40 && at + i < frames; ++i)
			out[at + i] += gain * random.range(-1.f, 1.f) * std::exp(-f32(i) / 8.f);
	}
	// A short fade keeps the end from clicking.
	const u32 fade = soundFrames(0.01f);
	for (u32 i = 0; i < fade; ++i)
		out[frames - 1 - i] *= f32(i) / f32(fade);
	return sound;
}

void bakeFootsteps(CBakery& bakery)
{
	const SStepKind kinds[] = {
		// Leather on setts: a hard, bright crack and a little grit.
		{media::StepsCobbles, 0.2f, 2600.f, 1.2f, 0.012f, 110.f, 0.5f, 3000.f, 0.08f, 0.08f, 6},
		// On asphalt: duller, a scuff after it.
		{media::StepsAsphalt, 0.22f, 1200.f, 0.9f, 0.018f, 90.f, 0.6f, 1800.f, 0.15f, 0.12f, 0},
		// On the lawn: a soft thud and the rustle of grass.
		{media::StepsLawn, 0.26f, 700.f, 0.7f, 0.02f, 70.f, 0.35f, 4000.f, 0.12f, 0.2f, 60},
	};
	CCityRandom random(0x57E95u);
	for (const SStepKind& kind : kinds)
		for (u32 variant = 0; variant < std::size(media::StepsCobbles); ++variant)
		{
			SSoundSamples step = footstep(kind, random);
			// The step first, then its loudness, in that order from the one sequence.
			addSound(bakery, kind.Names[variant], std::move(step), random.range(0.55f, 0.7f));
		}
}

//! An engine's firing at the idle's pace, with the exhaust's rumble: each part repeats a whole number of
//! times in the loop, so that it joins without a break, and pitching the loop up speeds every part alike.
void bakeCarEngine(CBakery& bakery)
{
	SSoundSamples sound(1, 1.f);
	std::vector<f32>& out = sound.Channels[0];
	CCityRandom random(0xCA7u);
	const std::vector<f32> exhaust = loopedNoise(random, sound.frames(), CBiquad::lowPass(400.f));
	// Four cylinders at 1200 turns a minute fire 40 times a second.
	const f32 firing = 40.f;
	const f32 harmonics[] = {1.f, 0.7f, 0.45f, 0.5f, 0.2f, 0.15f, 0.1f, 0.08f};
	for (u32 i = 0; i < sound.frames(); ++i)
	{
		const f32 t = f32(i) / Rate;
		f32 s = 0.f;
		for (u32 h = 0; h < std::size(harmonics); ++h)
			s += harmonics[h] * std::sin(TwoPi * firing * f32(h + 1) * t + f32(h));
		// Half the firing rate: one cylinder a little weaker, as in any old engine.
		s += 0.3f * std::sin(TwoPi * firing * 0.5f * t);
		const f32 pulse = std::pow(0.5f + 0.5f * std::sin(TwoPi * firing * t), 4.f);
		out[i] = s + 2.5f * exhaust[i] * (0.4f + pulse);
	}
	addSound(bakery, media::CarEngine, sound, 0.7f);
}

//! The tram rolling: the motors' hum and whine, the wheels on the rails and a joint in the rail under each
//! bogie now and then, all repeating within the loop.
void bakeTramHum(CBakery& bakery)
{
	const f32 seconds = 3.f;
	SSoundSamples sound(1, seconds);
	std::vector<f32>& out = sound.Channels[0];
	CCityRandom random(0x7A4u);
	const std::vector<f32> rolling = loopedNoise(random, sound.frames(), CBiquad::lowPass(250.f));
	const std::vector<f32> rail = loopedNoise(random, sound.frames(), CBiquad::bandPass(1800.f, 4.f));
	for (u32 i = 0; i < sound.frames(); ++i)
	{
		const f32 t = f32(i) / Rate;
		out[i] = 0.5f * std::sin(TwoPi * 100.f * t) + 0.25f * std::sin(TwoPi * 200.f * t) +
			0.12f * std::sin(TwoPi * 300.f * t) + 0.05f * std::sin(TwoPi * 733.f * t) + 3.f * rolling[i] +
			0.4f * rail[i] * (0.7f + 0.3f * std::sin(TwoPi * t / seconds));
	}
	// Two bogies over a rail joint: a pair of knocks twice a loop.
	std::vector<f32> knock = noise(random, soundFrames(0.05f));
	CBiquad::lowPass(600.f).run(knock);
	for (u32 i = 0; i < knock.size(); ++i)
		knock[i] *= std::exp(-f32(i) / (0.01f * Rate));
	for (f32 at : {0.2f, 0.45f, 1.7f, 1.95f})
		addWrapped(out, at, knock, 6.f);
	addSound(bakery, media::TramHum, sound, 0.6f);
}

//! A tram's bell struck twice: a bell's partials, out of tune with each other, the high ones dying first.
void bakeTramBell(CBakery& bakery)
{
	SSoundSamples sound(1, 1.6f);
	std::vector<f32>& out = sound.Channels[0];
	const f32 base = 1250.f;
	struct SPartial
	{
		f32 Ratio, Gain, Decay;
	};
	const SPartial partials[] = {{0.5f, 0.3f, 0.3f}, {1.f, 1.f, 0.3f}, {1.19f, 0.4f, 0.25f}, {1.5f, 0.35f, 0.2f},
		{2.f, 0.5f, 0.15f}, {2.76f, 0.3f, 0.1f}, {5.4f, 0.15f, 0.05f}};
	for (f32 strike : {0.f, 0.32f})
		for (u32 i = soundFrames(strike); i < sound.frames(); ++i)
		{
			const f32 t = f32(i) / Rate - strike;
			for (const SPartial& p : partials)
				out[i] += p.Gain * std::sin(TwoPi * base * p.Ratio * t) * std::exp(-t / p.Decay);
		}
	addSound(bakery, media::TramBell, sound, 0.8f);
}

//! Water falling into a basin: a rush of broad noise and many drops splashing, placed round the loop.
void bakeFountain(CBakery& bakery)
{
	const f32 seconds = 4.f;
	SSoundSamples sound(1, seconds);
	std::vector<f32>& out = sound.Channels[0];
	CCityRandom random(0xF0u);
	const std::vector<f32> rush = loopedNoise(random, sound.frames(), CBiquad::bandPass(900.f, 0.5f));
	const std::vector<f32> hiss = loopedNoise(random, sound.frames(), CBiquad::highPass(3000.f));
	for (u32 i = 0; i < sound.frames(); ++i)
		out[i] = rush[i] + 0.3f * hiss[i];
	for (u32 drop = 0; drop < 400; ++drop)
	{
		// A drop rings at a pitch that rises as its bubble closes.
		const f32 hertz = random.range(500.f, 2500.f);
		std::vector<f32> ring(soundFrames(0.03f));
		for (u32 i = 0; i < ring.size(); ++i)
		{
			const f32 t = f32(i) / Rate;
			ring[i] = std::sin(TwoPi * hertz * t * (1.f + 8.f * t)) * std::exp(-t / 0.008f);
		}
		addWrapped(out, random.range(0.f, seconds), ring, random.range(0.05f, 0.3f));
	}
	addSound(bakery, media::FountainWater, sound, 0.6f);
}

//! The town's air: wind rising and falling, unlike in each ear, and a few birds far off.
void bakeAir(CBakery& bakery)
{
	const f32 seconds = 8.f;
	SSoundSamples sound(2, seconds);
	CCityRandom random(0xA1Au);
	for (u32 c = 0; c < 2; ++c)
	{
		std::vector<f32> wind = loopedNoise(random, sound.frames(), CBiquad::lowPass(350.f));
		CBiquad::highPass(60.f).runLooped(wind);
		for (u32 i = 0; i < sound.frames(); ++i)
		{
			// Gusts a whole number of times a loop.
			const f32 phase = TwoPi * f32(i) / f32(sound.frames());
			sound.Channels[c][i] = wind[i] * (1.f + 0.5f * std::sin(phase + f32(c)) + 0.3f * std::sin(3.f * phase));
		}
	}
	for (u32 bird = 0; bird < 7; ++bird)
	{
		// A chirp falls from its pitch in a tenth of a second or so.
		const f32 hertz = random.range(3000.f, 5000.f), length = random.range(0.06f, 0.14f);
		std::vector<f32> chirp(soundFrames(length));
		for (u32 i = 0; i < chirp.size(); ++i)
		{
			const f32 t = f32(i) / Rate;
			chirp[i] = std::sin(TwoPi * hertz * t * (1.f - 1.5f * t)) * std::sin(core::PI * t / length);
		}
		const f32 at = random.range(0.f, seconds), left = random.range(0.f, 1.f);
		addWrapped(sound.Channels[0], at, chirp, 0.04f * left);
		addWrapped(sound.Channels[1], at, chirp, 0.04f * (1.f - left));
	}
	addSound(bakery, media::Air, sound, 0.3f);
}
}

void bakeSounds(CBakery& bakery)
{
	bakeFootsteps(bakery);
	bakeCarEngine(bakery);
	bakeTramHum(bakery);
	bakeTramBell(bakery);
	bakeFountain(bakery);
	bakeAir(bakery);
}
