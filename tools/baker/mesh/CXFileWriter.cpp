/*
 * Builds the text of a skinned .x file by appending to one string. writeXFile checks the bones,
 * then writes the frame hierarchy, the mesh with its skin weights nested inside, and the animation
 * set. Skin weights and animations refer to bones by the names their frames were given, so those
 * names must be unique. Small helpers turn numbers, matrices and lists into text with the
 * separators and terminators the format wants.
 */
#include "CXFileWriter.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace irr;

namespace
{
// Five decimals, without trailing zeros: the engine's reader takes "1" and "-0.25" alike.
std::string number(f32 value)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%.5f", double(value));
	std::string s(text);
	// The decimal point stops the loop before it reaches whole digits: 10 becomes "10.00000", then
	// "10.", then "10".
	while (s.back() == '0')
		s.pop_back();
	if (s.back() == '.')
		s.pop_back();
	// Small negatives such as -0.000001 round to "-0.00000" and would otherwise end up as "-0".
	if (s == "-0")
		s = "0";
	return s;
}

std::string matrix(const core::matrix4& m)
{
	std::string s;
	for (u32 i = 0; i < 16; ++i)
		s += number(m[i]) + (i < 15 ? "," : "");
	return s;
}

// Lists the items one per line: separator between them, terminator after the last.
void writeList(std::string& out, size_t count, const std::function<std::string(size_t)>& item,
	const char* separator, const char* terminator)
{
	// Two items with "," and ";" get a comma after the first and a semicolon after the second; an
	// empty list writes nothing, not even the terminator.
	for (size_t i = 0; i < count; ++i)
		out += "  " + item(i) + (i + 1 < count ? separator : terminator) + "\n";
}

// Walks up to the root, putting each parent on the left, since Irrlicht's product applies the
// right-hand matrix first. The result takes bone space to model space.
core::matrix4 globalRest(const std::vector<SXBone>& bones, s32 bone)
{
	core::matrix4 m = bones[bone].Rest;
	for (s32 p = bones[bone].Parent; p >= 0; p = bones[p].Parent)
		m = bones[p].Rest * m;
	return m;
}

// Children nest inside their parent's braces, which is how the file states the hierarchy.
void writeFrame(std::string& out, const std::vector<SXBone>& bones, s32 bone, const std::string& indent)
{
	out += indent + "Frame " + bones[bone].Name + " {\n";
	out += indent + " FrameTransformMatrix {\n";
	out += indent + "  " + matrix(bones[bone].Rest) + ";;\n";
	out += indent + " }\n";
	for (s32 child = 0; child < s32(bones.size()); ++child)
		if (bones[child].Parent == bone)
			writeFrame(out, bones, child, indent + " ");
	out += indent + "}\n";
}

// Leaves the mesh open, for the skin weights that follow inside it.
void writeMesh(std::string& out, const SXSkinnedMesh& mesh)
{
	const std::vector<SXVertex>& v = mesh.Vertices;
	// Integer division drops a trailing incomplete triangle.
	const size_t faces = mesh.Indices.size() / 3;
	auto face = [&](size_t f) {
		return "3;" + std::to_string(mesh.Indices[3 * f]) + "," + std::to_string(mesh.Indices[3 * f + 1])
			+ "," + std::to_string(mesh.Indices[3 * f + 2]) + ";";
	};

	// The mesh and its normals alike: a vector for each vertex, then the faces.
	auto writeVectorsAndFaces = [&](core::vector3df SXVertex::*member) {
		out += " " + std::to_string(v.size()) + ";\n";
		writeList(out, v.size(), [&](size_t i) {
			const core::vector3df& p = v[i].*member;
			return number(p.X) + ";" + number(p.Y) + ";" + number(p.Z) + ";";
		}, ",", ";");
		out += " " + std::to_string(faces) + ";\n";
		writeList(out, faces, face, ",", ";");
	};

	out += "Mesh Figure {\n";
	writeVectorsAndFaces(&SXVertex::Pos);
	out += " MeshNormals {\n";
	// Each vertex has exactly one normal, so the normals' faces repeat the mesh's own indices.
	writeVectorsAndFaces(&SXVertex::Normal);
	out += " }\n";

	out += " MeshTextureCoords {\n " + std::to_string(v.size()) + ";\n";
	writeList(out, v.size(), [&](size_t i) {
		return number(v[i].TCoords.X) + ";" + number(v[i].TCoords.Y) + ";";
	}, ",", ";");
	out += " }\n";

	out += " MeshVertexColors {\n " + std::to_string(v.size()) + ";\n";
	writeList(out, v.size(), [&](size_t i) {
		const video::SColorf c(v[i].Color);
		return std::to_string(i) + ";" + number(c.r) + ";" + number(c.g) + ";" + number(c.b) + ";"
			+ number(c.a) + ";;";
	}, ",", ";");
	out += " }\n";

	// White diffuse: the engine copies it into the vertices when there are no vertex colours,
	// and unlit materials multiply the texture by it.
	out += " MeshMaterialList {\n  1;\n  " + std::to_string(faces) + ";\n";
	writeList(out, faces, [](size_t) { return std::string("0"); }, ",", ";;");
	out += "  Material {\n   1;1;1;1;;\n   0;\n   0;0;0;;\n   0;0;0;;\n";
	if (!mesh.TextureName.empty())
		out += "   TextureFilename {\n    \"" + mesh.TextureName + "\";\n   }\n";
	out += "  }\n }\n";
}

