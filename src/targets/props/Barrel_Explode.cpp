/*
 * Makes the barrel known to the component registry, tying each content field name to a member. The
 * class holds no logic here: button handling and the light fade come from BlastProp, which asks
 * this class for its two objects and clip name through virtual getters.
 */
#include "targets/props/Barrel_Explode.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

// The effect, light and fade members are declared in BlastProp, so &Barrel_Explode::t is really a
// float BlastProp::* and km::Field has to accept base-class member pointers.
KM_COMPONENT(Barrel_Explode, "Barrel_Explode", km::Field("Barrel", &Barrel_Explode::Barrel),
             km::Field("BarrelExplode", &Barrel_Explode::BarrelExplode),
             km::Field("BarrelExplodeAnim", &Barrel_Explode::BarrelExplodeAnim),
             km::Field("ExplodeVideoParticles", &Barrel_Explode::ExplodeVideoParticles),
             km::Field("ExplodeVideoParticles_Ground", &Barrel_Explode::ExplodeVideoParticles_Ground),
             km::Field("SmokeParticles", &Barrel_Explode::SmokeParticles),
             km::Field("SparkParticles", &Barrel_Explode::SparkParticles),
             km::Field("ExplodeLight", &Barrel_Explode::ExplodeLight),
             km::Field("ExplodeAudio", &Barrel_Explode::ExplodeAudio),
             km::Field("ScorchMark", &Barrel_Explode::ScorchMark),
             km::Field("fadeStart", &Barrel_Explode::fadeStart),
             km::Field("fadeEnd", &Barrel_Explode::fadeEnd), km::Field("fadeTime", &Barrel_Explode::fadeTime),
             km::Field("t", &Barrel_Explode::t), km::Field("pauseTime", &Barrel_Explode::pauseTime));
