/*
 * Builds the car as two meshes, a body with its spare wheel and a single road wheel, and stores
 * them with their two painted pictures. X runs from the front (negative) to the rear, Y is up and
 * Z goes across, about MiddleZ. Each part hands one CShapeBuilder its shapes and a map that picks
 * a picture or a colour ramp, often by the way a triangle faces. The body parts expect the
 * builder's transform to be the identity; wheel() sets its own and resets it at the end.
 */
#include "Bakers.h"
#include "CBakery.h"
#include "mesh/CMs3dWriter.h"
#include "CarLayout.h"
#include "kestrovaMedia.h"

#include <cmath>

using namespace irr;
using core::vector2df;
using core::vector3df;
using namespace car;

namespace
{
using kestrova::media::CarBody;
using kestrova::media::CarWheel;

FUvMap bodyRampMap(ERamp ramp)
{
	return rampMap(BodyTexture.ramp(ramp), vehiclepaint::turningShade);
}

// The section's across becomes Z about the car's middle and its up becomes Y, so a section drawn
// once can stand anywhere along the car.
std::vector<vector3df> ringAt(f32 x, const std::vector<vector2df>& section)
{
	std::vector<vector3df> ring;
	for (const vector2df& p : section)
		ring.push_back({x, p.Y, MiddleZ + p.X});
	return ring;
}

//! A lamp of the given radius looking along `axis`: a chrome bowl with a glass front.
void lamp(CShapeBuilder& b, const vector3df& centre, const vector3df& axis, f32 radius, const FUvMap& glassMap)
{
	// The profile is drawn for a radius of 26 and scaled from there. Height 0 is the rim at
	// `centre`; the bowl reaches 30 behind it and the glass 6.8 ahead.
	const f32 k = radius / 26;
	std::vector<vector2df> profile;
	for (const vector2df& p : std::vector<vector2df>{{0, -30}, {11, -27.5f}, {18, -22}, {23, -14},
			 {25.5f, -6}, {26, 0}, {25.5f, 2.5f}, {23, 3.2f}, {17, 5.2f}, {9, 6.4f}, {0, 6.8f}})
		profile.push_back(p * k);
	const vector3df forward = vector3df(axis).normalize();
	const FUvMap bowl = bodyRampMap(ERAMP_CHROME);
	// Small lamps need fewer sides to look round.
	const u32 sides = radius > 20 ? 20 : 12;
	b.lathe(centre, axis, profile, sides, [=](const vector3df& pos, const vector3df& normal, const SShapeFace& face) {
		// A triangle is glass when it faces forward and its middle lies near enough to the axis.
		// In the profile's units the band from 25.5 to 23 has its middles beyond 22.8 and stays
		// chrome as a ring; the next, from 23 to 17, has them at 21 or less and takes the glass.
		// `centre` and `forward` are not transformed while the face is, so this holds only under
		// the identity transform.
		const vector3df offAxis = (face.Centre - centre) - forward * (face.Centre - centre).dotProduct(forward);
		const bool front = face.Normal.dotProduct(forward) > 0.6f && offAxis.getLength() < 22.8f * k;
		return front ? glassMap(pos, normal, face) : bowl(pos, normal, face);
	});
}

//! The path of a fender and running board along one side, seen from that side: over the front
//! wheel, down to the board, along it and over the rear wheel.
std::vector<vector2df> fenderPath()
{
	const f32 radius = 116;
	std::vector<vector2df> path;
	// Writes both ends, steps + 1 points in all. Angles fall from front to rear, which takes the
	// path over the top of the wheel.
	auto arc = [&](f32 cx, f32 from, f32 to, int steps) {
		for (int i = 0; i <= steps; ++i)
		{
			const f32 a = (from + (to - from) * f32(i) / f32(steps)) * core::DEGTORAD;
			path.push_back({cx + radius * std::cos(a), AxleY + radius * std::sin(a)});
		}
	};
	// Leaves out both ends, since the arcs and the board's own points supply them; otherwise
	// points would appear twice.
	auto bezier = [&](vector2df p0, vector2df p1, vector2df p2, int steps) {
		for (int i = 1; i < steps; ++i)
		{
			const f32 t = f32(i) / f32(steps);
			path.push_back(p0 * (1 - t) * (1 - t) + p1 * 2 * t * (1 - t) + p2 * t * t);
		}
	};
	const f32 board = 56;
	arc(FrontAxleX, 200, 30, 12);
	const vector2df frontEnd = path.back();
	// The direction in which the arc leaves at 30 degrees. Following it down to the board's height
	// gives the curve's control point, so the curve leaves along the arc and arrives level with
	// the board.
	const vector2df frontDown(1.f / 2, -std::sqrt(3.f) / 2);
	bezier(frontEnd, frontEnd + frontDown * ((frontEnd.Y - board) / -frontDown.Y), {-60, board}, 6);
	path.push_back({-60, board});
	path.push_back({10, board});
	// The point where the rear arc will begin. Its control point is found by going back down the
	// arc's direction at 150 degrees, the mirror of the front.
	const vector2df rearStart(RearAxleX + radius * std::cos(150 * core::DEGTORAD),
		AxleY + radius * std::sin(150 * core::DEGTORAD));
	const vector2df rearUp(1.f / 2, std::sqrt(3.f) / 2);
	bezier({10, board}, rearStart - rearUp * ((rearStart.Y - board) / rearUp.Y), rearStart, 6);
	arc(RearAxleX, 150, -20, 12);
	return path;
}

//! Fender and running board of one side, from the body's flank outwards.
void fender(CShapeBuilder& b, f32 innerZ, f32 outerZ)
{
	// Across the fender: a crowned top, a lip turned down at the outer edge, a thinner underside.
	const vector2df across[] = {{0, 2}, {0.2f, 5}, {0.5f, 6.5f}, {0.8f, 5}, {0.95f, 2.5f}, {1, -2},
		{1, -8}, {0.94f, -7}, {0.92f, -1.5f}, {0.5f, 3}, {0.1f, 0}, {0, -1}};
	const std::vector<vector2df> path = fenderPath();
	std::vector<std::vector<vector3df>> rings;
	for (size_t i = 0; i < path.size(); ++i)
	{
		// The direction comes from the neighbours on both sides, or from one at either end of the
		// path. Turned a quarter left it gives `out`, which points up where the path runs
		// rearwards, so the thickness follows the bends.
		const vector2df along = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
		const vector2df out = vector2df(-along.Y, along.X).normalize();
		std::vector<vector3df> ring;
		// p.X is a share of the way from innerZ to outerZ, and p.Y a distance along `out`. On the
		// other side of the car the ring turns the other way, which loft() puts right.
		for (const vector2df& p : across)
			ring.push_back({path[i].X + out.X * p.Y, path[i].Y + out.Y * p.Y, innerZ + (outerZ - innerZ) * p.X});
		rings.push_back(ring);
	}
	// The middle of this bent section falls below its underside, so polygon() cuts the caps into
	// ears.
	b.loft(rings, true, true, bodyRampMap(ERAMP_BLACK));
}

void cabin(CShapeBuilder& b)
{
	struct SStation
	{
		f32 X, Top;
	};
	// From front to rear: where the top climbs steeply the windscreen slopes, and where it drops
	// the back does. The lowest top, 256, puts the start of the roof's corner at 238, still above
	// the shoulder at 235.
	const SStation stations[] = {{-121, 256}, {-113, 262}, {-97, 331}, {-90, 336}, {60, 337}, {140, 334},
		{164, 322}, {177, 298}, {183, 256}};
	std::vector<std::vector<vector3df>> rings;
	for (const SStation& s : stations)
		rings.push_back(ringAt(s.X, roundedSection(62, 66, 235, s.Top, 5, 18, 3)));

	const FUvMap side = BodyTexture.pictureMap(CabinSide, 0, 1);
	const FUvMap screen = BodyTexture.pictureMap(Windscreen, 2, 1);
	const FUvMap back = BodyTexture.pictureMap(CabinBack, 2, 1);
	const FUvMap paint = bodyRampMap(ERAMP_PAINT);
	const FUvMap roof = bodyRampMap(ERAMP_ROOF);
	const FUvMap under = bodyRampMap(ERAMP_DARK);
	// The order of the tests matters: flanks first, then front and rear, then what faces up or
	// down. The front cap's triangles have their middles below 250 and are painted; the sloping
	// ones above take the windscreen. At the rear, the top's fall from 334 to 322 over 24 leans
	// about 0.447 and is still roof, while 322 to 298 over 13 leans 0.88 and takes the back's
	// picture.
	b.loft(rings, true, true, [=](const vector3df& pos, const vector3df& normal, const SShapeFace& face) {
		const vector3df& n = face.Normal;
		if (std::fabs(n.Z) > 0.55f)
			return side(pos, normal, face);
		if (n.X < -0.45f)
			return face.Centre.Y > 250 ? screen(pos, normal, face) : paint(pos, normal, face);
		if (n.X > 0.45f)
			return back(pos, normal, face);
		return n.Y > 0.3f ? roof(pos, normal, face) : under(pos, normal, face);
	});
}

void bonnetAndRadiator(CShapeBuilder& b)
{
	const FUvMap hoodSide = BodyTexture.pictureMap(HoodSide, 0, 1);
	const FUvMap paint = bodyRampMap(ERAMP_PAINT);
	// No caps: the rear end reaches 5 into the cabin, which starts at -121, and the front end
	// overlaps the radiator's shell by 2.
	b.loft({ringAt(-326, roundedSection(50, 100, 226, 252, 0, 16, 4)), ringAt(-116, roundedSection(58, 100, 226, 255, 0, 16, 4))},
		false, false, [=](const vector3df& pos, const vector3df& normal, const SShapeFace& face) {
			return std::fabs(face.Normal.Z) > 0.55f ? hoodSide(pos, normal, face) : paint(pos, normal, face);
		});

	const FUvMap grille = BodyTexture.pictureMap(Grille, 2, 1);
	const FUvMap shell = bodyRampMap(ERAMP_CHROME);
	const std::vector<vector2df> opening = roundedSection(48, 82, 200, 258, 0, 22, 0);
	// Two equal rings make walls with no lean along X, so only the front cap passes the -0.9 test
	// and gets the grille.
	b.loft({ringAt(-350, opening), ringAt(-324, opening)}, true, false,
		[=](const vector3df& pos, const vector3df& normal, const SShapeFace& face) {
			return face.Normal.X < -0.9f ? grille(pos, normal, face) : shell(pos, normal, face);
		});
	// The profile is open below, but its lower edge is at 254, under the shell's top at 258.
	b.lathe({-337, 256, MiddleZ}, {0, 1, 0}, {{8, -2}, {8, 4}, {5.5f, 6}, {6.5f, 10}, {4, 12.5f}, {0, 13}}, 12,
		bodyRampMap(ERAMP_CHROME));
}

void lamps(CShapeBuilder& b)
{
	const vector3df ahead(-1, 0, 0);
	for (f32 side : {-1.f, 1.f})
	{
		const vector3df head(-362, 214, MiddleZ + side * 78);
		// The window of 23 to each side is the radius at which the glass begins. V runs from the
		// upper edge down, as the picture's top is V0.
		lamp(b, head, ahead, 26, planarMap(BodyTexture.picture(Lens), 2, head.Z - 23, head.Z + 23, 1, head.Y + 23, head.Y - 23));
		const vector3df cowl(-124, 246, MiddleZ + side * 66);
		lamp(b, cowl, ahead, 7, planarMap(BodyTexture.picture(Lens), 2, cowl.Z - 6, cowl.Z + 6, 1, cowl.Y + 6, cowl.Y - 6));
	}
	// Passes 24 below the lamps' centres, where the bowls are 25.5 in radius, so it runs into
	// both.
	b.rod({-356, 190, MiddleZ - 80}, {-356, 190, MiddleZ + 80}, 3.5f, bodyRampMap(ERAMP_CHROME));
	// A single lamp on one side, facing rearwards; its glass ignores the normal and has one even
	// shade of red.
	lamp(b, {291, 100, MiddleZ - 100}, {1, 0, 0}, 9, rampMap(BodyTexture.ramp(ERAMP_RED), [](const vector3df&) { return 0.9f; }));
}

void bumper(CShapeBuilder& b, f32 x, f32 frameEnd)
{
	const FUvMap chrome = bodyRampMap(ERAMP_CHROME);
	for (f32 y : {30.f, 50.f})
		b.box({x - 4, y, MiddleZ - 110}, {x + 4, y + 11, MiddleZ + 110}, chrome);
	for (f32 side : {-1.f, 1.f})
	{
		b.box({x - 5, 27, MiddleZ + side * 107 - 3}, {x + 5, 64, MiddleZ + side * 107 + 3}, chrome);
		// Orders the arm's ends so that the box's minimum stays below its maximum. The front
		// bumper at -400 gives -396 to -352, the rear one at 349 gives 300 to 345.
		const f32 near = x < frameEnd ? x + 4 : frameEnd, far = x < frameEnd ? frameEnd : x - 4;
		b.box({near, 43, MiddleZ + side * 39 - 3}, {far, 51, MiddleZ + side * 39 + 3}, bodyRampMap(ERAMP_DARK));
	}
}

void chassis(CShapeBuilder& b)
{
	const FUvMap dark = bodyRampMap(ERAMP_DARK);
	// These rails lie 39 from the middle, in line with the bumpers' arms.
	for (f32 side : {-1.f, 1.f})
		b.box({-352, 48, MiddleZ + side * 39 - 5}, {305, 70, MiddleZ + side * 39 + 5}, dark);
	b.box({-322, 58, MiddleZ - 38}, {-125, 102, MiddleZ + 38}, dark);
	b.box({-352, 46, MiddleZ - 46}, {-324, 82, MiddleZ + 46}, dark);
	b.box({183, 56, MiddleZ - 48}, {300, 100, MiddleZ + 48}, dark);
	b.rod({FrontAxleX, AxleY, MiddleZ - 74}, {FrontAxleX, AxleY, MiddleZ + 74}, 5.5f, dark);
	b.rod({RearAxleX, AxleY, MiddleZ - 74}, {RearAxleX, AxleY, MiddleZ + 74}, 6.5f, dark);
	// Starts 16 to one side and is 32 long, so it sits centred on the rear axle.
	b.lathe({RearAxleX, AxleY, MiddleZ - 16}, {0, 0, 1}, {{0, 0}, {12, 2}, {18, 10}, {18, 22}, {12, 30}, {0, 32}},
		12, dark);
}

void trunk(CShapeBuilder& b)
{
	const std::vector<vector2df> box = roundedSection(48, 100, 205, 232, 0, 12, 3);
	b.loft({ringAt(186, box), ringAt(284, box)}, true, true, bodyRampMap(ERAMP_BLACK));
	// Each band stands 1 proud of the trunk: 49 against a half width of 48, 99 under its bottom at
	// 100, and 236 over its crown at 235.
	for (f32 x : {205.f, 262.f})
		b.box({x, 99, MiddleZ - 49}, {x + 4, 236, MiddleZ + 49}, bodyRampMap(ERAMP_CHROME));
}

//! A wire wheel about the local Z axis: tyre, rims, two dished spoke discs and hub caps.
//! Its shading depends only on how far a normal leans along the axle, so it looks the
//! same however far the wheel has turned.
void wheel(CShapeBuilder& b, const core::matrix4& frame)
{
	b.setTransform(frame);
	vector3df axle(0, 0, 1);
	// Maps receive transformed normals, so the axle is turned by the same frame before they are
	// compared.
	frame.rotateVect(axle);
	// `base` is the shade of a surface square to the axle and base + range that of one facing
	// along it: 0.3 and 0.85 for the tyre. The absolute value shades both sides alike.
	auto lean = [axle](f32 base, f32 range) {
		return [=](const vector3df& n) { return base + range * std::fabs(n.dotProduct(axle)); };
	};
	const f32 r = TyreRadius;
	// Thirty-two sides keep the tyre within a hair of its radius at any turn, and as wide
	// as it is tall; five wheels are drawn every frame, so the profile stays lean.
	const u32 sides = 32;
	b.lathe({{62, -15}, {75, -18.6f}, {r - 6, -15}, {r - 1.6f, -9.5f}, {r, -3}, {r, 3},
				{r - 1.6f, 9.5f}, {r - 6, 15}, {75, 18.6f}, {62, 15}},
		sides, rampMap(WheelTexture.ramp(ERAMP_RUBBER), lean(0.3f, 0.55f)));

	const FUvMap rim = rampMap(WheelTexture.ramp(ERAMP_CREAM), lean(0.35f, 0.5f));
	// The two profiles run in opposite senses along the radius but both fall in height, so each
	// rim faces the axle and its own side of the wheel. At 63.5 they overlap the tyre's inner edge
	// at 62.
	b.lathe({{63.5f, 16.5f}, {60, 7}}, sides, rim);
	b.lathe({{60, -7}, {63.5f, -16.5f}}, sides, rim);

	// Takes a corner back to the wheel's own coordinates, so the spokes' picture is centred on the
	// axle and turns with the frame.
	core::matrix4 toLocal;
	frame.getInverse(toLocal);
	const SUvRect disc = WheelTexture.picture(WheelDisc);
	const FUvMap spokes = [=](const vector3df& pos, const vector3df&, const SShapeFace&) {
		vector3df local;
		toLocal.transformVect(local, pos);
		return vector2df(disc.U0 + (local.X + HubRadius) / (2 * HubRadius) * (disc.U1 - disc.U0),
			disc.V0 + (HubRadius - local.Y) / (2 * HubRadius) * (disc.V1 - disc.V0));
	};
	// Dished: the disc stands 19 from the middle at the hub and 7 at the rim. The second profile
	// runs outwards instead of inwards so that it faces the other side.
	b.lathe({{60, 7}, {14, 19}}, sides, spokes);
	b.lathe({{14, -19}, {60, -7}}, sides, spokes);

	const FUvMap cap = rampMap(WheelTexture.ramp(ERAMP_CHROME), lean(0.25f, 0.72f));
	b.lathe({{14, 19}, {14, 24}, {9, 30}, {0, 32}}, 12, cap);
	b.lathe({{0, -32}, {9, -30}, {14, -24}, {14, -19}}, 12, cap);
	// The builder goes back to the identity, so shapes added to it later are not placed in the
	// wheel's frame.
	b.setTransform(core::matrix4());
}

}

