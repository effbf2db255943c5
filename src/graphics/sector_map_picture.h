#pragma once
// The sector map as a picture: one square cell a sector, rows of the map's row length, each
// use its colour and each file its own hue; below the map a strip of the legend's colours in
// the legend's order. korvel-cli's map -o and the sector map window draw the same cells.
#include <cstdint>

#include "disk/doctor/sector_map.h"
#include "graphics/surface.h"

namespace korvel::graphics {

// The colour of a use (for File: of the first file; see sectorColour).
Rgb sectorUseColour(disk::SectorUse use);
// The colour of sector `s`'s cell: its use's, a file's hue for a file's sectors.
Rgb sectorColour(const disk::SectorMap& map, int32_t s);
// The colour of file `file` of the map: hues spread by the golden angle, so neighbours differ.
Rgb fileColour(int32_t file);

// Cell size in pixels that keeps the picture near 1024 pixels wide (at least 2, at most 16).
int sectorCellSize(const disk::SectorMap& map);
// The map drawn with cells of `cell` pixels and one pixel between them, the legend strip below.
PixelSurface drawSectorMap(const disk::SectorMap& map, int cell);

}  // namespace korvel::graphics
