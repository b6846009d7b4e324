#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

/// Every image the art generator can draw, by file name. Sizes come from the asset manifest;
/// each drawing function draws into a canvas of that size at the canvas's scale.
namespace art {

using DrawFn = std::function<void(Canvas&)>;

/// One image: its file name relative to the asset folder and how to draw it.
struct Piece {
    std::string file;
    DrawFn draw;
};

using Catalogue = std::vector<Piece>;

void addVehicleArt(Catalogue& out);     ///< tanks, turrets, shells, loading-screen tank
void addExplosionArt(Catalogue& out);   ///< explosion frames and the muzzle flash
void addPropArt(Catalogue& out);        ///< crate, trees, rock, barrel, health kit, door leaves
void addTerrainArt(Catalogue& out);     ///< floors, wall faces and wall shading under LevelCreate/
void addHudArt(Catalogue& out);         ///< joystick, touch marker, HUD plates, tips panel and pictures
void addButtonArt(Catalogue& out);      ///< every button with its pressed look, star bars, load bar
void addBackgroundArt(Catalogue& out);  ///< menu, chooser and loading-screen backgrounds
void addMarkArt(Catalogue& out);        ///< enemies' marks by kind and lives, spent shell, enemies-left plate

/// All of the above.
Catalogue fullCatalogue();

}  // namespace art
