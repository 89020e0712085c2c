/*
 * Draws the city's map with cairo and hands the finished picture to the bakery. bakeCityMap makes
 * the surface, clips it to the shown part and runs CMapPainter over it. Its paint() puts down the
 * ground first, then buildings, greenery, tram line and lettering, each step covering what lies
 * beneath. Positions in the city come from cityLayout() and reach the picture through the frame's
 * toWorld and then cityMapPixel, so other callers of cityMapPixel land on the same spot as the
 * drawing. Title, legend and key table are placed in plain pixels of the shown part instead.
 */
#include "Bakers.h"
#include "CBakery.h"
#include "CityLayout.h"
#include "kestrovaKeys.h"
#include "fonts/FontFiles.h"
#include "kestrovaMedia.h"
#include "kestrovaScreen.h"
#include "menu/CCairoFont.h"
#include "paint/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

using namespace irr;
using core::vector2df;
using kestrova::demo::MapSize;

namespace
{
// The picture is a power of two; the overlay shows its top-left MapSize.
const u32 PictureSize = 1024;
// Pixels kept free between the city's bounds and each edge of the shown part, at the least; the 2
// pixel frame from paint() fits inside it.
const f64 Margin = 8.0;

//! Pixels per world unit and the world point at the map's middle, to fit the whole city.
struct SMapView
{
	f32 Scale;
	vector2df Centre;
};

// Takes the world box around all four corners of the plan, because the plan's axes may be turned
// against the world's and two opposite corners would then give too small a box. The box starts
// from a real corner so that nothing but the city counts towards it.
SMapView mapView()
{
	const SCityLayout& city = cityLayout();
	const core::rectf& b = city.Bounds;
	core::aabbox3df box(city.Frame.toWorld(b.UpperLeftCorner.X, b.UpperLeftCorner.Y, 0.f));
	box.addInternalPoint(city.Frame.toWorld(b.LowerRightCorner.X, b.UpperLeftCorner.Y, 0.f));
	box.addInternalPoint(city.Frame.toWorld(b.LowerRightCorner.X, b.LowerRightCorner.Y, 0.f));
	box.addInternalPoint(city.Frame.toWorld(b.UpperLeftCorner.X, b.LowerRightCorner.Y, 0.f));
	const core::vector3df extent = box.getExtent();
	// The smaller of the two ratios fits both ways and keeps the map undistorted. With 800 by 600
	// pixels free and a city of 10000 by 10000 units, the ratios are 0.08 and 0.06; 0.06 is taken
	// and the width has room to spare.
	const f32 scale = std::min((MapSize.Width - 2.f * f32(Margin)) / extent.X, (MapSize.Height - 2.f * f32(Margin)) / extent.Z);
	const core::vector3df centre = box.getCenter();
	return {scale, vector2df(centre.X, centre.Z)};
}

using paint::SRgb;
using paint::setColour;

// The legend takes its swatches from these same constants, so a colour changed here changes there
// too.
const SRgb Paper{0.16, 0.19, 0.23};
const SRgb Street{0.98, 0.97, 0.93};
const SRgb Walk{0.86, 0.83, 0.76};
const SRgb Plaza{0.96, 0.86, 0.58};
const SRgb Green{0.45, 0.72, 0.36};
const SRgb Gravel{0.86, 0.80, 0.62};
const SRgb House{0.40, 0.21, 0.17};
const SRgb HouseEdge{0.25, 0.13, 0.11};
const SRgb Landmark{0.30, 0.22, 0.45};
const SRgb Tram{0.86, 0.07, 0.12};
const SRgb Ink{0.05, 0.05, 0.07};
const SRgb Halo{1.0, 1.0, 1.0};

// Borrows the cairo context, which must outlive the painter, and owns its two fonts. Each drawing
// method sets the colour, font and line width it needs, since earlier steps leave theirs behind.
class CMapPainter
{
public:
	CMapPainter(cairo_t* cr) : Cr(cr), City(cityLayout()), View(mapView()),
		Sans(fontPath(EFontFace::SansBold)), Italic(fontPath(EFontFace::SansBoldItalic))
	{
	}

