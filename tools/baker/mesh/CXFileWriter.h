#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

//! One frame of the skeleton: a bone.
struct SXBone
{
	std::string Name;
	irr::s32 Parent;            //!< index of the parent bone, -1 for the root; parents come first
	irr::core::matrix4 Rest;    //!< bind pose relative to the parent
};

struct SXVertex
{
	irr::core::vector3df Pos;   //!< bind pose, model space
	irr::core::vector3df Normal;
	irr::core::vector2df TCoords;
	irr::video::SColor Color = irr::video::SColor(255, 255, 255, 255);
};

//! How strongly one bone pulls one vertex; a vertex's strengths add up to 1.
struct SXWeight
{
	irr::u32 Vertex;
	irr::u32 Bone;
	irr::f32 Strength;
};

//! A skinned, keyframed mesh with one textured material, as a .x file holds it.
struct SXSkinnedMesh
{
	std::vector<SXBone> Bones;
	std::vector<SXVertex> Vertices;
	std::vector<irr::u32> Indices;  //!< triangles, clockwise seen from the front
	std::vector<SXWeight> Weights;
	std::string TextureName;        //!< none when empty
	//! Keys[bone][frame]: the bone's transform relative to its parent at that frame.
	std::vector<std::vector<irr::core::matrix4>> Keys;
};

//! The mesh as a DirectX .x file in text format (xof 0303txt 0032).
//! Animation keys are whole matrices (key type 4): they carry rotation and position
//! without any quaternion convention in between, and the key time is the frame number.
std::string writeXFile(const SXSkinnedMesh& mesh);
