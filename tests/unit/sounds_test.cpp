// The baked sounds, decoded as the program decodes them: each as long and as loud as its part asks, none
// clipped, a footstep heard from its first milliseconds, and every loop joining its end to its start without
// a click or a jump in level.
#include "CCheckedArchive.h"
#include "NullDeviceTest.h"
#include "SoundDecoder.h"
#include "kestrovaMedia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace irr;
namespace media = kestrova::media;

namespace
{
//! Root mean square of the samples [from, to) of every channel, from 0 to 1 for full scale.
double rms(const SDecodedSound& sound, unsigned from, unsigned to)
{
	double sum = 0.0;
	for (unsigned i = from * sound.Channels; i < to * sound.Channels; ++i)
		sum += double(sound.Samples[i]) * sound.Samples[i];
	return std::sqrt(sum / ((to - from) * sound.Channels)) / 32768.0;
}

double seconds(const SDecodedSound& sound, unsigned frames)
{
	return double(frames) / sound.Rate;
}

unsigned frames(const SDecodedSound& sound, double seconds)
{
	return unsigned(seconds * sound.Rate);
}

class BakedSoundTest : public NullSceneTest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(CCheckedArchive::mount(Device->getFileSystem(), KESTROVA_ARCHIVE));
	}

	SDecodedSound load(const char* name)
	{
		SDecodedSound sound;
		EXPECT_TRUE(loadSound(Device->getFileSystem(), name, sound)) << name;
		return sound;
	}
};

bool isStep(const std::string& name)
{
	return name.rfind("step_", 0) == 0;
}
}

// Each sound's length, channels, rate and loudness; none reaches full scale.
TEST_F(BakedSoundTest, EachSoundHasItsLengthLoudnessAndNoClipping)
{
	struct SCase
	{
		const char* Name;
		unsigned Channels;
		double MinSeconds, MaxSeconds;
		//! Bounds of the level over the whole sound (RMS, full scale 1).
		double MinLevel, MaxLevel;
	};
	std::vector<SCase> cases = {{media::CarEngine, 1, 0.5, 2.0, 0.1, 0.4}, {media::TramHum, 1, 2.0, 5.0, 0.1, 0.4},
		{media::TramBell, 1, 1.0, 2.5, 0.05, 0.4}, {media::FountainWater, 1, 2.0, 6.0, 0.08, 0.4},
		// The air is a quiet bed under the rest.
		{media::Air, 2, 4.0, 10.0, 0.02, 0.12}};
	for (const char* const* kind : {media::StepsCobbles, media::StepsAsphalt, media::StepsLawn})
		for (unsigned i = 0; i < std::size(media::StepsCobbles); ++i)
			cases.push_back({kind[i], 1, 0.1, 0.4, 0.03, 0.3});
	ASSERT_EQ(cases.size(), std::size(media::Sounds));

	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const SDecodedSound sound = load(c.Name);
		ASSERT_GT(sound.frames(), 0u);
		EXPECT_EQ(sound.Channels, c.Channels);
		EXPECT_EQ(sound.Rate, media::SoundRate);
		EXPECT_GE(seconds(sound, sound.frames()), c.MinSeconds);
		EXPECT_LE(seconds(sound, sound.frames()), c.MaxSeconds);
		const double level = rms(sound, 0, sound.frames());
		EXPECT_GE(level, c.MinLevel);
		EXPECT_LE(level, c.MaxLevel);
		const short peak = *std::max_element(sound.Samples.begin(), sound.Samples.end(),
			[](short a, short b) { return std::abs(a) < std::abs(b); });
		EXPECT_LT(std::abs(peak), 32000) << "clipped or at the edge of it";
	}
}

// A footstep is heard the moment the foot is planted: it rises to half its peak within 5 ms, then dies
// away, its last 20 ms far below its first.
TEST_F(BakedSoundTest, FootstepsStartAtTheirFirstSampleAndDieAway)
{
	for (const char* name : media::Sounds)
	{
		if (!isStep(name))
			continue;
		SCOPED_TRACE(name);
		const SDecodedSound sound = load(name);
		ASSERT_GT(sound.frames(), frames(sound, 0.05));
		int peak = 0, early = 0;
		for (unsigned i = 0; i < sound.frames(); ++i)
		{
			peak = std::max(peak, std::abs(int(sound.Samples[i])));
			if (i < frames(sound, 0.005))
				early = peak;
		}
		EXPECT_GE(early, peak / 2);
		const unsigned end = sound.frames();
		EXPECT_LT(rms(sound, end - frames(sound, 0.02), end), 0.1 * rms(sound, 0, frames(sound, 0.02)));
	}
}

// The same footstep twice in a row would show: the variants of a ground differ.
TEST_F(BakedSoundTest, FootstepVariantsDiffer)
{
	for (const char* const* kind : {media::StepsCobbles, media::StepsAsphalt, media::StepsLawn})
		for (unsigned i = 1; i < std::size(media::StepsCobbles); ++i)
			EXPECT_NE(load(kind[i - 1]).Samples, load(kind[i]).Samples) << kind[i];
}

// A loop played round again and again: the step from its last sample to its first is no bigger than its
// steps elsewhere, and its level at the end is its level at the start.
TEST_F(BakedSoundTest, LoopsJoinWithoutAClick)
{
	for (const char* name : media::SoundLoops)
	{
		SCOPED_TRACE(name);
		const SDecodedSound sound = load(name);
		const unsigned n = sound.frames(), channels = sound.Channels;
		ASSERT_GT(n, frames(sound, 0.2));
		for (unsigned c = 0; c < channels; ++c)
		{
			double sumSquares = 0.0;
			for (unsigned i = 1; i < n; ++i)
			{
				const double step = sound.Samples[i * channels + c] - sound.Samples[(i - 1) * channels + c];
				sumSquares += step * step;
			}
			const double typicalStep = std::sqrt(sumSquares / (n - 1));
			const double join = std::abs(sound.Samples[c] - sound.Samples[(n - 1) * channels + c]);
			EXPECT_LE(join, 4.0 * typicalStep) << "channel " << c;
		}
		const double start = rms(sound, 0, frames(sound, 0.1)), end = rms(sound, n - frames(sound, 0.1), n);
		EXPECT_NEAR(20.0 * std::log10(end / start), 0.0, 3.0) << "dB from the end to the start";
	}
}

// The bell rings out: a second after its strikes it has faded to a tenth of its loudness.
TEST_F(BakedSoundTest, BellFadesAfterItsStrikes)
{
	const SDecodedSound bell = load(media::TramBell);
	ASSERT_GT(bell.frames(), frames(bell, 1.5));
	EXPECT_LT(rms(bell, frames(bell, 1.3), frames(bell, 1.5)), 0.1 * rms(bell, 0, frames(bell, 0.5)));
}
