#pragma once

// What the controller tests share: a scene on the engine's null device, the events
// the demo hands on, and a tolerant comparison of engine vectors.

#include "NullDeviceTest.h"

#include <cstring>

inline irr::SEvent mouseMoveEvent(irr::s32 x, irr::s32 y)
{
	irr::SEvent event;
	std::memset(&event, 0, sizeof(event));
	event.EventType = irr::EET_MOUSE_INPUT_EVENT;
	event.MouseInput.Event = irr::EMIE_MOUSE_MOVED;
	event.MouseInput.X = x;
	event.MouseInput.Y = y;
	return event;
}

inline ::testing::AssertionResult vectorsNear(const char* actualText, const char* expectedText, const char*,
	const irr::core::vector3df& actual, const irr::core::vector3df& expected, irr::f32 tolerance)
{
	if (actual.equals(expected, tolerance))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
		<< actualText << " is (" << actual.X << ", " << actual.Y << ", " << actual.Z << "), "
		<< expectedText << " is (" << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
}

#define EXPECT_VECTOR_NEAR(actual, expected, tolerance) \
	EXPECT_PRED_FORMAT3(vectorsNear, actual, expected, tolerance)
