// The pictures Talvessa's start-up registers, as blank stand-ins written by
// tests and the fuzz harness: 32x32 each, the exit 64x32.
#pragma once

namespace talvessa_test {

inline constexpr const char* kSquarePictures[] = {
    "Data/gfx/Player/Player.png",      "Data/gfx/Player/Light.png",      "Data/gfx/Objects/Key.png",
    "Data/gfx/Objects/FireItem.png",   "Data/gfx/Objects/WaterItem.png", "Data/gfx/Objects/EarthItem.png",
    "Data/gfx/Objects/WindItem.png",   "Data/gfx/Objects/FireWall.png",  "Data/gfx/Objects/WaterWall.png",
    "Data/gfx/Objects/EarthWall.png",  "Data/gfx/Objects/WindWall.png"};
inline constexpr const char* kExitPicture = "Data/gfx/Objects/ExitImage.png";

}  // namespace talvessa_test