	void paint();

private:
	// Plan position to picture pixel. The height passed on does not matter, as cityMapPixel reads
	// only the world's X and Z.
	vector2df pixel(f32 u, f32 v) const { return vector2df(cityMapPixel(City.Frame.toWorld(u, v, 0.f))); }
	void planRect(const core::rectf& r);
	void fillPlan(const core::rectf& r, const SRgb& colour);
	void text(const std::string& words, const vector2df& at, f64 angle, f64 size, cairo_font_face_t* face, const SRgb& colour);
	void ground();
	void buildings();
	void greenery();
	void tramLine();
	void labels();
	void title();
	void legend();
	void keys();
	void northArrow(f64 x, f64 y);
	void scaleBar(f64 x, f64 y);

	cairo_t* Cr;
	const SCityLayout& City;
	// Used for its scale alone, to turn lengths such as radii into pixels; positions go through
	// pixel().
	SMapView View;
	const CCairoFont Sans;
	const CCairoFont Italic;
};

// Leaves a closed path for the caller to fill or stroke. Each corner is converted on its own
// because a plan rectangle can lie at an angle in the picture, which cairo_rectangle could not
// draw here.
void CMapPainter::planRect(const core::rectf& r)
{
	const vector2df a = pixel(r.UpperLeftCorner.X, r.UpperLeftCorner.Y), b = pixel(r.LowerRightCorner.X, r.UpperLeftCorner.Y);
	const vector2df c = pixel(r.LowerRightCorner.X, r.LowerRightCorner.Y), d = pixel(r.UpperLeftCorner.X, r.LowerRightCorner.Y);
	cairo_move_to(Cr, a.X, a.Y);
	cairo_line_to(Cr, b.X, b.Y);
	cairo_line_to(Cr, c.X, c.Y);
	cairo_line_to(Cr, d.X, d.Y);
	cairo_close_path(Cr);
}

void CMapPainter::fillPlan(const core::rectf& r, const SRgb& colour)
{
	setColour(Cr, colour);
	planRect(r);
	cairo_fill(Cr);
}

void CMapPainter::text(const std::string& words, const vector2df& at, f64 angle, f64 size, cairo_font_face_t* face, const SRgb& colour)
{
	// Centred on `at`, outlined in white so it reads over anything.
	cairo_save(Cr);
	cairo_set_font_face(Cr, face);
	cairo_set_font_size(Cr, size);
	cairo_text_extents_t extents;
	cairo_text_extents(Cr, words.c_str(), &extents);
	// Move first, then turn, so the words rotate about their own centre rather than about the
	// picture's corner. The surrounding save and restore undo both.
	cairo_translate(Cr, at.X, at.Y);
	cairo_rotate(Cr, angle);
	// The bearings lead from the pen's start to the ink's top left corner, so this centres the
	// visible ink. With an x bearing of 1 and a width of 40 the pen starts at -21 and the ink
	// spans -20 to 20.
	cairo_move_to(Cr, -extents.x_bearing - extents.width / 2.0, -extents.y_bearing - extents.height / 2.0);
	cairo_text_path(Cr, words.c_str());
	setColour(Cr, Halo);
	// Half of the stroke falls outside the letters: at size 11 it is about 3 pixels wide and shows
	// about 1.5. The fill that follows covers the inner half, so the stroke must come first and
	// keep the path.
	cairo_set_line_width(Cr, size * 0.28);
	cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
	cairo_stroke_preserve(Cr);
	setColour(Cr, colour);
	cairo_fill(Cr);
	cairo_restore(Cr);
}

void CMapPainter::ground()
{
	// The whole city starts out in the building colour, so whatever no patch recolours reads as
	// built up. Underlay patches fall to the default case below and keep it.
	fillPlan(City.Bounds, House);
	for (const SCityPatch& patch : City.Patches)
	{
		switch (patch.Kind)
		{
		case ECG_ASPHALT:
		case ECG_LANE:
		case ECG_CROSSING:
		case ECG_TRACK:
			fillPlan(patch.Area, Street);
			break;
		case ECG_PAVEMENT:
		case ECG_PLATFORM:
			fillPlan(patch.Area, Walk);
			break;
		case ECG_SQUARE:
			fillPlan(patch.Area, Plaza);
			break;
		case ECG_LAWN:
			fillPlan(patch.Area, Green);
			break;
		case ECG_PATH:
			fillPlan(patch.Area, Gravel);
			break;
		default:
			break;
		}
	}
}

void CMapPainter::buildings()
{
	for (const SCityBuilding& house : City.Buildings)
	{
		fillPlan(house.Footprint, house.Kind == ECB_HOUSE ? House : Landmark);
		setColour(Cr, HouseEdge);
		cairo_set_line_width(Cr, 1.0);
		// The path is laid again because the fill inside fillPlan used up the first one.
		planRect(house.Footprint);
		cairo_stroke(Cr);
	}
	// A cross marks the church.
	for (const SCityBuilding& house : City.Buildings)
		if (house.Kind == ECB_NAVE)
		{
			const vector2df c = pixel(house.Footprint.getCenter().X, house.Footprint.getCenter().Y);
			cairo_set_line_width(Cr, 2.5);
			setColour(Cr, Halo);
			cairo_move_to(Cr, c.X, c.Y - 7.0);
			cairo_line_to(Cr, c.X, c.Y + 7.0);
			cairo_move_to(Cr, c.X - 5.0, c.Y - 2.5);
			cairo_line_to(Cr, c.X + 5.0, c.Y - 2.5);
			cairo_stroke(Cr);
		}
}

void CMapPainter::greenery()
{
	for (const SCityTree& tree : City.Trees)
	{
		const vector2df c = pixel(tree.At.X, tree.At.Y);
		setColour(Cr, {0.20, 0.50, 0.20});
		// The lower limit keeps small trees visible: a crown of 20 units at a scale of 0.05 would
		// be 1 pixel in radius and is drawn at 1.5. Fountains below work the same way with 2.5.
		cairo_arc(Cr, c.X, c.Y, std::max(1.5, f64(tree.CrownRadius * View.Scale)), 0, 2 * core::PI64);
		cairo_fill(Cr);
	}
	for (const SCityFountain& fountain : City.Fountains)
	{
		const vector2df c = pixel(fountain.At.X, fountain.At.Y);
		setColour(Cr, {0.15, 0.45, 0.80});
		cairo_arc(Cr, c.X, c.Y, std::max(2.5, f64(fountain.Radius * View.Scale)), 0, 2 * core::PI64);
		cairo_fill(Cr);
	}
}

void CMapPainter::tramLine()
{
	// The track's centre line is v = 0, so both ends and all stops lie on it.
	const vector2df a = pixel(City.TrackBeginU, 0.f), b = pixel(City.TrackEndU, 0.f);
	setColour(Cr, Tram);
	cairo_set_line_width(Cr, 4.0);
	cairo_set_line_cap(Cr, CAIRO_LINE_CAP_BUTT);
	cairo_move_to(Cr, a.X, a.Y);
	cairo_line_to(Cr, b.X, b.Y);
	cairo_stroke(Cr);
	for (u32 i = 0; i < City.Stops.size(); ++i)
	{
		const SCityStop& stop = City.Stops[i];
		// Written as i + 1 rather than size() - 1, which keeps the unsigned arithmetic from
		// wrapping. A lone stop counts as a terminus.
		const bool terminus = i == 0 || i + 1 == City.Stops.size();
		const vector2df c = pixel(stop.U, 0.f);
		setColour(Cr, Halo);
		cairo_arc(Cr, c.X, c.Y, terminus ? 7.0 : 5.5, 0, 2 * core::PI64);
		cairo_fill_preserve(Cr);
		setColour(Cr, Tram);
		cairo_set_line_width(Cr, 2.5);
		cairo_stroke(Cr);
		// Stop names sit on the track's right, clear of the avenue's own name; the
		// termini share their squares' names.
		const bool named = std::none_of(City.Labels.begin(), City.Labels.end(),
			[&](const SCityLabel& label) { return label.Text == stop.Name; });
		// Only an exact match with a label's text suppresses the name. Negative v is the right of
		// the track, and 1000 units are 25 metres.
		if (named)
			text(stop.Name, pixel(stop.U, -1000.f), 0.0, 12.0, Sans.getFace(), Tram);
	}
}

// The text angles are measured between converted points, so they follow the plan's direction in
// the picture. Pixel y and cairo's angles both run downwards, so atan2 needs no change of sign.
// Labels along v read towards negative v; measuring towards positive v would turn them upside
// down.
void CMapPainter::labels()
{
	const vector2df u0 = pixel(0.f, 0.f), u1 = pixel(1000.f, 0.f), v1 = pixel(0.f, -1000.f);
	const f64 alongU = std::atan2(u1.Y - u0.Y, u1.X - u0.X);
	const f64 alongV = std::atan2(v1.Y - u0.Y, v1.X - u0.X);
	for (const SCityLabel& label : City.Labels)
	{
		const vector2df at = pixel(label.At.X, label.At.Y);
		const f64 angle = label.AlongU ? alongU : alongV;
		switch (label.Kind)
		{
		case ECL_STREET:
			text(label.Text, at, angle, 11.0, Sans.getFace(), Ink);
			break;
		case ECL_SQUARE:
			text(label.Text, at, 0.0, 14.0, Italic.getFace(), Ink);
			break;
		case ECL_LANDMARK:
			text(label.Text, at, 0.0, 11.0, Italic.getFace(), Landmark);
			break;
		}
	}
}

void CMapPainter::title()
{
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 30.0);
	setColour(Cr, Halo);
	cairo_move_to(Cr, 24.0, 52.0);
	cairo_show_text(Cr, "Kestrova");
	cairo_set_font_face(Cr, Italic.getFace());
	cairo_set_font_size(Cr, 16.0);
	setColour(Cr, Plaza);
	cairo_move_to(Cr, 26.0, 76.0);
	cairo_show_text(Cr, "Stadtplan der Altstadt");
}

