#pragma once

class CBakery;

// Each adds its files (and the textures they name) to the bakery.
void bakeCity(CBakery& bakery);       // map3.3ds and its textures
void bakeCityMap(CBakery& bakery);    // karte.tga
void bakeFigure(CBakery& bakery);     // human.x and its texture
void bakeTram(CBakery& bakery);       // straba.3ds and its textures
void bakeCar(CBakery& bakery);        // ford_or.ms3d, ford_rad.ms3d and their textures
void bakeSkyBox(CBakery& bakery);     // the six Skybox*.bmp faces
void bakeMenuPicture(CBakery& bakery); // menu.jpg
void bakeFonts(CBakery& bakery);      // Palatino12.bmp and CorvellMod.bmp
void bakeSounds(CBakery& bakery);     // the footsteps, the car, the tram, the fountain and the air (*.wav)
void bakeWindowIcon(CBakery& bakery); // kestrova.png
