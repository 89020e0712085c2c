/*
 * Paints the two facade atlases and gives the UV rectangle of each cell in them. paintFacades
 * walks through every style and special cell, asks cityFacadeCell or citySpecialCell where it
 * belongs, and skips it if that is in the other picture. The same two functions thus decide both
 * where a cell is painted and where it is looked up, and they must change together with the slot
 * constants. Each cell is drawn on a surface of its own in texels from its top-left corner, layer
 * over layer, so the order of the drawing calls decides what stays visible. The look of a style
 * comes from its row in Styles; the special cells share a stone ground instead.
 */
#include "CityLayout.h"
#include "CityPaint.h"
#include "CityTextures.h"

#include <cmath>

using namespace irr;
using namespace citypaint;
using core::rectf;

namespace
{
// Facade atlases: every cell sits in a slot of its own, padded by Gutter texels of its own
// repetition on every side. The slots of a row and the rows start at multiples of 32 texels, so
// down to the mip level where a cell is four texels wide no texel mixes two cells. The first picture
// holds the upper cells, four rows of six, then two rows of ground cells; the second the other
// ground cells and the special cells.
const u32 CellWidth = 128;
const u32 UpperHeight = 128;
const u32 GroundHeight = 160;
// Added on both sides, this makes upper slots 160 by 160 texels and ground slots 160 by 192, all
// multiples of 32. Another width has to keep that, or the mip levels start to mix cells.
const u32 Gutter = 16;
const u32 SlotWidth = CellWidth + 2 * Gutter;
const u32 UpperSlot = UpperHeight + 2 * Gutter;
const u32 GroundSlot = GroundHeight + 2 * Gutter;
// Whole slots only; the division drops the rest of the row's width.
const u32 SlotsPerRow = AtlasSize / SlotWidth;
// Four rows of six hold exactly the 24 upper cells of six styles. A seventh style would run into
// the ground slots below, so it needs another row here.
const u32 UpperRows = 4;
//! Ground slots in the first picture, below its upper cells.
const u32 FirstGroundSlots = 2 * SlotsPerRow;

//! Where the n-th ground-floor-sized cell lies: the styles' ground cells, then the special cells.
rectf groundSlot(u32 n)
{
	// Slots 0 to 11 lie under the upper cells of the first picture; from 12 on they count from the
	// top of the second. Slot 13 becomes m = 1, the second slot of that picture's first row.
	const bool lower = n >= FirstGroundSlots;
	const u32 m = lower ? n - FirstGroundSlots : n;
	const u32 top = lower ? 0 : UpperRows * UpperSlot;
	const rectf cell = pixelRect((m % SlotsPerRow) * SlotWidth + Gutter, top + (m / SlotsPerRow) * GroundSlot + Gutter,
		CellWidth, GroundHeight, AtlasSize, AtlasSize);
	// The added 1 in V marks the second picture. paintFacades tests for it and takes it off again.
	return lower ? rectf(cell.UpperLeftCorner + core::vector2df(0.f, 1.f), cell.LowerRightCorner + core::vector2df(0.f, 1.f)) : cell;
}

// Only EH_ROUND and EH_SEGMENT change the outline of the opening. EH_CORNICE and EH_PEDIMENT keep
// a rectangle and get mouldings above it in window().
enum EHead
{
	EH_FLAT,
	EH_CORNICE,
	EH_PEDIMENT,
	EH_SEGMENT,
	EH_ROUND
};

// The rows of Styles fill these fields by position, so a field added or moved here shifts the
// values in every row.
struct SStyle
{
	SRgb Wall, Trim, Plinth, Accent;
	// Head is for the plain window, FineHead for the dressed-up one. The ground floor window takes
	// over Head only when it is round.
	EHead Head, FineHead;
	bool Shutters, Bricks, Ashlar, Balcony, Rusticated;
};

// The index of a row fixes the slots of its cells: the ground floors of rows 0 to 2 fall into the
// first picture, the later ones into the second. Row 2 also supplies the bricks of ECS_CHIMNEY.
const SStyle Styles[CityFacadeStyles] = {
	// ochre plaster, green shutters
	{{0.85, 0.66, 0.36}, {0.96, 0.93, 0.85}, {0.52, 0.48, 0.42}, {0.22, 0.40, 0.28}, EH_FLAT, EH_CORNICE, true, false, false, false, false},
	// cream stucco of the eighteen-nineties
	{{0.90, 0.84, 0.70}, {0.98, 0.96, 0.90}, {0.60, 0.56, 0.50}, {0.45, 0.20, 0.18}, EH_CORNICE, EH_PEDIMENT, false, false, false, false, true},
	// red brick, white dressings
	{{0.58, 0.27, 0.19}, {0.92, 0.89, 0.82}, {0.34, 0.32, 0.31}, {0.18, 0.26, 0.40}, EH_SEGMENT, EH_SEGMENT, false, true, false, true, false},
	// blue-grey plaster
	{{0.64, 0.71, 0.75}, {0.95, 0.95, 0.93}, {0.42, 0.45, 0.48}, {0.55, 0.28, 0.20}, EH_FLAT, EH_CORNICE, false, false, false, true, false},
	// rose plaster, round-headed windows
	{{0.82, 0.55, 0.48}, {0.96, 0.90, 0.80}, {0.50, 0.42, 0.40}, {0.20, 0.35, 0.45}, EH_ROUND, EH_ROUND, false, false, false, false, true},
	// sandstone ashlar for public buildings
	{{0.77, 0.69, 0.54}, {0.86, 0.80, 0.66}, {0.50, 0.46, 0.40}, {0.30, 0.25, 0.20}, EH_CORNICE, EH_PEDIMENT, false, false, true, false, true},
};

const SRgb Dark{0.12, 0.12, 0.13};
const SRgb Wood{0.36, 0.22, 0.14};

void wall(cairo_t* cr, const SStyle& style, f64 w, f64 h)
{
	fillRect(cr, 0, 0, w, h, style.Wall);
	// Courses and joints divide the cells' 128 and 160 texels evenly, so the bond runs on across
	// every bay and storey; none lies on a cell's edge, where the repetition would double it.
	// bond(course, block, colour, alpha): a joint every `course` rows from half a course down, and
	// upright joints every `block`, shifted by half a block every other course.
	const auto bond = [&](f64 course, f64 block, const SRgb& joint, f64 alpha) {
		// Starts half a course above the cell, so that the upright joints of the cut first course
		// are drawn too. With course 4 the rows start at -2, 2, 6 and so on, and the horizontal
		// joint at -2 is skipped.
		for (f64 y = -course / 2.0; y < h; y += course)
		{
			if (y >= 0.0)
				line(cr, 0, y + 0.5, w, y + 0.5, 1.0, joint, alpha);
			// y / course + 0.5 is the number of the course, from 0: y = -2 gives 0 and no shift, y
			// = 2 gives 1 and half a block. Rounding keeps a small error in y from changing the
			// parity.
			const f64 shift = (s32(std::lround(y / course + 0.5)) % 2) * block / 2.0;
			// Starting a quarter block in keeps both kinds of course off the cell's edge: blocks
			// of 64 have joints at 16 and 80, or shifted at 48 and 112.
			for (f64 x = block / 4.0 + shift; x < w; x += block)
				line(cr, x + 0.5, std::max(y, 0.0), x + 0.5, y + course, 1.0, joint, alpha);
		}
	};
	if (style.Bricks)
		bond(4.0, CellWidth / 12.0, style.Wall.mix({0.85, 0.80, 0.72}, 0.55), 0.75);
	if (style.Ashlar)
		bond(32.0, 64.0, style.Wall * 0.82, 1.0);
}


//! The opening's outline, for clipping and for the frame.
void openingPath(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, EHead head)
{
	// The path is only added here; the caller's fill, clip or stroke uses it up, so each of them
	// needs a call of its own. A round head needs h of at least w / 2, or its sides would run
	// upwards.
	if (head == EH_ROUND)
	{
		const f64 r = w / 2.0;
		cairo_move_to(cr, x, y + h);
		cairo_line_to(cr, x, y + r);
		// With Y pointing down, the arc from pi to two pi runs from the left over the top to the
		// right.
		cairo_arc(cr, x + r, y + r, r, core::PI64, 2.0 * core::PI64);
		cairo_line_to(cr, x + w, y + h);
		cairo_close_path(cr);
	}
	else if (head == EH_SEGMENT)
	{
		// The curve's ends lie `rise` below y and its control points at y, so its crown stays a
		// quarter of the rise below y: for w = 48 the rise is 8.64 and the crown lies at y + 2.16.
		const f64 rise = w * 0.18;
		cairo_move_to(cr, x, y + h);
		cairo_line_to(cr, x, y + rise);
		cairo_curve_to(cr, x + w * 0.25, y, x + w * 0.75, y, x + w, y + rise);
		cairo_line_to(cr, x + w, y + h);
		cairo_close_path(cr);
	}
	else
		cairo_rectangle(cr, x, y, w, h);
}

//! A casement window: dressing round the opening, glass, frame and sill.
void window(cairo_t* cr, const SStyle& style, f64 x, f64 y, f64 w, f64 h, EHead head, bool curtain, bool shutters)
{
	const SRgb shadow = style.Wall * 0.55;
	// Shutters come first, because the architrave reaches 6 texels out and covers their inner 3.
	// For x = 40 and w = 48 they span 13 to 37 and 91 to 115, inside the cell.
	if (shutters)
		for (f64 side : {x - w / 2.0 - 3.0, x + w + 3.0})
		{
			fillRect(cr, side, y, w / 2.0, h, style.Accent);
			for (f64 slat = y + 4.0; slat < y + h - 2.0; slat += 5.0)
				line(cr, side + 2.0, slat, side + w / 2.0 - 2.0, slat, 1.2, style.Accent * 0.6);
		}
	// Architrave.
	setColour(cr, style.Trim);
	openingPath(cr, x - 6.0, y - 6.0, w + 12.0, h + 6.0, head);
	cairo_fill(cr);
	if (style.Bricks && head == EH_SEGMENT)
	{
		// Brick arch with a white keystone.
		setColour(cr, style.Wall * 0.8);
		openingPath(cr, x - 6.0, y - 8.0, w + 12.0, 14.0, EH_SEGMENT);
		cairo_fill(cr);
		fillRect(cr, x + w / 2.0 - 5.0, y - 9.0, 10.0, 12.0, style.Trim);
	}
	// Reveal: the wall's thickness in shadow at the top and left.
	setColour(cr, shadow);
	openingPath(cr, x, y, w, h, head);
	cairo_fill(cr);
	cairo_save(cr);
	// The pane is set in by 3 texels at the left, 4 at the top and 1 at the right, which leaves
	// the shadow filled before visible there. The clip cuts glass and bars to the shape of the
	// head.
	openingPath(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, head);
	cairo_clip(cr);
	glass(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, curtain);
	// Frame: a mullion and a transom.
	const SRgb frame{0.93, 0.92, 0.88};
	line(cr, x + w / 2.0 + 0.5, y, x + w / 2.0 + 0.5, y + h, 3.0, frame);
	line(cr, x, y + h * 0.32, x + w, y + h * 0.32, 3.0, frame);
	// Ends the clip before the frame and sill, which reach beyond it. The clip has used up the
	// path, so the frame's outline is built again.
	cairo_restore(cr);
	setColour(cr, frame);
	cairo_set_line_width(cr, 2.5);
	openingPath(cr, x + 3.0, y + 4.0, w - 4.0, h - 4.0, head);
	cairo_stroke(cr);
	// Sill with its shadow.
	fillRect(cr, x - 8.0, y + h, w + 16.0, 5.0, style.Trim);
	fillRect(cr, x - 7.0, y + h + 5.0, w + 14.0, 3.0, shadow, 0.5);

	if (head == EH_CORNICE || head == EH_PEDIMENT)
	{
		fillRect(cr, x - 10.0, y - 12.0, w + 20.0, 6.0, style.Trim);
		fillRect(cr, x - 9.0, y - 6.0, w + 18.0, 2.0, shadow, 0.6);
	}
	if (head == EH_PEDIMENT)
	{
		setColour(cr, style.Trim);
		cairo_move_to(cr, x - 10.0, y - 12.0);
		cairo_line_to(cr, x + w / 2.0, y - 22.0);
		cairo_line_to(cr, x + w + 10.0, y - 12.0);
		cairo_close_path(cr);
		cairo_fill(cr);
		line(cr, x - 10.0, y - 12.0, x + w / 2.0, y - 22.0, 1.0, shadow, 0.5);
		line(cr, x + w / 2.0, y - 22.0, x + w + 10.0, y - 12.0, 1.0, shadow, 0.5);
	}
}

void railing(cairo_t* cr, f64 x, f64 y, f64 w, f64 h)
{
	const SRgb iron{0.10, 0.11, 0.12};
	fillRect(cr, x - 2.0, y + h, w + 4.0, 5.0, {0.80, 0.78, 0.74});
	line(cr, x, y, x + w, y, 2.5, iron);
	line(cr, x, y + h * 0.5, x + w, y + h * 0.5, 1.2, iron);
	// The extra 0.1 keeps a bar that falls on the right end even if the sum is rounded up: w = 60
	// gives 13 bars, the last at x + 60.
	for (f64 bar = x; bar <= x + w + 0.1; bar += 5.0)
		line(cr, bar, y, bar, y + h, 1.2, iron);
}

void stringCourse(cairo_t* cr, const SStyle& style, f64 w)
{
	fillRect(cr, 0, 0, w, 7.0, style.Trim);
	fillRect(cr, 0, 7.0, w, 2.0, style.Wall * 0.6, 0.6);
}

void upperCell(cairo_t* cr, const SStyle& style, ECityFacadeCell cell, u32 seed)
{
	const f64 w = CellWidth, h = UpperHeight;
	wall(cr, style, w, h);
	if (cell == ECF_WALL)
		return;
	if (cell == ECF_WINDOW_TOP)
	{
		// The window stays flat and without shutters in every style, since the attic storey is
		// low.
		window(cr, style, 46.0, 40.0, 36.0, 40.0, EH_FLAT, false, false);
		return;
	}
	const bool fine = cell == ECF_WINDOW_FINE;
	const EHead head = fine ? style.FineHead : style.Head;
	// A pediment rises 22 texels above the opening. From 28 its tip lies at 6; from 22 it would
	// touch the cell's top edge.
	const f64 top = head == EH_PEDIMENT ? 28.0 : 22.0;
	// A balcony window reaches down to 112, where the railing's slab then covers its sill.
	const f64 bottom = fine && style.Balcony ? 112.0 : 98.0;
	// The seed is style plus cell, so the curtain goes to the fine window of styles 0 and 3 and to
	// the plain one of styles 1 and 4.
	window(cr, style, 40.0, top, 48.0, bottom - top, head, seed % 3 == 1, style.Shutters);
	if (fine && style.Balcony)
		railing(cr, 26.0, 92.0, 76.0, 20.0);
	else if (fine && style.Shutters)
	{
		// A flower box under the window.
		fillRect(cr, 34.0, 103.0, 60.0, 9.0, Wood);
		for (u32 i = 0; i < 9; ++i)
		{
			setColour(cr, i % 2 ? SRgb{0.85, 0.15, 0.18} : SRgb{0.25, 0.50, 0.22});
			cairo_arc(cr, 37.0 + i * 6.5, 101.0, 4.0, 0, 2 * core::PI64);
			cairo_fill(cr);
		}
	}
	else if (fine && head == EH_ROUND)
		railing(cr, 34.0, 86.0, 60.0, 12.0);
}

void plinth(cairo_t* cr, const SStyle& style, f64 w, f64 h)
{
	// Painted last by groundCell, over the bottom 18 texels of whatever the cell shows. Doors and
	// gates go without it because they reach the ground.
	fillRect(cr, 0, h - 18.0, w, 18.0, style.Plinth);
	line(cr, 0, h - 18.0, w, h - 18.0, 2.0, style.Plinth * 0.7);
}

void groundCell(cairo_t* cr, const SStyle& style, ECityFacadeCell cell)
{
	const f64 w = CellWidth, h = GroundHeight;
	wall(cr, style, w, h);
	if (style.Rusticated)
		for (f64 y = 22.0; y < h - 18.0; y += 16.0)
			line(cr, 0, y, w, y, 2.0, style.Wall * 0.78);
	switch (cell)
	{
	case ECF_SHOP:
	{
		// Sign board, awning, shop window and a glazed door.
		fillRect(cr, 4.0, 14.0, w - 8.0, 20.0, style.Accent);
		for (f64 x = 16.0; x < w - 20.0; x += 11.0)
			fillRect(cr, x, 20.0, 7.0, 8.0, {0.95, 0.92, 0.80});
		// The dark ground shows between the panes drawn over it and becomes the shop front's
		// frame.
		fillRect(cr, 6.0, 38.0, w - 12.0, h - 56.0, Dark);
		glass(cr, 9.0, 52.0, 74.0, h - 76.0, false);
		glass(cr, 89.0, 52.0, 30.0, h - 58.0, false);
		line(cr, 86.0, 52.0, 86.0, h, 4.0, Dark);
		fillRect(cr, 9.0, h - 26.0, 74.0, 8.0, style.Plinth);
		// Eight stripes of 14.5 texels make 116, exactly the width of the dark front. They are
		// drawn after the glass so that the awning hangs in front of it.
		for (u32 i = 0; i < 8; ++i)
			fillRect(cr, 6.0 + i * 14.5, 36.0, 14.5, 14.0, i % 2 ? SRgb{0.95, 0.94, 0.90} : style.Accent);
		fillRect(cr, 6.0, 50.0, w - 12.0, 3.0, Dark, 0.35);
		break;
	}
	case ECF_DOOR:
	{
		setColour(cr, style.Trim);
		openingPath(cr, 32.0, 20.0, 64.0, h - 20.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, Dark);
		// Set in by 6 texels with a radius smaller by 6, this arch has the same centre as the
		// trim's, (64, 52), so the surround is equally wide all round. The gate's two arches do
		// the same round (64, 72).
		openingPath(cr, 38.0, 26.0, 52.0, h - 26.0, EH_ROUND);
		cairo_fill(cr);
		cairo_save(cr);
		// The fanlight ends at 58 and the leaves start at 62; the dark ground between them reads
		// as the transom.
		openingPath(cr, 40.0, 28.0, 48.0, 30.0, EH_ROUND);
		cairo_clip(cr);
		glass(cr, 40.0, 28.0, 48.0, 30.0, false);
		cairo_restore(cr);
		for (f64 leaf : {40.0, 65.0})
		{
			fillRect(cr, leaf, 62.0, 23.0, h - 68.0, Wood);
			fillRect(cr, leaf + 4.0, 68.0, 15.0, 36.0, Wood * 0.75);
			fillRect(cr, leaf + 4.0, 110.0, 15.0, 28.0, Wood * 0.75);
		}
		fillRect(cr, 61.0, 98.0, 3.0, 8.0, {0.80, 0.70, 0.35});
		fillRect(cr, 28.0, h - 6.0, 72.0, 6.0, {0.70, 0.68, 0.64});
		break;
	}
	case ECF_WINDOW_LOW:
		window(cr, style, 40.0, 40.0, 48.0, 76.0, style.Head == EH_ROUND ? EH_ROUND : EH_FLAT, false, style.Shutters);
		break;
	case ECF_GATE:
	{
		setColour(cr, style.Trim);
		openingPath(cr, 16.0, 24.0, 96.0, h - 24.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, Wood * 0.8);
		openingPath(cr, 22.0, 30.0, 84.0, h - 30.0, EH_ROUND);
		cairo_fill(cr);
		for (f64 x = 26.0; x < 106.0; x += 8.0)
			line(cr, x, 40.0, x, h, 1.5, Wood * 0.55);
		line(cr, 64.0, 30.0, 64.0, h, 3.0, Wood * 0.45);
		for (f64 y : {80.0, 130.0})
			line(cr, 24.0, y, 104.0, y, 3.0, {0.15, 0.15, 0.15});
		break;
	}
	default:
		break;
	}
	stringCourse(cr, style, w);
	if (cell != ECF_DOOR && cell != ECF_GATE)
		plinth(cr, style, w, h);
}


void pointedArch(cairo_t* cr, f64 x, f64 y, f64 w, f64 h, f64 rise)
{
	// The sides are straight up to y + rise, then two mirrored curves meet in the middle of the
	// top edge. Their first control points lie straight above the sides, so there is no kink where
	// they begin.
	cairo_move_to(cr, x, y + h);
	cairo_line_to(cr, x, y + rise);
	cairo_curve_to(cr, x, y + rise * 0.4, x + w * 0.3, y, x + w / 2.0, y);
	cairo_curve_to(cr, x + w * 0.7, y, x + w, y + rise * 0.4, x + w, y + rise);
	cairo_line_to(cr, x + w, y + h);
	cairo_close_path(cr);
}

void specialCell(cairo_t* cr, ECitySpecialCell cell)
{
	const f64 w = CellWidth, h = GroundHeight;
	// Stone lies under every special cell. ECS_STONE leaves it as it is; the cornice and the
	// chimney paint over all of it.
	ashlar(cr, w, h);
	const SRgb trim = Stone * 1.12;
	switch (cell)
	{
	case ECS_LANCET:
	{
		// Stretched 2.4 times in height on the nave, so the arch is drawn low.
		setColour(cr, trim);
		pointedArch(cr, 38.0, 8.0, 52.0, 146.0, 22.0);
		cairo_fill(cr);
		cairo_save(cr);
		pointedArch(cr, 44.0, 14.0, 40.0, 134.0, 18.0);
		cairo_clip(cr);
		fillRect(cr, 44.0, 14.0, 40.0, 134.0, {0.10, 0.14, 0.30});
		const SRgb panes[] = {{0.55, 0.12, 0.14}, {0.80, 0.65, 0.20}, {0.20, 0.35, 0.60}, {0.25, 0.45, 0.25}};
		// The row's factor of 3 moves the colours on by one pane per row, so they run in
		// diagonals: row 0 takes 0, 1, 2, 3 and row 1 takes 3, 0, 1, 2. The clip cuts the panes
		// that stick out of the arch.
		for (u32 row = 0; row < 14; ++row)
			for (u32 col = 0; col < 4; ++col)
				fillRect(cr, 45.0 + col * 10.0, 16.0 + row * 10.0, 8.0, 3.5, panes[(row * 3 + col) % 4], 0.7);
		line(cr, 64.0, 14.0, 64.0, 148.0, 2.0, trim);
		for (f64 y = 40.0; y < 148.0; y += 26.0)
			line(cr, 44.0, y, 84.0, y, 1.5, {0.15, 0.15, 0.15});
		cairo_restore(cr);
		fillRect(cr, 34.0, 148.0, 60.0, 6.0, trim);
		break;
	}
	case ECS_CLOCK:
	{
		// Across 256 units and one storey: squeezed to half width, stretched by 1.25.
		cairo_save(cr);
		cairo_translate(cr, 64.0, 80.0);
		// The cell's 128 texels spread over 256 units, so half the width comes out round on the
		// tower. The rim's radius of 54 becomes 27 texels across and 67.5 up and down, which fits
		// the 64 and 80 around the centre.
		cairo_scale(cr, 0.5, 1.25);
		setColour(cr, trim);
		cairo_arc(cr, 0, 0, 54.0, 0, 2 * core::PI64);
		cairo_fill(cr);
		setColour(cr, {0.14, 0.20, 0.30});
		cairo_arc(cr, 0, 0, 48.0, 0, 2 * core::PI64);
		cairo_fill(cr);
		const SRgb gold{0.85, 0.70, 0.30};
		for (u32 i = 0; i < 12; ++i)
		{
			const f64 a = i * core::PI64 / 6.0;
			line(cr, 38.0 * std::cos(a), 38.0 * std::sin(a), 45.0 * std::cos(a), 45.0 * std::sin(a), 4.0, gold);
		}
		// Angles run clockwise from the right, so -pi / 2 points up. The short hand stands about
		// 30 degrees before that, at eleven, and the long one about 60 degrees after it, at two.
		line(cr, 0, 0, 20.0 * std::cos(-core::PI64 / 2 - 0.52), 20.0 * std::sin(-core::PI64 / 2 - 0.52), 5.0, gold);
		line(cr, 0, 0, 34.0 * std::cos(-core::PI64 / 2 + 1.05), 34.0 * std::sin(-core::PI64 / 2 + 1.05), 3.0, gold);
		cairo_restore(cr);
		break;
	}
	case ECS_BELFRY:
	{
		setColour(cr, trim);
		openingPath(cr, 30.0, 18.0, 68.0, 134.0, EH_ROUND);
		cairo_fill(cr);
		setColour(cr, {0.08, 0.08, 0.09});
		openingPath(cr, 36.0, 24.0, 56.0, 128.0, EH_ROUND);
		cairo_fill(cr);
		// The slats start at 60, below the arch's spring at 52, where the opening has its full
		// width, so they need no clip.
		for (f64 y = 60.0; y < 150.0; y += 9.0)
			line(cr, 36.0, y, 92.0, y + 4.0, 4.0, {0.40, 0.33, 0.26});
		fillRect(cr, 26.0, 150.0, 76.0, 6.0, trim);
		break;
	}
	case ECS_SLIT:
		fillRect(cr, 56.0, 48.0, 16.0, 76.0, trim);
		fillRect(cr, 60.0, 52.0, 8.0, 68.0, {0.08, 0.08, 0.10});
		break;
	case ECS_PORTAL:
	{
		// Across 256 units: squeezed to half width.
		setColour(cr, trim);
		// All three arches end at 160, the cell's bottom edge, so the door stands on the ground.
		pointedArch(cr, 36.0, 28.0, 56.0, 132.0, 30.0);
		cairo_fill(cr);
		setColour(cr, Stone * 0.7);
		pointedArch(cr, 40.0, 34.0, 48.0, 126.0, 26.0);
		cairo_fill(cr);
		setColour(cr, Wood * 0.8);
		pointedArch(cr, 44.0, 42.0, 40.0, 118.0, 22.0);
		cairo_fill(cr);
		line(cr, 64.0, 42.0, 64.0, 160.0, 1.5, Wood * 0.4);
		for (f64 y : {80.0, 120.0})
			line(cr, 44.0, y, 84.0, y, 2.5, {0.15, 0.15, 0.15});
		break;
	}
	case ECS_CORNICE:
	{
		const SRgb light{0.92, 0.90, 0.85};
		fillRect(cr, 0, 0, w, h, light);
		fillRect(cr, 0, 0, w, 4.0, light * 1.05);
		cairo_pattern_t* cyma = cairo_pattern_create_linear(0, 4.0, 0, 12.0);
		cairo_pattern_add_color_stop_rgb(cyma, 0.0, 0.95, 0.93, 0.88);
		cairo_pattern_add_color_stop_rgb(cyma, 1.0, 0.62, 0.60, 0.56);
		cairo_set_source(cr, cyma);
		cairo_rectangle(cr, 0, 4.0, w, 8.0);
		cairo_fill(cr);
		// Gives up this function's reference only; the context holds its own for as long as the
		// pattern is its source.
		cairo_pattern_destroy(cyma);
		fillRect(cr, 0, 12.0, w, 8.0, light * 0.9);
		// A tooth every 8 texels divides the 128 evenly, so the row runs on without a break from
		// cell to cell.
		for (f64 x = 1.0; x < w; x += 8.0)
			fillRect(cr, x, 12.0, 5.0, 6.0, light);
		fillRect(cr, 0, 20.0, w, 4.0, light * 0.6);
		break;
	}
	case ECS_STONE:
		break;
	case ECS_CHIMNEY:
	{
		const SStyle& brick = Styles[2];
		wall(cr, brick, w, h);
		fillRect(cr, 0, 0, w, 14.0, {0.45, 0.45, 0.45});
		break;
	}
	}
}

}

