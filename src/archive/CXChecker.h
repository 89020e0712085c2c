#pragma once

#include "SWorkLimits.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

//! Whether the engine's DirectX (.x) loader stays inside a file and ends. It parses text from a buffer
//! that ends without a terminator, and reads a number or looks one character ahead without asking whether
//! the end has come; it allocates what counts ask for before reading a single element; it keeps indices
//! as read and uses them unchecked once the file is parsed, also when parsing stopped half-way through a
//! mesh. This parse follows the loader's, token for token, and fails where the loader would read past the
//! end, allocate for a count the rest of the file cannot hold, give up on a mesh or any other object, or
//! later index past vertices, normals, texture coordinates, materials or the data of a declaration, or
//! weigh a vertex that no face uses. It bounds the work and recursion SWorkLimits names: words and quoted
//! strings must stay within their length, the joints' hierarchy (which frames of the same name share) must
//! stay a tree, and its name look-ups, the mesh buffers and the look-ups of shared materials must stay
//! within their limits.
//! It reads the same bytes with the loader's own number conversions and character classes, in a copy
//! that ends with a zero byte; an entry holding a zero byte is refused, so that byte is the only one the
//! check sees and the loader does not, and a number or token that reaches it is one the loader reads past
//! its end. Files in binary form are turned away: the checks read text alone.
class CXChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);

private:
	//! What the loader keeps of a mesh that its finishing pass relies on.
	struct SMesh
	{
		std::uint32_t VertexCount = 0;
		std::size_t IndexCount = 0;
		std::vector<std::uint32_t> IndexCountPerFace;
		std::vector<std::uint32_t> FaceMaterials;
		std::size_t MaterialCount = 0;
		bool HasVertexColors = false;
		//! Vertices that faces use: the loader maps weights through a table that only faces fill.
		std::vector<bool> Used;
		std::vector<std::uint32_t> WeightedVertices;
	};

	//! A joint of the skeleton the loader builds: frames make them, and skin weights and animations make
	//! those they name that no frame has made yet.
	struct SJoint
	{
		int Parent = -1;
		//! Levels of joints below this one.
		int Height = 0;
	};

	explicit CXChecker(const std::vector<unsigned char>& data) :
		Text(data.begin(), data.end()), End(data.size()), P(16), Failed(false)
	{
	}

	// The loader's reading primitives.
	int at(std::size_t i);
	//! Moves to where one of the engine's conversions stopped, which looked at every byte up to there.
	void moveTo(const char* stop);
	bool isSpace(int c) const;
	bool isDigit(int c) const;
	void readUntilEndOfLine();
	void findNextNoneWhiteSpace();
	void findNextNoneWhiteSpaceNumber();
	std::string getNextToken();
	//! A quoted string, kept in text when given.
	bool getNextTokenAsString(std::string* text = 0);
	std::uint32_t readInt();
	//! Reads a count of elements; false when not that many elements of at least one byte each can follow.
	bool readCount(std::uint32_t& count);
	//! The number as the loader reads it (with the engine's own conversion).
	float readFloat();
	void readFloats(int count);
	//! A colour's components, which the loader makes integers of.
	bool readColour(int components);
	bool checkForClosingBrace();
	bool checkForOneFollowingSemicolons();
	bool checkForTwoFollowingSemicolons();
	bool readHeadOfDataObject(std::string* name = 0);

	// The loader's parse, object by object.
	//! Reads the objects of a block up to its closing brace, each through parse(token), which says whether
	//! it went well; the end of the file before the brace fails, as the loader gives up there.
	template <class FParse>
	bool parseBlock(FParse parse);
	bool parseFile();
	bool parseDataObjectTemplate();
	bool parseDataObjectFrame(int parent);
	//! The joint of that name as the loader finds it, comparing with every joint before it; -1 if none.
	int findJoint(const std::string& name);
	int addJoint(const std::string& name, int parent);
	//! Hangs a joint made before below parent, as a frame of its name inside another does.
	bool attachJoint(int joint, int parent);
	bool parseDataObjectMesh(SMesh& mesh);
	bool parseDataObjectSkinWeights(SMesh& mesh);
	bool parseDataObjectSkinMeshHeader();
	bool parseDataObjectMeshNormals(SMesh& mesh);
	bool parseDataObjectMeshTextureCoords(SMesh& mesh);
	bool parseDataObjectMeshVertexColors(SMesh& mesh);
	bool parseDataObjectMeshMaterialList(SMesh& mesh);
	bool parseDeclData(SMesh& mesh);
	bool parseFvfData(SMesh& mesh);
	bool parseDataObjectMaterial();
	bool parseDataObjectAnimationSet();
	bool parseDataObjectAnimation();
	bool parseDataObjectAnimationKey();
	bool parseDataObjectTextureFilename();
	bool parseUnknownDataObject();
	//! The loader's finishing pass over a parsed mesh.
	static bool isUsable(const SMesh& mesh);

	//! The entry's bytes and a zero after them.
	const std::string Text;
	const std::size_t End;
	std::size_t P;
	bool Failed;
	std::vector<SMesh> Meshes;
	std::unordered_map<std::string, std::size_t> TemplateMaterials;
	std::size_t TemplateMaterialCount = 0;
	std::vector<SJoint> Joints;
	std::unordered_map<std::string, int> JointsByName;
	CComparisonCount Comparisons;
};
