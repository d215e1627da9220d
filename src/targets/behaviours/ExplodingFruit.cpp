/*
 * Registers the behaviour by name with its one field, attchArrowRoot.
 */
#include "targets/behaviours/ExplodingFruit.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(ExplodingFruit, "ExplodingFruit", km::Field("attchArrowRoot", &ExplodingFruit::attchArrowRoot));
