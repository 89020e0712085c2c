#include "CXChecker.h"

#include "SFloatLimits.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstring>

namespace
{
bool is(const std::string& token, const char* word)
{
	return token == word;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
	const std::size_t length = std::strlen(b);
	if (a.size() != length)
		return false;
	for (std::size_t i = 0; i < length; ++i)
		if (std::tolower((unsigned char)(a[i])) != std::tolower((unsigned char)(b[i])))
			return false;
	return true;
}
}

bool CXChecker::check(const std::vector<unsigned char>& data)
{
	// The loader compares the 16-byte header of any file of at least 12 bytes.
	const char* text = reinterpret_cast<const char*>(data.data());
	if (data.size() < 16 || std::memcmp(text, "xof ", 4) != 0 || std::memcmp(text + 8, "txt ", 4) != 0 ||
		(std::memcmp(text + 12, "0032", 4) != 0 && std::memcmp(text + 12, "0064", 4) != 0) ||
		std::memchr(text, 0, data.size()))
		return false;
	CXChecker checker(data);
	checker.readUntilEndOfLine();
	if (!checker.parseFile())
		return false;
	// The skinned mesh finds its root joints by looking for each joint among all joints' children.
	const std::uint64_t joints = checker.Joints.size();
	if (!checker.Comparisons.add(joints * 2 * joints))
		return false;
	// Every mesh's materials, one at least, become buffers of the one animated mesh.
	std::size_t buffers = 0;
	for (const SMesh& mesh : checker.Meshes)
	{
		buffers += std::max<std::size_t>(mesh.MaterialCount, 1);
		if (!isUsable(mesh) || buffers > SWorkLimits::MaxMeshBuffers)
			return false;
	}
	return true;
}

int CXChecker::at(std::size_t i)
{
	if (i >= End)
	{
		Failed = true;
		return 0;
	}
	return Text[i];
}

void CXChecker::moveTo(const char* stop)
{
	P = std::size_t(stop - Text.c_str());
	if (P >= End)
		Failed = true;
}

bool CXChecker::isSpace(int c) const
{
	return irr::core::isspace(c);
}

bool CXChecker::isDigit(int c) const
{
	return irr::core::isdigit(c);
}

bool CXChecker::readCount(std::uint32_t& count)
{
	count = readInt();
	return count <= End - std::min(P, End);
}

void CXChecker::readUntilEndOfLine()
{
	while (P < End)
	{
		const int c = at(P++);
		if (c == '\n' || c == '\r')
			return;
	}
}

void CXChecker::findNextNoneWhiteSpace()
{
	while (true)
	{
		while (P < End && isSpace(at(P)))
			++P;
		if (P >= End)
			return;
		// A comment starts with "//" or '#'; the loader looks one character ahead at any '/'.
		if ((at(P) == '/' && at(P + 1) == '/') || at(P) == '#')
			readUntilEndOfLine();
		else
			break;
	}
}

void CXChecker::findNextNoneWhiteSpaceNumber()
{
	while (P < End && at(P) != '-' && at(P) != '.' && !isDigit(at(P)))
	{
		if ((at(P) == '/' && at(P + 1) == '/') || at(P) == '#')
			readUntilEndOfLine();
		else
			++P;
	}
}

std::string CXChecker::getNextToken()
{
	std::string token;
	findNextNoneWhiteSpace();
	if (P >= End)
		return token;
	while (P < End && !isSpace(at(P)))
	{
		const int c = at(P);
		if (c == ';' || c == '}' || c == '{' || c == ',')
		{
			if (token.empty())
			{
				token += char(c);
				++P;
			}
			break;
		}
		token += char(c);
		++P;
		if (token.size() > SWorkLimits::MaxStringLength)
		{
			Failed = true;
			break;
		}
	}
	return token;
}

