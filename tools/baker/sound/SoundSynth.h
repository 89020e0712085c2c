#pragma once

#include <irrlicht.h>

#include <vector>

// The tools every baked sound is made with: samples as floats from -1 to 1 at kestrova::media::SoundRate,
// filters that also run over a loop's join, and the WAV file the archive stores.

//! A sound's channels, each as long as the first.
struct SSoundSamples
{
	std::vector<std::vector<irr::f32>> Channels;

	SSoundSamples(irr::u32 channels, irr::f32 seconds);
	irr::u32 frames() const { return irr::u32(Channels[0].size()); }
};

//! Seconds as frames at the archive's rate.
irr::u32 soundFrames(irr::f32 seconds);

//! A second-order filter (the Audio EQ Cookbook's low-pass, high-pass and band-pass).
class CBiquad
{
public:
	static CBiquad lowPass(irr::f32 hertz, irr::f32 q = 0.707f);
	static CBiquad highPass(irr::f32 hertz, irr::f32 q = 0.707f);
	static CBiquad bandPass(irr::f32 hertz, irr::f32 q);

	irr::f32 step(irr::f32 x);

	//! Filters the samples in place, from silence before them.
	void run(std::vector<irr::f32>& samples);
	//! Filters a loop in place as if it had been playing round before: the filter runs over it once to
	//! settle, then again, so that its end leads into its start.
	void runLooped(std::vector<irr::f32>& samples);

private:
	CBiquad(irr::f64 b0, irr::f64 b1, irr::f64 b2, irr::f64 a0, irr::f64 a1, irr::f64 a2);

	irr::f32 B0, B1, B2, A1, A2;
	irr::f32 X1 = 0.f, X2 = 0.f, Y1 = 0.f, Y2 = 0.f;
};

//! Scales every channel together so that the loudest sample reaches `peak` (below 1: none clips).
void normalize(SSoundSamples& sound, irr::f32 peak);

//! The sound as a RIFF WAVE file, 16-bit PCM, channels interleaved.
std::vector<unsigned char> encodeWav(const SSoundSamples& sound);