void writeSkin(std::string& out, const SXSkinnedMesh& mesh)
{
	// Grouped by bone because the file stores one SkinWeights block per bone; the pointers look
	// into mesh.Weights, which stays unchanged meanwhile.
	std::vector<std::vector<const SXWeight*>> byBone(mesh.Bones.size());
	std::vector<u32> perVertex(mesh.Vertices.size(), 0);
	for (const SXWeight& w : mesh.Weights)
	{
		if (w.Bone >= mesh.Bones.size() || w.Vertex >= mesh.Vertices.size())
			throw std::runtime_error("a skin weight names a bone or vertex that does not exist");
		byBone[w.Bone].push_back(&w);
		++perVertex[w.Vertex];
	}
	u32 maxPerVertex = 0;
	for (u32 n : perVertex)
		maxPerVertex = std::max(maxPerVertex, n);
	u32 maxPerFace = 0;
	for (size_t f = 0; f + 2 < mesh.Indices.size(); f += 3)
		maxPerFace = std::max(maxPerFace,
			perVertex[mesh.Indices[f]] + perVertex[mesh.Indices[f + 1]] + perVertex[mesh.Indices[f + 2]]);
	// Bones without weights get no block below, so the header must not count them.
	const size_t skinned = size_t(std::count_if(byBone.begin(), byBone.end(),
		[](const std::vector<const SXWeight*>& b) { return !b.empty(); }));

	out += " XSkinMeshHeader {\n  " + std::to_string(maxPerVertex) + ";\n  " + std::to_string(maxPerFace)
		+ ";\n  " + std::to_string(skinned) + ";\n }\n";
	for (size_t b = 0; b < byBone.size(); ++b)
	{
		const std::vector<const SXWeight*>& weights = byBone[b];
		if (weights.empty())
			continue;
		out += " SkinWeights {\n  \"" + mesh.Bones[b].Name + "\";\n  " + std::to_string(weights.size()) + ";\n";
		// Vertex indices and strengths are parallel lists, so both must run in the same order.
		writeList(out, weights.size(), [&](size_t i) { return std::to_string(weights[i]->Vertex); }, ",", ";");
		writeList(out, weights.size(), [&](size_t i) { return number(weights[i]->Strength); }, ",", ";");
		core::matrix4 offset;
		// The inverse takes a model-space vertex into the bone's own space, from where the bone's
		// animated transform can move it.
		globalRest(mesh.Bones, s32(b)).getInverse(offset);
		out += "  " + matrix(offset) + ";;\n }\n";
	}
}

void writeAnimation(std::string& out, const SXSkinnedMesh& mesh)
{
	out += "AnimationSet Figure {\n";
	for (size_t b = 0; b < mesh.Bones.size(); ++b)
	{
		const std::vector<core::matrix4>& keys = mesh.Keys[b];
		if (keys.empty())
			continue;
		out += " Animation {\n  { " + mesh.Bones[b].Name + " }\n  AnimationKey {\n  4;\n  "
			+ std::to_string(keys.size()) + ";\n";
		writeList(out, keys.size(), [&](size_t f) {
			// Key time, the number of values in the matrix, then the matrix.
			return std::to_string(f) + ";16;" + matrix(keys[f]) + ";;";
		}, ",", ";");
		out += "  }\n }\n";
	}
	out += "}\n";
}
}

std::string writeXFile(const SXSkinnedMesh& mesh)
{
	if (mesh.Keys.size() != mesh.Bones.size())
		throw std::runtime_error("every bone needs its list of keys");
	// Also rules out cycles, so writeFrame's recursion and globalRest's walk both end: bone 2 may
	// name only 0, 1 or a negative parent.
	for (size_t b = 0; b < mesh.Bones.size(); ++b)
		if (mesh.Bones[b].Parent >= s32(b))
			throw std::runtime_error("a bone must follow its parent");

	std::string out = "xof 0303txt 0032\n\n";
	for (s32 b = 0; b < s32(mesh.Bones.size()); ++b)
		if (mesh.Bones[b].Parent < 0)
			writeFrame(out, mesh.Bones, b, "");
	writeMesh(out, mesh);
	writeSkin(out, mesh);
	// Closes the mesh that writeMesh left open; the skin data had to go in before this.
	out += "}\n";
	writeAnimation(out, mesh);
	return out;
}
