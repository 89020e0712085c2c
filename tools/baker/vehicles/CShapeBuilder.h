#pragma once

#include "mesh/SMeshRecord.h"

#include <irrlicht.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

//! The triangle a corner belongs to: its normal and its middle.
struct SShapeFace
{
	irr::core::vector3df Normal;
	irr::core::vector3df Centre;
};

//! Picks a texture coordinate for a corner from its position, its smooth normal and its
//! triangle; whole triangles choose their texture region by the face.
using FUvMap = std::function<irr::core::vector2df(const irr::core::vector3df& pos,
	const irr::core::vector3df& normal, const SShapeFace& face)>;

//! Builds solids into a mesh record: lathes, lofts, boxes and capped rings, all in the
//! current material. Every point passes through the current transform first. Corners
//! that agree in position and texture coordinates share one vertex.
class CShapeBuilder
{
public:
	explicit CShapeBuilder(SMeshRecord& mesh, irr::u32 material = 0);

	void setMaterial(irr::u32 material) { Material = material; }
	void setTransform(const irr::core::matrix4& transform) { Transform = transform; }

	//! Turns a profile of (radius, height) about the local Z axis, counterclockwise from +X
	//! towards +Y. The outside faces +radius where the profile climbs in height.
	void lathe(const std::vector<irr::core::vector2df>& profile, irr::u32 segments, const FUvMap& uv);

	//! The same about `axis` through `origin`, in local coordinates.
	void lathe(const irr::core::vector3df& origin, const irr::core::vector3df& axis,
		const std::vector<irr::core::vector2df>& profile, irr::u32 segments, const FUvMap& uv);

	//! A round bar with flat ends between two points.
	void rod(const irr::core::vector3df& from, const irr::core::vector3df& to, irr::f32 radius, const FUvMap& uv);

	//! Joins rings placed along a path: each ring is a closed loop of points, all with as many
	//! points, turning the same way. Caps the first and last ring when asked.
	void loft(const std::vector<std::vector<irr::core::vector3df>>& rings, bool capStart, bool capEnd,
		const FUvMap& uv);

	//! An axis-aligned box (in local coordinates).
	void box(const irr::core::vector3df& minimum, const irr::core::vector3df& maximum, const FUvMap& uv);

private:
	//! A grid of rows (index i) of equally long columns (index j). Its outside is the side of
	//! (P[i][j+1] - P[i][j]) x (P[i+1][j] - P[i][j]). Corner normals are smoothed over the grid;
	//! closedJ joins the last column to the first.
	void grid(const std::vector<std::vector<irr::core::vector3df>>& points, bool closedJ, const FUvMap& uv);

	//! One triangle, turned if need be so that it faces along `facing`.
	void triangle(irr::core::vector3df a, irr::core::vector3df b, irr::core::vector3df c,
		const irr::core::vector3df& facing, const FUvMap& uv);

	//! A planar polygon facing along `facing`: fanned from its centroid where that can be, else cut into
	//! ears.
	void polygon(const std::vector<irr::core::vector3df>& points, const irr::core::vector3df& facing,
		const FUvMap& uv);

	void emit(const irr::core::vector3df (&pos)[3], const irr::core::vector3df (&normal)[3], const FUvMap& uv);
	irr::u32 vertex(const irr::core::vector3df& pos, const irr::core::vector2df& tcoords);

	SMeshRecord& Mesh;
	irr::u32 Material;
	irr::core::matrix4 Transform;
	std::map<std::tuple<irr::f32, irr::f32, irr::f32, irr::f32, irr::f32>, irr::u32> Shared;
};

//! A box-shaped texture region, in texture coordinates.
struct SUvRect
{
	irr::f32 U0, V0, U1, V1;
};

//! Projects a plane onto a region: u follows axis `uAxis` from uFrom to uTo, v follows
//! `vAxis` from vFrom (the region's top) to vTo. Axes: 0 = X, 1 = Y, 2 = Z.
FUvMap planarMap(const SUvRect& region, int uAxis, irr::f32 uFrom, irr::f32 uTo, int vAxis,
	irr::f32 vFrom, irr::f32 vTo);

//! Shades a surface by choosing a place along a horizontal ramp: the region runs from dark (U0)
//! to bright (U1), and `shade` turns a normal into a brightness in [0, 1].
FUvMap rampMap(const SUvRect& region, const std::function<irr::f32(const irr::core::vector3df&)>& shade);

//! A cross-section of a rounded body, as (across, up) points around it: upright sides from
//! `bottom` to `shoulder`, leaning in by `tuck` up to roof corners of radius `corner`, and a
//! top raised by `crown` in the middle. Every section has as many points, so they loft.
std::vector<irr::core::vector2df> roundedSection(irr::f32 halfWidth, irr::f32 bottom, irr::f32 shoulder,
	irr::f32 top, irr::f32 tuck, irr::f32 corner, irr::f32 crown);

//! A transform that takes local Z to `axis` and local Y as near to `up` as it can, then moves
//! to `origin`. It keeps handedness, so outsides stay outside.
irr::core::matrix4 axisFrame(const irr::core::vector3df& origin, const irr::core::vector3df& axis,
	const irr::core::vector3df& up);
