#include "MenuSkyline.h"
#include "paint/Paint.h"

#include <cstdint>

namespace
{
//! A fixed sequence, so every bake paints the same city.
class CSequence
{
public:
	explicit CSequence(uint32_t seed) : State(seed) {}

	double between(double low, double high)
	{
		State = State * 1664525u + 1013904223u;
		return low + (high - low) * double(State >> 8) / double(1u << 24);
	}

private:
	uint32_t State;
};

struct SLayer
{
	uint32_t Seed;
	paint::SRgb Colour;
	double MinHeight, MaxHeight; //!< above the picture's bottom
	double MinWidth, MaxWidth;
};

// Far to near: the haze lightens and cools the far rows.
const SLayer Layers[] = {
	{11, {0.835, 0.866, 0.902}, 115, 190, 26, 60},
	{23, {0.760, 0.800, 0.851}, 72, 140, 30, 70},
	{37, {0.667, 0.718, 0.784}, 30, 84, 34, 80},
};

void gable(cairo_t* cr, double x, double top, double w, double pitch)
{
	cairo_line_to(cr, x, top);
	cairo_line_to(cr, x + w / 2, top - pitch);
	cairo_line_to(cr, x + w, top);
}

//! One row of houses with steep gables, flat roofs and now and then a small tower.
void paintRow(cairo_t* cr, const SLayer& layer, int width, int height)
{
	CSequence random(layer.Seed);
	cairo_move_to(cr, 0, height);
	double x = -random.between(0, layer.MaxWidth);
	while (x < width)
	{
		const double w = random.between(layer.MinWidth, layer.MaxWidth);
		const double top = height - random.between(layer.MinHeight, layer.MaxHeight);
		const double kind = random.between(0, 1);
		cairo_line_to(cr, x, height);
		if (kind < 0.45)
			gable(cr, x, top, w, w * 0.45);
		else if (kind < 0.85)
		{
			cairo_line_to(cr, x, top);
			cairo_line_to(cr, x + w, top);
		}
		else
		{
			// A slim tower with a pointed roof in the middle of a flat block.
			const double tower = w * 0.3;
			const double left = x + (w - tower) / 2;
			cairo_line_to(cr, x, top);
			cairo_line_to(cr, left, top);
			cairo_line_to(cr, left, top - tower * 1.6);
			cairo_line_to(cr, left + tower / 2, top - tower * 3.2);
			cairo_line_to(cr, left + tower, top - tower * 1.6);
			cairo_line_to(cr, left + tower, top);
			cairo_line_to(cr, x + w, top);
		}
		cairo_line_to(cr, x + w, height);
		x += w;
	}
	cairo_line_to(cr, width, height);
	cairo_close_path(cr);
}

//! The television tower: a tapering shaft, its ball and the mast above.
void paintTelevisionTower(cairo_t* cr, double x, double ground, double ball)
{
	cairo_move_to(cr, x - 7, ground);
	cairo_line_to(cr, x - 2.5, ball);
	cairo_line_to(cr, x + 2.5, ball);
	cairo_line_to(cr, x + 7, ground);
	cairo_close_path(cr);
	cairo_new_sub_path(cr);
	cairo_arc(cr, x, ball, 12, 0, 2 * irr::core::PI64);
	cairo_rectangle(cr, x - 1.5, ball - 62, 3, 50);
}

//! A cathedral: nave, drum, dome and lantern.
void paintCathedral(cairo_t* cr, double x, double ground)
{
	cairo_rectangle(cr, x - 58, ground - 70, 116, 70);
	cairo_rectangle(cr, x - 24, ground - 100, 48, 32);
	cairo_new_sub_path(cr);
	cairo_arc(cr, x, ground - 100, 24, irr::core::PI64, 2 * irr::core::PI64);
	cairo_rectangle(cr, x - 4, ground - 138, 8, 16);
	cairo_move_to(cr, x - 4, ground - 138);
	cairo_line_to(cr, x, ground - 152);
	cairo_line_to(cr, x + 4, ground - 138);
	cairo_close_path(cr);
}
}

void paintSkyline(cairo_t* cr, int width, int height)
{
	for (const SLayer& layer : Layers)
	{
		paint::setColour(cr, layer.Colour);
		paintRow(cr, layer, width, height);
		// The landmarks stand in the far and the middle row.
		if (&layer == &Layers[0])
			paintTelevisionTower(cr, width * 0.78, height, height - 205);
		if (&layer == &Layers[1])
			paintCathedral(cr, width * 0.27, height);
		cairo_fill(cr);
	}
}
