/*
 * Registers the exploding propane tank with the component registry, pairing each field name with
 * the member it fills; the behaviour itself is in BlastProp and the overrides in the header.
 */
#include "targets/props/PropaneTank_Explode.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

// Only PropaneTank, PropaneTankExplode and PropaneTankExplodeAnim are declared in the class
// itself. The other twelve members come from its base BlastProp and are named here through the
// derived class, so renaming one there breaks this list.
KM_COMPONENT(PropaneTank_Explode, "PropaneTank_Explode",
             km::Field("PropaneTank", &PropaneTank_Explode::PropaneTank),
             km::Field("PropaneTankExplode", &PropaneTank_Explode::PropaneTankExplode),
             km::Field("PropaneTankExplodeAnim", &PropaneTank_Explode::PropaneTankExplodeAnim),
             km::Field("ExplodeVideoParticles", &PropaneTank_Explode::ExplodeVideoParticles),
             km::Field("ExplodeVideoParticles_Ground", &PropaneTank_Explode::ExplodeVideoParticles_Ground),
             km::Field("SmokeParticles", &PropaneTank_Explode::SmokeParticles),
             km::Field("SparkParticles", &PropaneTank_Explode::SparkParticles),
             km::Field("ExplodeLight", &PropaneTank_Explode::ExplodeLight),
             km::Field("ExplodeAudio", &PropaneTank_Explode::ExplodeAudio),
             km::Field("ScorchMark", &PropaneTank_Explode::ScorchMark),
             km::Field("fadeStart", &PropaneTank_Explode::fadeStart),
             km::Field("fadeEnd", &PropaneTank_Explode::fadeEnd),
             km::Field("fadeTime", &PropaneTank_Explode::fadeTime), km::Field("t", &PropaneTank_Explode::t),
             km::Field("pauseTime", &PropaneTank_Explode::pauseTime));
