#pragma once

#include "kestrovaMedia.h"

#include <iterator>
#include <vector>

//! Every entry the baker writes: the pictures, meshes and fonts, and the sounds.
inline std::vector<const char*> bakedEntries()
{
	std::vector<const char*> entries(std::begin(kestrova::media::Entries), std::end(kestrova::media::Entries));
	entries.insert(entries.end(), std::begin(kestrova::media::Sounds), std::end(kestrova::media::Sounds));
	return entries;
}
