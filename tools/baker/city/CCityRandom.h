#pragma once

#include <irrlicht.h>

#include <cstdint>

//! A small random sequence from a fixed seed (SplitMix64): the same numbers on every
//! machine, so every bake of the city is alike.
class CCityRandom
{
public:
	explicit CCityRandom(std::uint64_t seed) : State(seed) {}

	std::uint64_t next()
	{
		std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
		z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
		z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
		return z ^ (z >> 31);
	}

	//! In [0, 1).
	irr::f32 unit() { return irr::f32(next() >> 40) / irr::f32(1u << 24); }

	irr::f32 range(irr::f32 low, irr::f32 high) { return low + (high - low) * unit(); }

	//! In [0, count).
	irr::u32 below(irr::u32 count) { return irr::u32(next() % count); }

	bool chance(irr::f32 probability) { return unit() < probability; }

private:
	std::uint64_t State;
};
