// The crown switch reads the scene's fruit collector; it lives apart from the group table so that
// tools linking only the table (the install process) do not pull in the scene.
#include "modes/CollectFruit.h"
#include "services/ads/ContrastTest.h"

bool ContrastTest::ArcheryNewCrown() {
    return CollectFruit::IsCollectFruitChallenge() || Has(ARCHERY_NEW_UI);
}