void bakeCar(CBakery& bakery)
{
	// The engine's loader looks for each corner among all the vertices its material's buffer holds so far,
	// so loading a buffer takes time with the square of its size: each part of the body is a material of
	// its own, all with the body's picture.
	SMeshRecord body;
	CShapeBuilder shell(body, body.addMaterial({"cabin", CarBody}));
	cabin(shell);
	shell.setMaterial(body.addMaterial({"bonnet", CarBody}));
	bonnetAndRadiator(shell);
	lamps(shell);
	shell.setMaterial(body.addMaterial({"fenders", CarBody}));
	// The outer edge is given as the one farther from the middle, below innerZ on this side and
	// above it on the other.
	fender(shell, MiddleZ - 52, MiddleZ - 118);
	fender(shell, MiddleZ + 52, MiddleZ + 118);
	shell.setMaterial(body.addMaterial({"bumpers", CarBody}));
	bumper(shell, -400, -352);
	bumper(shell, 349, 300);
	shell.setMaterial(body.addMaterial({"chassis", CarBody}));
	chassis(shell);
	trunk(shell);
	shell.setMaterial(body.addMaterial({"spare", CarWheel}));
	// The axle points along the car. The hub cap reaches 32 forward from 318, to 286, just clear
	// of the trunk's end at 284.
	wheel(shell, axisFrame({318, 150, MiddleZ}, {1, 0, 0}, {0, 1, 0}));
	bakery.addFile(kestrova::media::CarBodyMesh, writeMs3d(body));

	SMeshRecord tyre;
	CShapeBuilder wheelBuilder(tyre, tyre.addMaterial({"wheel", CarWheel}));
	// Built about the origin with its axle on Z, with no place on the car in its points.
	wheel(wheelBuilder, core::matrix4());
	bakery.addFile(kestrova::media::CarWheelMesh, writeMs3d(tyre));

	cairo_surface_t* surface = paintBodyTexture();
	bakery.addSurface(CarBody, surface);
	// The painted surface belongs to this function, which releases it once the bakery has been
	// given it; the same goes for the wheel's.
	cairo_surface_destroy(surface);
	surface = paintWheelTexture();
	bakery.addSurface(CarWheel, surface);
	cairo_surface_destroy(surface);
}
