/*
 * Registers the provider component with the engine under its class name.
 */
#include "frame/async/CoroutineProvider.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(CoroutineProvider, "CoroutineProvider");