// Called once for each picture. The caller owns the surface returned and has to destroy it.
cairo_surface_t* citypaint::paintFacades(bool lower)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, AtlasSize, AtlasSize);
	cairo_t* cr = cairo_create(surface);
	// This grey stays visible only where no cell or its padding is placed.
	fillRect(cr, 0, 0, AtlasSize, AtlasSize, {0.5, 0.5, 0.5});
	cairo_destroy(cr);
	// Weathering: plaster and stone are never quite even. The noise repeats over each cell.
	const auto place = [&](const rectf& uv, u32 height, u32 seed, auto&& draw) {
		// Both calls run through all the cells; those of the other picture are dropped here before
		// anything is drawn.
		if ((uv.UpperLeftCorner.Y >= 1.f) != lower)
			return;
		cairo_surface_t* cell = paintCell(CellWidth, height, draw);
		// The noise has to come before the padding, so that the gutter repeats the weathered
		// texels and not the bare ones. The seeds differ for every cell: the styles use s * 8 plus
		// the cell's number, at most 47, and the special cells start at 100.
		grain(cell, 0, 0, CellWidth, height, 0.07, 4, 11 + seed, 4);
		// Turns the UV corner back into texels, with fmod taking off the 1 that marks the second
		// picture. The result is the corner of the cell itself, not of its slot: slot 12 gives
		// (16, 16).
		const u32 x = u32(uv.UpperLeftCorner.X * AtlasSize), y = u32(std::fmod(uv.UpperLeftCorner.Y, 1.f) * AtlasSize);
		padCell(surface, cell, x, y, Gutter, Gutter);
		cairo_surface_destroy(cell);
	};
	// Relies on the order of ECityFacadeCell: the first four are upper cells, the next four ground
	// cells.
	for (u32 s = 0; s < CityFacadeStyles; ++s)
		for (u32 c = 0; c < 4; ++c)
		{
			place(cityFacadeCell(s, ECityFacadeCell(c)), UpperHeight, s * 8 + c,
				[&](cairo_t* cr) { upperCell(cr, Styles[s], ECityFacadeCell(c), s + c); });
			place(cityFacadeCell(s, ECityFacadeCell(c + 4)), GroundHeight, s * 8 + c + 4,
				[&](cairo_t* cr) { groundCell(cr, Styles[s], ECityFacadeCell(c + 4)); });
		}
	// ECS_CHIMNEY has to stay the last special cell, or those after it are not painted.
	for (u32 c = 0; c <= ECS_CHIMNEY; ++c)
		place(citySpecialCell(ECitySpecialCell(c)), GroundHeight, 100 + c, [&](cairo_t* cr) { specialCell(cr, ECitySpecialCell(c)); });
	return surface;
}

rectf cityFacadeCell(u32 style, ECityFacadeCell cell)
{
	// Ground cells count four to a style: the gate of style 2 is slot 11, the last in the first
	// picture, and the shop of style 3 is slot 12, the first in the second.
	if (cell >= ECF_SHOP)
		return groundSlot(style * 4 + (cell - ECF_SHOP));
	// Upper cells also count four to a style, so a style may go on in the next row: style 1 has
	// its fine window in slot 5, at the end of row 0, and its wall in slot 6, at the start of row
	// 1.
	const u32 n = style * 4 + cell;
	return pixelRect((n % SlotsPerRow) * SlotWidth + Gutter, (n / SlotsPerRow) * UpperSlot + Gutter, CellWidth, UpperHeight, AtlasSize, AtlasSize);
}

rectf citySpecialCell(ECitySpecialCell cell)
{
	// Follows the ground cells of all styles: with six of them ECS_LANCET is slot 24, the first of
	// the second picture's third row.
	return groundSlot(CityFacadeStyles * 4 + cell);
}