// Always points straight up, which holds because cityMapPixel puts +Z at the top; a turned map
// would need a turned arrow. The two halves share the line from tip to notch, and the left one is
// translucent to set it off.
void CMapPainter::northArrow(f64 x, f64 y)
{
	setColour(Cr, Halo);
	cairo_move_to(Cr, x, y - 26.0);
	cairo_line_to(Cr, x + 11.0, y + 10.0);
	cairo_line_to(Cr, x, y + 3.0);
	cairo_close_path(Cr);
	cairo_fill(Cr);
	setColour(Cr, Halo, 0.45);
	cairo_move_to(Cr, x, y - 26.0);
	cairo_line_to(Cr, x - 11.0, y + 10.0);
	cairo_line_to(Cr, x, y + 3.0);
	cairo_close_path(Cr);
	cairo_fill(Cr);
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 16.0);
	cairo_text_extents_t extents;
	cairo_text_extents(Cr, "N", &extents);
	setColour(Cr, Halo);
	cairo_move_to(Cr, x - extents.width / 2.0 - extents.x_bearing, y - 32.0);
	cairo_show_text(Cr, "N");
}

void CMapPainter::scaleBar(f64 x, f64 y)
{
	// 100 metres at the city's 40 units to the metre, in four parts.
	const f64 length = 4000.0 * View.Scale;
	for (u32 i = 0; i < 4; ++i)
	{
		setColour(Cr, i % 2 ? Halo : Ink);
		cairo_rectangle(Cr, x + i * length / 4.0, y, length / 4.0, 7.0);
		cairo_fill(Cr);
	}
	setColour(Cr, Halo);
	cairo_set_line_width(Cr, 1.0);
	// The half pixel offsets keep the 1 pixel outline within the bar's 7 pixel height, from y to y
	// + 7.
	cairo_rectangle(Cr, x + 0.5, y + 0.5, length - 1.0, 6.0);
	cairo_stroke(Cr);
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 12.0);
	for (const auto& mark : {std::make_pair(0.0, "0"), std::make_pair(0.5, "50"), std::make_pair(1.0, "100 m")})
	{
		cairo_text_extents_t extents;
		cairo_text_extents(Cr, mark.second, &extents);
		// The first two marks are centred on their points. The last ends about 8 pixels beyond the
		// bar, where centring would push out half of its width.
		cairo_move_to(Cr, x + mark.first * length - (mark.first == 1.0 ? extents.width - 8.0 : extents.width / 2.0), y + 22.0);
		cairo_show_text(Cr, mark.second);
	}
}

