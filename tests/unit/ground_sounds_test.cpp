// The ground under the figure, as its footsteps hear it: each kind of open ground of the city's plan sounds
// as the contract says its texture does, at the middle of every patch of it in the baked city.
#include "CBuiltScene.h"
#include "CGroundSounds.h"
#include "city/CityLayout.h"
#include "kestrovaMedia.h"

#include <gtest/gtest.h>

using namespace irr;
namespace media = kestrova::media;

TEST(GroundSounds, EachPatchOfGroundSoundsAsItsKind)
{
	CBuiltScene built(KESTROVA_ARCHIVE);
	ASSERT_TRUE(built.City->getCityMesh() && built.City->getCityNode());
	const CGroundSounds grounds(built.City->getCityMesh()->getMesh(0),
		built.City->getCityNode()->getRelativeTransformation());

	struct SCase
	{
		ECityGround Kind;
		media::E_GROUND_SOUND Sound;
	};
	const SCase cases[] = {{ECG_SQUARE, media::EGS_COBBLES}, {ECG_PAVEMENT, media::EGS_COBBLES},
		{ECG_PLATFORM, media::EGS_COBBLES}, {ECG_ASPHALT, media::EGS_ASPHALT}, {ECG_LANE, media::EGS_ASPHALT},
		{ECG_CROSSING, media::EGS_ASPHALT}, {ECG_TRACK, media::EGS_ASPHALT}, {ECG_LAWN, media::EGS_LAWN},
		{ECG_PATH, media::EGS_LAWN}};
	const SCityLayout& city = cityLayout();
	for (const SCase& c : cases)
	{
		u32 patches = 0;
		for (const SCityPatch& patch : city.Patches)
		{
			if (patch.Kind != c.Kind)
				continue;
			++patches;
			const core::vector2df middle = patch.Area.getCenter();
			const core::vector3df at = city.Frame.toWorld(middle.X, middle.Y, CityGroundHeight);
			// Where none were known, the answer would be the one asked to fall back on.
			EXPECT_EQ(grounds.soundAt(at, media::EGS_COUNT), c.Sound) << "ground kind " << c.Kind << " at " <<
				middle.X << ", " << middle.Y;
		}
		EXPECT_GT(patches, 0u) << "ground kind " << c.Kind;
	}
	// Far outside the city there is no ground to hear.
	EXPECT_EQ(grounds.soundAt(core::vector3df(1e6f, 0.f, 1e6f), media::EGS_COUNT), media::EGS_COUNT);
	// The figure starts on the market square's setts.
	EXPECT_EQ(grounds.soundAt(kestrova::world::FigureSpawn, media::EGS_COUNT), media::EGS_COBBLES);
}
