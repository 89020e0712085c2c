#include "CMs3dChecker.h"

#include "CByteReader.h"
#include "SFloatLimits.h"
#include "SWorkLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace
{
const std::size_t VertexSize = 15;
const std::size_t TriangleSize = 70;
const std::size_t MaterialSize = 361;
const std::size_t JointSize = 93;
const std::size_t KeyframeSize = 16;
// Offsets inside the records: a vertex's position, a triangle's vertex indices, its corners' normals and
// texture coordinates (three floats each of s, then of t) and its group, a material's four colours (ambient,
// diffuse, specular, emissive: 16 floats), its texture and alpha map names (128 bytes each), a joint's
// name and its parent's (32 bytes each) and its keyframe counts.
const std::size_t VertexPosition = 1;
const std::size_t TriangleIndices = 2;
const std::size_t TriangleNormals = 8;
const std::size_t TriangleS = 44;
const std::size_t TriangleT = 56;
const std::size_t TriangleGroup = 69;
const std::size_t MaterialColours = 32;
const std::size_t MaterialTexture = 105;
const std::size_t JointName = 1;
const std::size_t JointKeyframeCounts = 89;

//! Whether the joints' hierarchy, each joint below the first other joint of its parent's name, is no
//! deeper than the skinned mesh may recurse (which also turns away a joint below itself).
bool isShallow(const std::vector<std::string>& names, const std::vector<std::string>& parentNames)
{
	std::unordered_map<std::string, std::vector<std::size_t>> byName;
	for (std::size_t i = 0; i < names.size(); ++i)
		if (byName[names[i]].size() < 2)
			byName[names[i]].push_back(i);
	std::vector<int> parents(names.size(), -1);
	for (std::size_t i = 0; i < names.size(); ++i)
	{
		const auto found = byName.find(parentNames[i]);
		if (found != byName.end())
			for (std::size_t candidate : found->second)
				if (candidate != i)
				{
					parents[i] = int(candidate);
					break;
				}
	}
	// Levels below each joint's root, known once walked; walks stop at a known joint.
	std::vector<int> levels(names.size(), 0);
	for (std::size_t i = 0; i < names.size(); ++i)
	{
		std::vector<std::size_t> chain;
		int above = int(i);
		while (above >= 0 && levels[std::size_t(above)] == 0)
		{
			chain.push_back(std::size_t(above));
			if (chain.size() > std::size_t(SWorkLimits::MaxNesting))
				return false;
			above = parents[std::size_t(above)];
		}
		int level = above >= 0 ? levels[std::size_t(above)] : 0;
		for (auto joint = chain.rbegin(); joint != chain.rend(); ++joint)
		{
			levels[*joint] = ++level;
			if (level > SWorkLimits::MaxNesting)
				return false;
		}
	}
	return true;
}

//! Whether any of the floats after the first bytes of a corner is not a number.
bool hasNan(const std::string& corner, std::size_t first)
{
	for (std::size_t at = first; at + 4 <= corner.size(); at += 4)
	{
		float value;
		std::memcpy(&value, corner.data() + at, 4);
		if (std::isnan(value))
			return true;
	}
	return false;
}
}

