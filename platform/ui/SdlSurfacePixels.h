#pragma once

// Our RGBA pixels into an SDL surface, in the surface's own pixel format,
// in one pass. An X11 window's surface is usually 32-bit XRGB (B, G, R, X
// in memory), so every pixel's red and blue trade places on the way; SDL's
// general converter does that too but at several times the cost, so the
// formats a desktop gives are done here and only the rest goes to SDL.

#include "platform/ui/Image.h"

struct SDL_Surface;

namespace ui {

// Copies the pixels of `source` (its top-left corner at (x, y) on the
// surface) inside `area` (surface pixels, within the surface and the
// source) into `surface`. False when the surface cannot be written.
bool copy_to_surface(SDL_Surface* surface, ImageView source, int x, int y, Rect area);

} // namespace ui