bool CXChecker::getNextTokenAsString(std::string* text)
{
	findNextNoneWhiteSpace();
	if (P >= End || at(P) != '"')
		return false;
	const std::size_t begin = ++P;
	while (P < End && at(P) != '"')
		++P;
	if (P - begin > SWorkLimits::MaxStringLength)
	{
		Failed = true;
		return false;
	}
	if (text)
		*text = Text.substr(begin, P - begin);
	// The loader looks at the character after the closing quote first, also when there is none.
	if (at(P + 1) != ';' || at(P) != '"')
		return false;
	P += 2;
	return true;
}

std::uint32_t CXChecker::readInt()
{
	findNextNoneWhiteSpaceNumber();
	if (P >= End || Failed)
	{
		Failed = true;
		return 0;
	}
	const char* stop = 0;
	const std::uint32_t value = irr::core::strtoul10(Text.c_str() + P, &stop);
	moveTo(stop);
	return value;
}

float CXChecker::readFloat()
{
	findNextNoneWhiteSpaceNumber();
	if (P >= End || Failed)
	{
		Failed = true;
		return 0.0f;
	}
	float value = 0.0f;
	moveTo(irr::core::fast_atof_move(Text.c_str() + P, value));
	return value;
}

void CXChecker::readFloats(int count)
{
	for (int i = 0; i < count && !Failed; ++i)
		readFloat();
}

bool CXChecker::readColour(int components)
{
	bool fits = true;
	for (int i = 0; i < components && !Failed; ++i)
		fits = SFloatLimits::fits(readFloat(), SFloatLimits::MaxColourComponent) && fits;
	return fits;
}

bool CXChecker::checkForClosingBrace()
{
	return is(getNextToken(), "}");
}

bool CXChecker::checkForOneFollowingSemicolons()
{
	if (is(getNextToken(), ";"))
		return true;
	--P;
	return false;
}

bool CXChecker::checkForTwoFollowingSemicolons()
{
	for (int k = 0; k < 2; ++k)
		if (!is(getNextToken(), ";"))
		{
			--P;
			return false;
		}
	return true;
}

bool CXChecker::readHeadOfDataObject(std::string* name)
{
	const std::string nameOrBrace = getNextToken();
	if (!is(nameOrBrace, "{"))
	{
		if (name)
			*name = nameOrBrace;
		if (!is(getNextToken(), "{"))
			return false;
	}
	return true;
}

template <class FParse>
bool CXChecker::parseBlock(FParse parse)
{
	while (!Failed)
	{
		const std::string token = getNextToken();
		if (token.empty())
			return false;
		if (is(token, "}"))
			return true;
		if (!parse(token))
			return false;
	}
	return false;
}

bool CXChecker::parseFile()
{
	while (!Failed)
	{
		const std::string name = getNextToken();
		if (name.empty())
			return !Failed;
		bool ok = true;
		if (is(name, "template"))
			ok = parseDataObjectTemplate();
		else if (is(name, "Frame"))
			ok = parseDataObjectFrame(-1);
		else if (is(name, "Mesh"))
		{
			Meshes.emplace_back();
			ok = parseDataObjectMesh(Meshes.back());
		}
		else if (is(name, "AnimationSet"))
			ok = parseDataObjectAnimationSet();
		else if (is(name, "Material"))
		{
			++TemplateMaterials[getNextToken()];
			++TemplateMaterialCount;
			ok = parseDataObjectMaterial();
		}
		else if (!is(name, "}"))
			ok = parseUnknownDataObject();
		// Where the loader gives up, it keeps what it parsed so far and finishes it as if whole.
		if (!ok)
			return false;
	}
	return false;
}

bool CXChecker::parseDataObjectTemplate()
{
	std::string name;
	if (!readHeadOfDataObject(&name))
		return false;
	getNextToken(); // the GUID
	while (!Failed)
	{
		const std::string token = getNextToken();
		if (is(token, "}"))
			return true;
		if (token.empty())
			return false;
	}
	return false;
}

int CXChecker::findJoint(const std::string& name)
{
	const auto found = JointsByName.find(name);
	const int joint = found == JointsByName.end() ? -1 : found->second;
	return Comparisons.add(joint < 0 ? Joints.size() : std::size_t(joint) + 1) ? joint : -2;
}

