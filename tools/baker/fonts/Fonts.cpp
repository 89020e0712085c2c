#include "Bakers.h"
#include "BitmapFont.h"
#include "CBakery.h"
#include "FontFiles.h"
#include "kestrovaMedia.h"

void bakeFonts(CBakery& bakery)
{
	// The start menu: Palatino's metric twin at 12 pt on a 96 dpi screen. The menu
	// draws with the software renderer, which keeps one bit of a texture's alpha.
	bakery.addFile(kestrova::media::MenuFont,
		encodeBmp32(rasteriseFont({fontPath(EFontFace::Serif), 16, EGE_MONO})));
	// The loading text: the same face's italic at display size, as large as fits the
	// text's field (kestrova::demo::LoadingText, 149 x 49). The demo's hardware driver blends with the whole alpha
	// channel, so these glyphs keep their smooth edges.
	bakery.addFile(kestrova::media::LoadingFont,
		encodeBmp32(rasteriseFont({fontPath(EFontFace::SerifItalic), 36, EGE_SMOOTH})));
}
