/*
 * Registers the component with its one document field, TypeOfMaterial.
 */
#include "targets/model/MaterialType.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(MaterialType, "MaterialType", km::Field("TypeOfMaterial", &MaterialType::TypeOfMaterial));
