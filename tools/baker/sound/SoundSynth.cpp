/*
 * Provides sample buffers, biquad filters, levelling and WAV encoding for synthesized sound. The
 * filter factories work out coefficients for a frequency and q; the filter is then fed samples in
 * order and remembers the last two inputs and outputs. That memory carries over between calls, so
 * separate channels need separate filters.
 */
#include "SoundSynth.h"

#include "kestrovaMedia.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace irr;

SSoundSamples::SSoundSamples(u32 channels, f32 seconds)
	: Channels(channels, std::vector<f32>(soundFrames(seconds), 0.f))
{
}

u32 soundFrames(f32 seconds)
{
	return u32(std::lround(f64(seconds) * kestrova::media::SoundRate));
}

CBiquad::CBiquad(f64 b0, f64 b1, f64 b2, f64 a0, f64 a1, f64 a2)
	: B0(f32(b0 / a0)), B1(f32(b1 / a0)), B2(f32(b2 / a0)), A1(f32(a1 / a0)), A2(f32(a2 / a0))
{
}

namespace
{
struct SCookbook
{
	f64 Cos, Alpha;
};

SCookbook cookbook(f32 hertz, f32 q)
{
	// The frequency as an angle per sample; hertz must stay below half of SoundRate.
	const f64 w = 2.0 * core::PI64 * hertz / kestrova::media::SoundRate;
	return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}

CBiquad CBiquad::lowPass(f32 hertz, f32 q)
{
	const SCookbook c = cookbook(hertz, q);
	return CBiquad((1 - c.Cos) / 2, 1 - c.Cos, (1 - c.Cos) / 2, 1 + c.Alpha, -2 * c.Cos, 1 - c.Alpha);
}

CBiquad CBiquad::highPass(f32 hertz, f32 q)
{
	const SCookbook c = cookbook(hertz, q);
	return CBiquad((1 + c.Cos) / 2, -(1 + c.Cos), (1 + c.Cos) / 2, 1 + c.Alpha, -2 * c.Cos, 1 - c.Alpha);
}

CBiquad CBiquad::bandPass(f32 hertz, f32 q)
{
	const SCookbook c = cookbook(hertz, q);
	// Scaled so that the centre frequency passes at gain 1.
	return CBiquad(c.Alpha, 0, -c.Alpha, 1 + c.Alpha, -2 * c.Cos, 1 - c.Alpha);
}

f32 CBiquad::step(f32 x)
{
	const f32 y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
	X2 = X1;
	X1 = x;
	Y2 = Y1;
	Y1 = y;
	return y;
}

void CBiquad::run(std::vector<f32>& samples)
{
	for (f32& s : samples)
		s = step(s);
}

void CBiquad::runLooped(std::vector<f32>& samples)
{
	// The first pass only warms up the filter's memory; the second then starts as if the sound had
	// just played, so the loop's end runs smoothly into its start.
	for (f32 s : samples)
		step(s);
	run(samples);
}

void normalize(SSoundSamples& sound, f32 peak)
{
	f32 loudest = 0.f;
	for (const std::vector<f32>& channel : sound.Channels)
		for (f32 s : channel)
			loudest = std::max(loudest, std::fabs(s));
	// Silence has no peak to scale by and would divide by zero.
	if (loudest <= 0.f)
		return;
	// One gain for all channels keeps their balance.
	for (std::vector<f32>& channel : sound.Channels)
		for (f32& s : channel)
			s *= peak / loudest;
}

namespace
{
void put(std::vector<unsigned char>& out, std::uint32_t value, u32 bytes)
{
	// Lowest byte first, as WAV requires.
	for (u32 i = 0; i < bytes; ++i)
		out.push_back((unsigned char)(value >> (8 * i)));
}

void putTag(std::vector<unsigned char>& out, const char* tag)
{
	for (u32 i = 0; i < 4; ++i)
		out.push_back((unsigned char)tag[i]);
}
}

std::vector<unsigned char> encodeWav(const SSoundSamples& sound)
{
	const u32 channels = u32(sound.Channels.size());
	const u32 blockAlign = 2 * channels;
	const u32 dataBytes = sound.frames() * blockAlign;
	std::vector<unsigned char> out;
	out.reserve(44 + dataBytes);
	putTag(out, "RIFF");
	// The size leaves out the file's first 8 bytes: 100 stereo frames make 400 data bytes and 436
	// here.
	put(out, 36 + dataBytes, 4);
	putTag(out, "WAVE");
	putTag(out, "fmt ");
	put(out, 16, 4);
	put(out, 1, 2); // PCM
	put(out, channels, 2);
	put(out, kestrova::media::SoundRate, 4);
	put(out, kestrova::media::SoundRate * blockAlign, 4);
	put(out, blockAlign, 2);
	put(out, 16, 2);
	putTag(out, "data");
	put(out, dataBytes, 4);
	for (u32 i = 0; i < sound.frames(); ++i)
		for (const std::vector<f32>& channel : sound.Channels)
		{
			const f32 s = core::clamp(channel[i], -1.f, 1.f);
			// Only the low two bytes go out, which hold the 16-bit two's complement: -1 gives
			// -32767, bytes 01 80 in hex.
			put(out, std::uint32_t(std::int32_t(std::lround(s * 32767.f))), 2);
		}
	return out;
}
