#include "C3dsChecker.h"

#include "SFloatLimits.h"

#include <algorithm>

namespace
{
enum : unsigned
{
	Main = 0x4D4D,
	Editor = 0x3D3D,
	Keyframer = 0xB000,
	Version = 0x0002,
	MeshVersion = 0x3D3E,
	Material = 0xAFFF,
	Object = 0x4000,
	MaterialName = 0xA000,
	Ambient = 0xA010,
	Diffuse = 0xA020,
	Specular = 0xA030,
	Shininess = 0xA040,
	Transparency = 0xA050,
	TwoSided = 0xA081,
	Wire = 0xA085,
	Shading = 0xA100,
	TextureMap = 0xA200,
	SpecularMap = 0xA204,
	OpacityMap = 0xA210,
	ReflectionMap = 0xA220,
	BumpMap = 0xA230,
	MapFile = 0xA300,
	MapTiling = 0xA351,
	MapUScale = 0xA354,
	MapVScale = 0xA356,
	MapUOffset = 0xA358,
	MapVOffset = 0xA35A,
	TriangleMesh = 0x4100,
	Vertices = 0x4110,
	PointFlags = 0x4111,
	Faces = 0x4120,
	FaceMaterial = 0x4130,
	TextureCoords = 0x4140,
	Smoothing = 0x4150,
	MeshMatrix = 0x4160,
	MeshColor = 0x4165,
	KeyframeHeader = 0xB00A,
	ObjectTag = 0xB002,
	KeyframeSegment = 0xB008,
	KeyframeTime = 0xB009,
	NodeHeader = 0xB010,
	Pivot = 0xB013,
	BoundingBox = 0xB014,
	MorphSmooth = 0xB015,
	PositionTrack = 0xB020,
	RotationTrack = 0xB021,
	ScaleTrack = 0xB022,
	NodeId = 0xB030,
	ColorFloat = 0x0010,
	ColorBytes = 0x0011,
	ColorBytesLinear = 0x0012,
	ColorFloatLinear = 0x0013,
	PercentInt = 0x0030,
	PercentFloat = 0x0031,
};
}

bool C3dsChecker::check(const std::vector<unsigned char>& data)
{
	C3dsChecker checker(data);
	SChunk main;
	if (!checker.header(main, 0) || main.Id != Main || main.Length > std::int64_t(data.size()))
		return false;
	return checker.readChunk(main);
}

bool C3dsChecker::header(SChunk& chunk, const SChunk* parent)
{
	chunk.Id = File.u16();
	chunk.Length = File.s32();
	chunk.Read += 6;
	// A chunk lies inside the one that holds it.
	return File.ok() && chunk.Length >= 0 && (!parent || chunk.Length <= parent->Length - parent->Read);
}

bool C3dsChecker::skipRest(SChunk& chunk)
{
	const std::int64_t rest = chunk.Length - chunk.Read;
	if (rest < 0 || !File.skip(std::size_t(rest)))
		return false;
	chunk.Read = chunk.Length;
	return true;
}

bool C3dsChecker::readFixed(SChunk& chunk, std::size_t size)
{
	chunk.Read += std::int64_t(size);
	return File.skip(size);
}

unsigned C3dsChecker::readCount(SChunk& chunk)
{
	chunk.Read += 2;
	return File.u16();
}

bool C3dsChecker::readCountedArray(SChunk& chunk, bool& given, std::size_t elementSize)
{
	const unsigned count = readCount(chunk);
	// On a count that disagrees with the chunk the loader keeps the count and no array; a second array
	// in one object leaks the first.
	if (given || chunk.Length - chunk.Read != std::int64_t(count * elementSize))
		return false;
	given = true;
	return readFixed(chunk, count * elementSize);
}

template <class FRead>
bool C3dsChecker::readChildren(SChunk& parent, FRead read)
{
	while (parent.Read < parent.Length)
	{
		SChunk chunk;
		if (!header(chunk, &parent) || !read(chunk) || !File.ok())
			return false;
		parent.Read += chunk.Read;
	}
	return true;
}

bool C3dsChecker::readString(SChunk& chunk)
{
	std::size_t length = 0;
	while (File.u8() != 0)
		if (++length > SWorkLimits::MaxStringLength)
			return false;
	chunk.Read += std::int64_t(length) + 1;
	return File.ok();
}

bool C3dsChecker::readName(SChunk& chunk, std::int64_t count)
{
	// The loader reads up to the first zero, which must come within the limit.
	const std::size_t within = std::min<std::size_t>(std::size_t(count), SWorkLimits::MaxStringLength + 1);
	if (count < 1 || !File.hasTerminator(within))
		return false;
	File.skip(std::size_t(count));
	chunk.Read += count;
	return true;
}

