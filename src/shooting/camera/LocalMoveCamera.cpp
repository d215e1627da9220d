#include "shooting/camera/LocalMoveCamera.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(LocalMoveCamera, "LocalMoveCamera", km::Field("curCamera", &LocalMoveCamera::curCamera));
