#pragma once

#include <cstdint>
#include <string>
#include <vector>

//! Whether the engine's DirectX (.x) loader stays inside a file. It parses text from a buffer that ends
//! without a terminator, and reads a number or looks one character ahead without asking whether the end
//! has come; it allocates what counts ask for before reading a single element; it keeps indices as read
//! and uses them unchecked once the file is parsed, also when parsing stopped half-way through a mesh.
//! This parse follows the loader's, token for token, and fails where the loader would read past the end,
//! allocate for a count the rest of the file cannot hold, give up on a mesh or any other object, or later
//! index past vertices, normals, texture coordinates, materials or the data of a declaration; frames nest
//! no deeper than MaxDepth. Files in binary form are turned away: their records are not checked yet.
class CXChecker
{
public:
	static bool check(const std::vector<unsigned char>& data);

	//! Deeper than any skeleton nests its frames; the loader recurses once per level.
	static const int MaxDepth = 128;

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
		bool HasWeights = false;
	};

	explicit CXChecker(const std::vector<unsigned char>& data) : Data(data), P(16), Failed(false) {}

	// The loader's reading primitives.
	int at(std::size_t i);
	bool isSpace(int c) const;
	bool isDigit(int c) const;
	void readUntilEndOfLine();
	void findNextNoneWhiteSpace();
	void findNextNoneWhiteSpaceNumber();
	std::string getNextToken();
	bool getNextTokenAsString();
	std::uint32_t readInt();
	//! The number as the loader reads it (with the engine's own conversion).
	float readFloat();
	void readFloats(int count);
	//! A colour's components, which the loader makes integers of.
	bool readColour(int components);
	bool checkForClosingBrace();
	bool checkForOneFollowingSemicolons();
	bool checkForTwoFollowingSemicolons();
	bool readHeadOfDataObject(std::string* name = 0);
	//! Whether count elements of at least one byte each can follow.
	bool fits(std::uint64_t count) const;

	// The loader's parse, object by object.
	//! Reads the objects of a block up to its closing brace, each through parse(token), which says whether
	//! it went well; the end of the file before the brace fails, as the loader gives up there.
	template <class FParse>
	bool parseBlock(FParse parse);
	bool parseFile();
	bool parseDataObjectTemplate();
	bool parseDataObjectFrame(int depth);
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

	const std::vector<unsigned char>& Data;
	std::size_t P;
	bool Failed;
	std::vector<SMesh> Meshes;
	std::vector<std::string> TemplateMaterials;
};
