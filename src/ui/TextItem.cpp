#include "ui/TextItem.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TextItem, "TextItem");