int CXChecker::addJoint(const std::string& name, int parent)
{
	const int joint = int(Joints.size());
	Joints.emplace_back();
	JointsByName.emplace(name, joint);
	return parent < 0 || attachJoint(joint, parent) ? joint : -2;
}

bool CXChecker::attachJoint(int joint, int parent)
{
	// A joint listed as the child of two frames is walked once for each, so frames sharing joints down
	// a chain double the work at every level; one that ends up below itself is walked for ever.
	if (Joints[std::size_t(joint)].Parent >= 0)
		return false;
	// Levels from the skeleton's root down through this joint to the deepest below it.
	int levels = 1 + Joints[std::size_t(joint)].Height;
	for (int above = parent; above >= 0; above = Joints[std::size_t(above)].Parent)
		if (above == joint || ++levels > SWorkLimits::MaxNesting)
			return false;
	Joints[std::size_t(joint)].Parent = parent;
	int below = Joints[std::size_t(joint)].Height + 1;
	for (int above = parent; above >= 0; above = Joints[std::size_t(above)].Parent, ++below)
		Joints[std::size_t(above)].Height = std::max(Joints[std::size_t(above)].Height, below);
	return true;
}

bool CXChecker::parseDataObjectFrame(int parent)
{
	std::string name;
	if (!readHeadOfDataObject(&name))
		return false;
	// A frame of a name given before stands for the joint of that name, hung below this frame's parent.
	int joint = name.empty() ? -1 : findJoint(name);
	if (joint == -1)
		joint = addJoint(name, parent);
	else if (joint >= 0 && parent >= 0 && !attachJoint(joint, parent))
		return false;
	if (joint < 0)
		return false;
	return parseBlock([this, joint](const std::string& token) {
		if (is(token, "Frame"))
			return parseDataObjectFrame(joint);
		if (is(token, "FrameTransformMatrix"))
		{
			if (!readHeadOfDataObject())
				return false;
			readFloats(16);
			checkForOneFollowingSemicolons();
			checkForOneFollowingSemicolons();
			return checkForClosingBrace();
		}
		if (is(token, "Mesh"))
		{
			Meshes.emplace_back();
			return parseDataObjectMesh(Meshes.back());
		}
		return parseUnknownDataObject();
	});
}

bool CXChecker::parseDataObjectMesh(SMesh& mesh)
{
	std::string name;
	if (!readHeadOfDataObject(&name))
		return false;
	if (!readCount(mesh.VertexCount))
		return false;
	readFloats(3 * int(std::min<std::uint32_t>(mesh.VertexCount, 0x7FFFFFFF / 3)));
	checkForTwoFollowingSemicolons();

	std::uint32_t faceCount = 0;
	if (!readCount(faceCount))
		return false;
	mesh.IndexCount = std::size_t(faceCount) * 3;
	mesh.IndexCountPerFace.assign(faceCount, 0);
	mesh.Used.assign(mesh.VertexCount, false);
	for (std::uint32_t k = 0; k < faceCount && !Failed; ++k)
	{
		std::uint32_t corners = 0;
		// A polygon is cut into a fan of triangles; the loader keeps their index count in 16 bits.
		if (!readCount(corners) || corners < 3 || (corners - 2) * 3 > 0xFFFF)
			return false;
		mesh.IndexCount += (corners - 3) * std::size_t(3);
		mesh.IndexCountPerFace[k] = (corners - 2) * 3;
		for (std::uint32_t f = 0; f < corners; ++f)
		{
			const std::uint32_t vertex = readInt();
			if (vertex >= mesh.VertexCount)
				return false;
			mesh.Used[vertex] = true;
		}
	}
	checkForTwoFollowingSemicolons();

	bool listed = false;
	return parseBlock([this, &mesh, &listed](const std::string& token) {
		if (is(token, "MeshNormals"))
			return parseDataObjectMeshNormals(mesh);
		if (is(token, "MeshTextureCoords"))
			return parseDataObjectMeshTextureCoords(mesh);
		if (is(token, "MeshVertexColors"))
			return parseDataObjectMeshVertexColors(mesh);
		if (is(token, "MeshMaterialList"))
		{
			// A second list would shrink the materials of the first under their faces.
			const bool first = !listed;
			listed = true;
			return first && parseDataObjectMeshMaterialList(mesh);
		}
		if (is(token, "DeclData"))
			return parseDeclData(mesh);
		if (is(token, "FVFData"))
			return parseFvfData(mesh);
		if (is(token, "XSkinMeshHeader"))
			return parseDataObjectSkinMeshHeader();
		if (is(token, "SkinWeights"))
			return parseDataObjectSkinWeights(mesh);
		return parseUnknownDataObject();
	});
}

