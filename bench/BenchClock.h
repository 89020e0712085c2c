#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

//! Seconds on the steady clock, and the median of a number of readings.
using CBenchClock = std::chrono::steady_clock;

inline double secondsSince(CBenchClock::time_point start)
{
	return std::chrono::duration<double>(CBenchClock::now() - start).count();
}

inline double median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}