void CMapPainter::legend()
{
	// Hung from the bottom right corner. The six rows end at y + 124, which leaves room for the
	// scale bar at y + 148; the arrow stands beside the rows. More rows would mean moving these
	// offsets.
	const f64 x = MapSize.Width - 214.0, y = MapSize.Height - 222.0;
	enum ESymbol
	{
		ES_LINE,
		ES_STOP,
		ES_AREA
	};
	struct SEntry
	{
		const char* Text;
		SRgb Colour;
		ESymbol Symbol;
	};
	// Cairo reads these strings as UTF-8, so the umlauts and ß must be stored that way. The count
	// in the loop below has to match the number of entries.
	const SEntry entries[] = {
		{"Straßenbahn", Tram, ES_LINE},
		{"Haltestelle", Tram, ES_STOP},
		{"Straße", Street, ES_AREA},
		{"Platz", Plaza, ES_AREA},
		{"Grünanlage", Green, ES_AREA},
		{"Gebäude", House, ES_AREA},
	};
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 13.0);
	for (u32 i = 0; i < 6; ++i)
	{
		const f64 row = y + i * 22.0;
		setColour(Cr, entries[i].Colour);
		if (entries[i].Symbol == ES_LINE)
		{
			cairo_rectangle(Cr, x, row + 5.0, 26.0, 4.0);
			cairo_fill(Cr);
		}
		else if (entries[i].Symbol == ES_STOP)
		{
			setColour(Cr, Halo);
			cairo_arc(Cr, x + 13.0, row + 7.0, 5.0, 0, 2 * core::PI64);
			cairo_fill_preserve(Cr);
			setColour(Cr, Tram);
			cairo_set_line_width(Cr, 2.0);
			cairo_stroke(Cr);
		}
		else
		{
			cairo_rectangle(Cr, x + 3.0, row, 20.0, 14.0);
			cairo_fill(Cr);
		}
		setColour(Cr, Halo);
		cairo_move_to(Cr, x + 36.0, row + 12.0);
		cairo_show_text(Cr, entries[i].Text);
	}
	scaleBar(x, y + 148.0);
	northArrow(MapSize.Width - 48.0, y + 50.0);
}

