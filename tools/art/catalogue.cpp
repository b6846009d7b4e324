/*
 * Builds one list from the separate art groups.
 */
#include "catalogue.h"

namespace art {

// The vector itself does not reject a repeated file name.
Catalogue fullCatalogue() {
    Catalogue all;
    addVehicleArt(all);
    addExplosionArt(all);
    addPropArt(all);
    addTerrainArt(all);
    addHudArt(all);
    addButtonArt(all);
    addBackgroundArt(all);
    addMarkArt(all);
    return all;
}

}  // namespace art
