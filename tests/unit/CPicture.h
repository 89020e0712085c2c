#pragma once

#include <irrlicht.h>

#include <cmath>
#include <vector>

//! A picture's texels as the engine decodes them, in levels 0 to 255 a channel, and the mip levels a
//! driver makes from it by averaging two by two.
class CPicture
{
public:
	explicit CPicture(const irr::video::IImage* image) : Width(image->getDimension().Width), Height(image->getDimension().Height)
	{
		Texels.resize(size_t(Width) * Height * 3);
		for (irr::u32 y = 0; y < Height; ++y)
			for (irr::u32 x = 0; x < Width; ++x)
			{
				const irr::video::SColor c = image->getPixel(x, y);
				irr::f32* t = &Texels[(size_t(y) * Width + x) * 3];
				t[0] = irr::f32(c.getRed());
				t[1] = irr::f32(c.getGreen());
				t[2] = irr::f32(c.getBlue());
			}
	}

	CPicture(irr::u32 width, irr::u32 height) : Width(width), Height(height), Texels(size_t(width) * height * 3, 0.f) {}

	irr::u32 width() const { return Width; }
	irr::u32 height() const { return Height; }

	//! Channel c of the texel at (x, y), the picture repeating in both directions.
	irr::f32 at(irr::s32 x, irr::s32 y, irr::u32 c) const
	{
		const irr::s32 w = irr::s32(Width), h = irr::s32(Height);
		x = ((x % w) + w) % w;
		y = ((y % h) + h) % h;
		return Texels[(size_t(y) * Width + irr::u32(x)) * 3 + c];
	}

	irr::f32& set(irr::u32 x, irr::u32 y, irr::u32 c) { return Texels[(size_t(y) * Width + x) * 3 + c]; }

	//! The next mip level; a picture one texel wide or tall stays so in that direction.
	CPicture half() const
	{
		const irr::u32 w = Width > 1 ? Width / 2 : 1, h = Height > 1 ? Height / 2 : 1;
		const irr::u32 sx = Width > 1 ? 2 : 1, sy = Height > 1 ? 2 : 1;
		CPicture next(w, h);
		for (irr::u32 y = 0; y < h; ++y)
			for (irr::u32 x = 0; x < w; ++x)
				for (irr::u32 c = 0; c < 3; ++c)
				{
					irr::f32 sum = 0.f;
					for (irr::u32 dy = 0; dy < sy; ++dy)
						for (irr::u32 dx = 0; dx < sx; ++dx)
							sum += at(irr::s32(x * sx + dx), irr::s32(y * sy + dy), c);
					next.set(x, y, c) = sum / f32(sx * sy);
				}
		return next;
	}

	//! Bilinear filtering at texture coordinates (u, v), repeating as the city's materials do.
	irr::f32 sample(irr::f32 u, irr::f32 v, irr::u32 c) const
	{
		const irr::f32 x = u * Width - 0.5f, y = v * Height - 0.5f;
		const irr::f32 fx = std::floor(x), fy = std::floor(y);
		const irr::s32 ix = irr::s32(fx), iy = irr::s32(fy);
		const irr::f32 tx = x - fx, ty = y - fy;
		const irr::f32 top = at(ix, iy, c) * (1.f - tx) + at(ix + 1, iy, c) * tx;
		const irr::f32 bottom = at(ix, iy + 1, c) * (1.f - tx) + at(ix + 1, iy + 1, c) * tx;
		return top * (1.f - ty) + bottom * ty;
	}

private:
	using f32 = irr::f32;
	irr::u32 Width, Height;
	std::vector<irr::f32> Texels;
};