//! The demo's keys and the gamepad's controls, under the title where the city leaves room: the key and
//! the pad's control, under a heading of its own, in the title's second colour, what they do beside them.
void CMapPainter::keys()
{
	const f64 x = 26.0, y = 112.0;
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 12.0);
	// First pass: the widest label in each column decides where the next column starts. It must
	// use the same font and size as the rows drawn later. Headings are not measured.
	f64 keyWidth = 0.0, padWidth = 0.0;
	for (const kestrova::keys::SKeyRow& key : kestrova::keys::Rows)
	{
		cairo_text_extents_t extents;
		cairo_text_extents(Cr, key.Label, &extents);
		keyWidth = std::max(keyWidth, extents.x_advance);
		// A row without a pad control has a null label; it measures as empty text here and is
		// skipped when drawing.
		cairo_text_extents(Cr, key.Pad.Label ? key.Pad.Label : "", &extents);
		padWidth = std::max(padWidth, extents.x_advance);
	}
	const f64 padX = x + keyWidth + 10.0, meaningX = padX + padWidth + 10.0;

	cairo_set_font_face(Cr, Italic.getFace());
	cairo_set_font_size(Cr, 14.0);
	setColour(Cr, Halo);
	cairo_move_to(Cr, x, y);
	cairo_show_text(Cr, kestrova::keys::Heading);
	cairo_move_to(Cr, padX, y);
	cairo_show_text(Cr, kestrova::keys::PadHeading);
	// Back to the font the columns were measured with, after the larger italic headings.
	cairo_set_font_face(Cr, Sans.getFace());
	cairo_set_font_size(Cr, 12.0);
	for (u32 i = 0; i < kestrova::keys::EDA_COUNT; ++i)
	{
		const kestrova::keys::SKeyRow& key = kestrova::keys::Rows[i];
		const f64 row = y + 22.0 + i * 20.0;
		setColour(Cr, Plaza);
		cairo_move_to(Cr, x, row);
		cairo_show_text(Cr, key.Label);
		if (key.Pad.Label)
		{
			cairo_move_to(Cr, padX, row);
			cairo_show_text(Cr, key.Pad.Label);
		}
		setColour(Cr, Halo);
		cairo_move_to(Cr, meaningX, row);
		cairo_show_text(Cr, key.Meaning);
	}
}