bool CXChecker::parseDataObjectSkinWeights(SMesh& mesh)
{
	std::string frame;
	if (!readHeadOfDataObject() || !getNextTokenAsString(&frame))
		return false;
	const int joint = findJoint(frame);
	if (joint == -2 || (joint == -1 && addJoint(frame, -1) < 0))
		return false;
	std::uint32_t weights = 0;
	if (!readCount(weights))
		return false;
	for (std::uint32_t i = 0; i < weights && !Failed; ++i)
		mesh.WeightedVertices.push_back(readInt());
	for (std::uint32_t i = 0; i < weights && !Failed; ++i)
		readFloat();
	readFloats(16);
	checkForOneFollowingSemicolons();
	checkForOneFollowingSemicolons();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectSkinMeshHeader()
{
	if (!readHeadOfDataObject())
		return false;
	readInt();
	readInt();
	readInt();
	getNextToken();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectMeshNormals(SMesh& mesh)
{
	if (!readHeadOfDataObject())
		return false;
	std::uint32_t normals = 0;
	if (!readCount(normals))
		return false;
	readFloats(3 * int(std::min<std::uint32_t>(normals, 0x7FFFFFFF / 3)));
	checkForTwoFollowingSemicolons();
	const std::uint32_t faces = readInt();
	for (std::uint32_t k = 0; k < faces && !Failed; ++k)
	{
		// Each face gives as many normals as the mesh's face has corners.
		if (k >= mesh.IndexCountPerFace.size())
			return false;
		std::uint32_t corners = 0;
		if (!readCount(corners) || (corners - 2) * 3 != mesh.IndexCountPerFace[k])
			return false;
		for (std::uint32_t h = 0; h < corners; ++h)
			if (readInt() >= normals)
				return false;
	}
	checkForTwoFollowingSemicolons();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectMeshTextureCoords(SMesh& mesh)
{
	if (!readHeadOfDataObject())
		return false;
	const std::uint32_t coords = readInt();
	// The loader writes the coordinates into the vertices, one by one.
	if (coords > mesh.VertexCount)
		return false;
	readFloats(2 * int(coords));
	checkForTwoFollowingSemicolons();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectMeshVertexColors(SMesh& mesh)
{
	if (!readHeadOfDataObject())
		return false;
	mesh.HasVertexColors = true;
	std::uint32_t colors = 0;
	if (!readCount(colors))
		return false;
	for (std::uint32_t i = 0; i < colors && !Failed; ++i)
	{
		if (readInt() >= mesh.VertexCount || !readColour(4))
			return false;
		checkForOneFollowingSemicolons();
		checkForOneFollowingSemicolons();
	}
	checkForOneFollowingSemicolons();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectMeshMaterialList(SMesh& mesh)
{
	if (!readHeadOfDataObject())
		return false;
	// The loader reserves room for as many materials as the list announces.
	const std::uint32_t announced = readInt();
	const std::uint32_t faceIndices = readInt();
	mesh.FaceMaterials.assign(mesh.IndexCount / 3, 0);
	std::size_t triangle = 0;
	std::uint32_t material = 0;
	for (std::size_t face = 0; face < mesh.IndexCountPerFace.size() && !Failed; ++face)
	{
		if (face < faceIndices)
			material = readInt();
		for (std::uint32_t k = 0; k < mesh.IndexCountPerFace[face] / 3; ++k)
			mesh.FaceMaterials[triangle++] = material;
	}
	if (at(P) == ';')
		++P;
	const bool ok = parseBlock([this, &mesh](const std::string& token) {
		if (is(token, "{"))
		{
			// A reference to materials given before, by name: the loader compares it with each of them.
			const auto found = TemplateMaterials.find(getNextToken());
			mesh.MaterialCount += found == TemplateMaterials.end() ? 0 : found->second;
			getNextToken();
			return Comparisons.add(TemplateMaterialCount) && mesh.MaterialCount <= SWorkLimits::MaxMeshBuffers;
		}
		if (is(token, "Material"))
		{
			++mesh.MaterialCount;
			return mesh.MaterialCount <= SWorkLimits::MaxMeshBuffers && parseDataObjectMaterial();
		}
		return is(token, ";") || parseUnknownDataObject();
	});
	return ok && announced <= mesh.MaterialCount;
}

bool CXChecker::parseDeclData(SMesh& mesh)
{
	// Vertex elements: type, method, usage, usage index; the loader takes normals, and the first two
	// sets of texture coordinates, at the offsets the types before them add up to.
	std::uint32_t elements = 0;
	if (!readCount(elements))
		return false;
	std::uint16_t size = 0;
	struct SElement
	{
		std::int16_t Position = -1;
		std::int16_t Type = -1;
		std::int64_t Bytes;
	} normal{-1, -1, 12}, uv{-1, -1, 8}, uv2{-1, -1, 8};
	static const std::uint16_t typeSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
	for (std::uint32_t j = 0; j < elements && !Failed; ++j)
	{
		const std::uint32_t type = readInt();
		readInt();
		const std::uint32_t semantics = readInt();
		const std::uint32_t index = readInt();
		SElement* element = semantics == 3 ? &normal : semantics == 5 && index == 0 ? &uv
			: semantics == 5 && index == 1 ? &uv2 : nullptr;
		if (element)
		{
			element->Position = std::int16_t(size);
			element->Type = std::int16_t(type);
		}
		if (type < sizeof(typeSizes) / sizeof(typeSizes[0]))
			size = std::uint16_t(size + typeSizes[type]);
	}
	std::uint32_t words = 0;
	if (!readCount(words))
		return false;
	for (std::uint32_t j = 0; j < words && !Failed; ++j)
		readInt();
	checkForOneFollowingSemicolons();
	if (!checkForClosingBrace())
		return false;
	// Each vertex's elements are read from the words at the vertex's stride.
	for (const SElement* element : {&normal, &uv, &uv2})
	{
		const std::int16_t wanted = element == &normal ? 2 : 1;
		if (element->Position == -1 || element->Type != wanted || mesh.VertexCount == 0)
			continue;
		const std::int64_t last = std::int64_t(mesh.VertexCount - 1) * size + element->Position;
		if (element->Position < 0 || last + element->Bytes > std::int64_t(words) * 4)
			return false;
	}
	return true;
}

bool CXChecker::parseFvfData(SMesh& mesh)
{
	if (!readHeadOfDataObject())
		return false;
	const std::uint32_t format = readInt();
	std::uint32_t words = 0;
	if (!readCount(words))
		return false;
	for (std::uint32_t j = 0; j < words && !Failed; ++j)
		readInt();
	// A second set of texture coordinates is read per vertex at a stride the format gives.
	if ((format & 0x102) && mesh.VertexCount > 0)
	{
		const std::int64_t stride = ((format >> 8) & 0xF) * 8;
		if (std::int64_t(mesh.VertexCount - 1) * stride + 8 > std::int64_t(words) * 4)
			return false;
	}
	checkForOneFollowingSemicolons();
	return checkForClosingBrace();
}

bool CXChecker::parseDataObjectMaterial()
{
	// Diffuse colour, power, specular colour, emissive colour.
	if (!readHeadOfDataObject() || !readColour(4))
		return false;
	checkForOneFollowingSemicolons();
	checkForOneFollowingSemicolons();
	readFloat();
	if (!readColour(3))
		return false;
	checkForOneFollowingSemicolons();
	checkForOneFollowingSemicolons();
	if (!readColour(3))
		return false;
	checkForOneFollowingSemicolons();
	checkForOneFollowingSemicolons();
	return parseBlock([this](const std::string& token) {
		if (equalsIgnoringCase(token, "TextureFilename") || equalsIgnoringCase(token, "NormalmapFilename"))
			return parseDataObjectTextureFilename();
		return parseUnknownDataObject();
	});
}

bool CXChecker::parseDataObjectTextureFilename()
{
	return readHeadOfDataObject() && getNextTokenAsString() && checkForClosingBrace();
}

bool CXChecker::parseDataObjectAnimationSet()
{
	std::string name;
	if (!readHeadOfDataObject(&name))
		return false;
	return parseBlock([this](const std::string& token) {
		return is(token, "Animation") ? parseDataObjectAnimation() : parseUnknownDataObject();
	});
}

bool CXChecker::parseDataObjectAnimation()
{
	if (!readHeadOfDataObject())
		return false;
	std::string frame;
	const bool ok = parseBlock([this, &frame](const std::string& token) {
		if (is(token, "AnimationKey"))
			return parseDataObjectAnimationKey();
		if (is(token, "{"))
		{
			// The animated frame, by name.
			frame = getNextToken();
			return checkForClosingBrace();
		}
		return parseUnknownDataObject();
	});
	if (!ok || frame.empty())
		return ok;
	const int joint = findJoint(frame);
	return joint == -1 ? addJoint(frame, -1) >= 0 : joint >= 0;
}

bool CXChecker::parseDataObjectAnimationKey()
{
	if (!readHeadOfDataObject())
		return false;
	const std::uint32_t type = readInt();
	if (type > 4)
		return false;
	std::uint32_t keys = 0;
	if (!readCount(keys))
		return false;
	if (keys == 0)
		checkForOneFollowingSemicolons();
	// Rotations give four values, scales and positions three, matrices sixteen.
	const std::uint32_t values = type == 0 ? 4 : type <= 2 ? 3 : 16;
	for (std::uint32_t i = 0; i < keys && !Failed; ++i)
	{
		readInt(); // time
		if (readInt() != values)
			return false;
		readFloats(int(values));
		if (type >= 3)
		{
			// A matrix ends with its own semicolon, and the key with one more.
			checkForOneFollowingSemicolons();
			checkForOneFollowingSemicolons();
		}
		else
			checkForTwoFollowingSemicolons();
	}
	if (!checkForOneFollowingSemicolons())
		--P;
	return checkForClosingBrace();
}

bool CXChecker::parseUnknownDataObject()
{
	while (true)
	{
		const std::string token = getNextToken();
		if (token.empty() || Failed)
			return false;
		if (is(token, "{"))
			break;
	}
	for (std::uint32_t depth = 1; depth > 0;)
	{
		const std::string token = getNextToken();
		if (token.empty() || Failed)
			return false;
		if (is(token, "{"))
			++depth;
		else if (is(token, "}"))
			--depth;
	}
	return true;
}

bool CXChecker::isUsable(const SMesh& mesh)
{
	// Faces without a list take the first material; with no materials the loader adds one. Buffers are
	// numbered in 16 signed bits.
	const std::size_t materials = std::max<std::size_t>(mesh.MaterialCount, 1);
	for (std::uint32_t material : mesh.FaceMaterials)
		if (material >= materials || material > 0x7FFF)
			return false;
	// Weights are mapped through a table that only faces fill; an index past the vertices stands for the
	// first vertex.
	for (std::uint32_t vertex : mesh.WeightedVertices)
		if (mesh.Used.empty() || !mesh.Used[vertex < mesh.VertexCount ? vertex : 0])
			return false;
	return true;
}