bool CMs3dChecker::check(const std::vector<unsigned char>& data)
{
	CByteReader in(data);
	if (!in.need(14) || std::memcmp(in.here(), "MS3D000000", 10) != 0)
		return false;
	in.skip(10);
	const std::int32_t version = in.s32();
	if (version < 3 || version > 4)
		return false;

	const unsigned vertexCount = in.u16();
	const std::size_t vertices = in.pos();
	in.skip(VertexSize * vertexCount);
	const unsigned triangleCount = in.u16();
	const std::size_t triangles = in.pos();
	if (!in.skip(TriangleSize * triangleCount))
		return false;

	const unsigned groupCount = in.u16();
	std::vector<unsigned> groupMaterials;
	std::size_t groupedTriangles = 0;
	for (unsigned i = 0; i < groupCount; ++i)
	{
		in.skip(1);
		if (!in.hasTerminator(32))
			return false;
		in.skip(32);
		const unsigned count = in.u16();
		in.skip(2 * std::size_t(count));
		const unsigned material = in.u8();
		if (!in.ok())
			return false;
		groupMaterials.push_back(material == 255 ? 0 : material);
		groupedTriangles += count;
	}

	const unsigned materialCount = in.u16();
	for (unsigned i = 0; i < materialCount; ++i)
	{
		CByteReader material(data, in.pos() + MaterialColours);
		for (int j = 0; j < 16; ++j)
			if (!SFloatLimits::fits(material.f32(), SFloatLimits::MaxColourComponent))
				return false;
		material.seek(in.pos() + MaterialTexture);
		if (!material.hasTerminator(128) || !material.skip(128) || !material.hasTerminator(128) ||
			!in.skip(MaterialSize))
			return false;
	}

	// Frames per second (the loader takes at least one), current time, frame count.
	const float framesPerSecond = std::max(in.f32(), 1.0f);
	in.skip(8);
	const unsigned jointCount = in.u16();
	if (!in.ok())
		return false;
	std::vector<std::string> jointNames;
	std::vector<std::string> parentNames;
	for (unsigned i = 0; i < jointCount; ++i)
	{
		CByteReader joint(data, in.pos() + JointName);
		if (!joint.hasTerminator(32) || !joint.skip(32) || !joint.hasTerminator(32))
			return false;
		jointNames.emplace_back(reinterpret_cast<const char*>(&data[in.pos() + JointName]));
		parentNames.emplace_back(reinterpret_cast<const char*>(joint.here()));
		joint.seek(in.pos() + JointKeyframeCounts);
		const std::size_t keyframes = std::size_t(joint.u16()) + joint.u16();
		if (!joint.ok() || !in.skip(JointSize))
			return false;
		// Each key's time, in seconds, becomes a frame.
		for (std::size_t key = 0; key < keyframes; ++key)
		{
			const float time = in.f32();
			if (!in.skip(KeyframeSize - 4) || !SFloatLimits::fits(time * framesPerSecond - 1, SFloatLimits::MaxFrame))
				return false;
		}
	}

	if (jointCount && version == 4 && in.left() > 0)
	{
		in.skip(4);
		for (int group = 0; group < 4; ++group)
		{
			const std::uint32_t comments = in.u32();
			for (std::uint32_t i = 0; i < comments && in.ok(); ++i)
			{
				if (group != 3)
					in.skip(4);
				const std::int32_t length = in.s32();
				if (length < 0)
					return false;
				in.skip(std::size_t(length));
			}
		}
		if (in.ok() && in.left() > 0)
		{
			const std::int32_t subVersion = in.s32();
			in.skip((subVersion == 1 ? 6 : 10) * std::size_t(vertexCount));
		}
		if (in.ok() && in.left() > 0)
		{
			in.skip(4);
			in.skip(12 * std::size_t(jointCount));
		}
		if (in.ok() && in.left() > 0)
			in.skip(4);
		if (!in.ok())
			return false;
	}

	// The loader indexes vertices, groups and their mesh buffers (one per material, at least one) by
	// what the triangles say, and hands each group as many of the triangles' indices as it counts.
	const unsigned bufferCount = materialCount == 0 ? 1 : materialCount;
	if (groupedTriangles > triangleCount)
		return false;
	std::vector<std::uint64_t> corners(bufferCount);
	std::vector<std::uint64_t> distinct(bufferCount);
	std::unordered_set<std::string> seen;
	for (unsigned i = 0; i < triangleCount; ++i)
	{
		const std::size_t at = triangles + i * TriangleSize;
		CByteReader triangle(data, at + TriangleIndices);
		unsigned indices[3];
		for (unsigned& index : indices)
			if ((index = triangle.u16()) >= vertexCount)
				return false;
		triangle.seek(at + TriangleGroup);
		const unsigned group = triangle.u8();
		if (group >= groupCount || groupMaterials[group] >= bufferCount)
			return false;
		// The loader merges each corner with an equal vertex of its buffer, comparing it with the
		// buffer's vertices one by one. A corner differs from those before it only where its bytes do
		// (or where a value is not a number, which equals nothing).
		const unsigned buffer = groupMaterials[group];
		for (int j = 0; j < 3; ++j)
		{
			std::string corner(reinterpret_cast<const char*>(&buffer), sizeof buffer);
			corner.append(reinterpret_cast<const char*>(&data[vertices + indices[j] * VertexSize + VertexPosition]), 12);
			corner.append(reinterpret_cast<const char*>(&data[at + TriangleNormals + 12 * j]), 12);
			corner.append(reinterpret_cast<const char*>(&data[at + TriangleS + 4 * j]), 4);
			corner.append(reinterpret_cast<const char*>(&data[at + TriangleT + 4 * j]), 4);
			++corners[buffer];
			if (hasNan(corner, sizeof buffer) || seen.insert(corner).second)
				++distinct[buffer];
		}
	}
	// The loader looks each joint's parent up among all joints by name, and the skinned mesh then each
	// joint among all joints' children to find the roots.
	CComparisonCount comparisons;
	bool within = comparisons.add(3 * std::uint64_t(jointCount) * jointCount);
	for (unsigned buffer = 0; buffer < bufferCount; ++buffer)
		within = comparisons.add(corners[buffer] * distinct[buffer]) && within;
	return within && isShallow(jointNames, parentNames);
}