void CMapPainter::paint()
{
	setColour(Cr, Paper);
	cairo_paint(Cr);
	ground();
	buildings();
	greenery();
	tramLine();
	labels();
	title();
	legend();
	keys();
	setColour(Cr, Halo);
	cairo_set_line_width(Cr, 2.0);
	// Inset by half of its line width, so the frame covers the outermost 2 pixels whole and the
	// clip cuts none of it off.
	cairo_rectangle(Cr, 1.0, 1.0, MapSize.Width - 2.0, MapSize.Height - 2.0);
	cairo_stroke(Cr);
}
}

vector2df cityMapPixel(const core::vector3df& world)
{
	// Worked out on the first call and kept, which relies on the layout never changing. mapView
	// must not call this function or pixel(), as it would then re-enter its own initialisation.
	static const SMapView view = mapView();
	// The map's middle goes to the middle of the shown part. Z is subtracted because pixel rows
	// count downwards: at a scale of 0.05, a point 100 units further along +Z lies 5 pixels
	// higher.
	return vector2df(MapSize.Width / 2.f + (world.X - view.Centre.X) * view.Scale,
		MapSize.Height / 2.f - (world.Z - view.Centre.Y) * view.Scale);
}

void bakeCityMap(CBakery& bakery)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PictureSize, PictureSize);
	cairo_t* cr = cairo_create(surface);
	// Only the overlay's part is ever shown; the rest stays clear.
	cairo_rectangle(cr, 0, 0, MapSize.Width, MapSize.Height);
	cairo_clip(cr);
	// The painter is a temporary, gone with its fonts by the end of this statement and so before
	// the context it borrows is destroyed.
	CMapPainter(cr).paint();
	cairo_destroy(cr);
	// Handed over only once the context is gone and drawing is complete; this function then drops
	// its own reference to the surface.
	bakery.addSurface(kestrova::media::CityMap, surface);
	cairo_surface_destroy(surface);
}