bool C3dsChecker::readChunk(SChunk& parent)
{
	return readChildren(parent, [&](SChunk& chunk) {
		switch (chunk.Id)
		{
		case Version:
			return readFixed(chunk, 2) && skipRest(chunk);
		case Material:
			++MaterialCount;
			return readMaterialChunk(chunk);
		case Keyframer:
			return readFrameChunk(chunk);
		case Editor:
			return true;
		case MeshVersion:
		case 0x01:
			return readFixed(chunk, 4);
		case Object:
			return readString(chunk) && readObjectChunk(chunk, 1) && composeObject();
		default:
			return skipRest(chunk);
		}
	});
}

bool C3dsChecker::readMaterialChunk(SChunk& parent)
{
	unsigned section = 0;
	return readChildren(parent, [&](SChunk& chunk) {
		switch (chunk.Id)
		{
		case MaterialName:
			return readName(chunk, chunk.Length - chunk.Read);
		case Ambient:
		case Diffuse:
		case Specular:
			return readColorChunk(chunk);
		case Shininess:
			return readPercentageChunk(chunk, true);
		case Transparency:
			return readPercentageChunk(chunk, false);
		case Wire:
		case TwoSided:
			return true;
		case Shading:
			// Two bytes read, the whole chunk counted.
			chunk.Read = chunk.Length;
			return File.skip(2);
		case TextureMap:
		case SpecularMap:
		case OpacityMap:
		case ReflectionMap:
		case BumpMap:
		{
			// The loader peeks at the next chunk's id for a strength given as a percentage.
			section = chunk.Id;
			CByteReader peek(File);
			const unsigned next = peek.u16();
			if (!peek.ok())
				return false;
			const bool strength = (next == PercentInt || next == PercentFloat) && section != ReflectionMap;
			return !strength || readPercentageChunk(chunk, true);
		}
		case MapFile:
			// The name is kept only under a map section; otherwise it is read and dropped.
			return section != 0 ? readName(chunk, chunk.Length - chunk.Read) : skipRest(chunk);
		case MapTiling:
			return readFixed(chunk, 2);
		case MapUScale:
		case MapVScale:
		case MapUOffset:
		case MapVOffset:
			return readFixed(chunk, 4);
		default:
			return skipRest(chunk);
		}
	});
}

bool C3dsChecker::readValueChunk(SChunk& parent, std::initializer_list<SValue> values, bool unknownAllowed)
{
	SChunk chunk;
	if (!header(chunk, &parent))
		return false;
	const SValue* known = 0;
	for (const SValue& value : values)
		if (value.Id == chunk.Id)
			known = &value;
	bool ok = false;
	if (known)
	{
		CByteReader value(File);
		ok = readFixed(chunk, known->Size);
		for (unsigned i = 0; i < known->Floats; ++i)
			ok = SFloatLimits::fits(value.f32(), SFloatLimits::MaxColourComponent) && ok;
	}
	else
		ok = skipRest(chunk) && unknownAllowed;
	parent.Read += chunk.Read;
	return ok;
}

bool C3dsChecker::readPercentageChunk(SChunk& parent, bool unknownAllowed)
{
	return readValueChunk(parent, {{PercentInt, 2}, {PercentFloat, 4, 1}}, unknownAllowed);
}

bool C3dsChecker::readColorChunk(SChunk& parent)
{
	return readValueChunk(parent, {{ColorBytes, 3}, {ColorBytesLinear, 3}, {ColorFloat, 12, 3}, {ColorFloatLinear, 12, 3}},
		true);
}

