/*
 * Registers the map plugins under their text names so that content can refer to them, and exposes
 * the outer factory's Daylight as a settable field.
 */
#include "targets/fields/MapPlugins.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(GaragePlugin, "GaragePlugin");
KM_COMPONENT(GarageCSPlugin, "GarageCSPlugin");
KM_COMPONENT(HarbourPlugin, "HarbourPlugin");
KM_COMPONENT(CangkuPlugin, "CangkuPlugin");
KM_COMPONENT(MilitaryPlugin, "MilitaryPlugin");
KM_COMPONENT(OutFactoryPlugin, "OutFactoryPlugin", km::Field("Daylight", &OutFactoryPlugin::Daylight));
KM_COMPONENT(Dust2Plugin, "Dust2Plugin");
KM_COMPONENT(corvane::Factory2Plugin, "Factory2Plugin");
KM_COMPONENT(StadiumPluginEx, "StadiumPluginEx");
