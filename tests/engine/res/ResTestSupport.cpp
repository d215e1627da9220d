/*
 * Registers Holder so that documents can set its four references and call Hit by name.
 */
#include "ResTestSupport.h"

namespace km::test {

KM_COMPONENT(Holder, "Holder", Field("prefab", &Holder::prefab), Field("material", &Holder::material),
             Field("clip", &Holder::clip), Field("self", &Holder::self), Op("Hit", &Holder::Hit));

}  // namespace km::test