bool C3dsChecker::readFrameChunk(SChunk& parent)
{
	SChunk chunk;
	if (!header(chunk, &parent))
		return false;
	// Without its header the loader leaves the keyframer at once, having counted nothing of it.
	if (chunk.Id != KeyframeHeader)
		return true;
	File.skip(2); // a version the loader reads but does not count
	if (!readString(chunk) || !File.skip(4))
		return false;
	chunk.Read += 4;
	parent.Read += chunk.Read;
	chunk.Read = 0;

	while (parent.Read < parent.Length)
	{
		// The keyframer header's version goes uncounted, so the loader, its count two bytes short, reads
		// once more at the end. At the end of the file that read fails and leaves the last header in place.
		if (File.left() == 0)
			return readStaleFrameChunk(parent, chunk);
		if (!header(chunk, &parent))
			return false;
		bool ok = true;
		switch (chunk.Id)
		{
		case ObjectTag:
			break;
		case KeyframeSegment:
			ok = readFixed(chunk, 8);
			break;
		case NodeHeader:
			// A name and three flags; the name is looked up among the names of the mesh buffers.
			ok = readName(chunk, chunk.Length - chunk.Read - 6) && File.skip(6) && Comparisons.add(BufferCount);
			chunk.Read = chunk.Length;
			break;
		case KeyframeTime:
		case MorphSmooth:
			ok = readFixed(chunk, 4);
			break;
		case NodeId:
			ok = readFixed(chunk, 2);
			break;
		case Pivot:
			ok = readFixed(chunk, 12);
			break;
		case BoundingBox:
			ok = readFixed(chunk, 24);
			break;
		case PositionTrack:
		case RotationTrack:
		case ScaleTrack:
		{
			// Flags and key counts, a rotation's angle, a vector; later keys are skipped.
			ok = readFixed(chunk, 20 + (chunk.Id == RotationTrack ? 4 : 0) + 12) && skipRest(chunk);
			break;
		}
		default:
			ok = skipRest(chunk);
		}
		if (!ok || !File.ok())
			return false;
		parent.Read += chunk.Read;
		chunk.Read = 0;
	}
	return true;
}

bool C3dsChecker::readStaleFrameChunk(SChunk& parent, const SChunk& chunk)
{
	// Every read of this round fails, and so does a seek past the end; a node header's name would be
	// left unread and then compared, and a length shorter than a header would seek backwards.
	if (chunk.Length < 6 || chunk.Id == NodeHeader)
		return false;
	static const struct
	{
		unsigned Id;
		std::int64_t Size;
	} fixed[] = {{ObjectTag, 0}, {KeyframeSegment, 8}, {KeyframeTime, 4}, {MorphSmooth, 4}, {NodeId, 2},
		{Pivot, 12}, {BoundingBox, 24}};
	std::int64_t counted = chunk.Length;
	for (const auto& record : fixed)
		if (record.Id == chunk.Id)
			counted = 6 + record.Size;
	while (parent.Read < parent.Length)
		parent.Read += counted;
	return true;
}

bool C3dsChecker::readObjectChunk(SChunk& parent, int depth)
{
	if (depth > SWorkLimits::MaxNesting)
		return false;
	return readChildren(parent, [&](SChunk& chunk) {
		switch (chunk.Id)
		{
		case TriangleMesh:
			return readObjectChunk(chunk, depth + 1);
		case Vertices:
			return readCountedArray(chunk, HasVertices, 12);
		case PointFlags:
		{
			const unsigned count = readCount(chunk);
			return readFixed(chunk, count * 2u);
		}
		case Faces:
			if (HasFaces)
				return false;
			HasFaces = true;
			FaceCount = readCount(chunk);
			return readFixed(chunk, FaceCount * 8u) && readObjectChunk(chunk, depth + 1);
		case FaceMaterial:
		{
			if (!readString(chunk))
				return false;
			const unsigned count = readCount(chunk);
			++GroupCount;
			for (unsigned i = 0; i < count && File.ok(); ++i)
			{
				LargestGroupFace = std::max(LargestGroupFace, File.u16());
				HasGroupFaces = true;
			}
			chunk.Read += count * 2;
			return true;
		}
		case TextureCoords:
			return readCountedArray(chunk, HasCoords, 8);
		case MeshMatrix:
			return readFixed(chunk, 48);
		case MeshColor:
			return readFixed(chunk, 1);
		case Smoothing:
			if (HasSmoothing)
				return false;
			HasSmoothing = true;
			return readFixed(chunk, FaceCount * 4u);
		default:
			return skipRest(chunk);
		}
	});
}

bool C3dsChecker::composeObject()
{
	// Material groups index the faces read for this object.
	const bool ok = !HasGroupFaces || LargestGroupFace < FaceCount;
	// The loader makes a buffer for every material whenever it has fewer buffers than materials; without
	// groups it adds one group, and a material when there is none. It looks each group's material up
	// among all materials by name.
	if (GroupCount == 0)
	{
		GroupCount = 1;
		if (MaterialCount == 0)
		{
			MaterialCount = 1;
			++BufferCount;
		}
	}
	if (BufferCount != MaterialCount)
		BufferCount += MaterialCount;
	const bool found = Comparisons.add(std::uint64_t(GroupCount) * MaterialCount);
	HasVertices = HasFaces = HasCoords = HasSmoothing = HasGroupFaces = false;
	FaceCount = 0;
	LargestGroupFace = 0;
	GroupCount = 0;
	return ok && found && BufferCount <= SWorkLimits::MaxMeshBuffers;
}
