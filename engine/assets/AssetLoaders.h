#pragma once
// The engine's resource document kinds, registered with the store's AssetKinds (engine/res):
//   "template"   {"root": object}                          Template (engine/content/Template.h)
//   "scene"      {"roots": [objects], "renderSettings"}    SceneAsset (SceneAsset.h)
//   "audio"      {"length": seconds}                       AudioClipAsset
//   "material"   {"shader", "floats", "colors", "vectors", "textures"}  MaterialAsset
//   "mesh"       {"vertices": [[x, y, z]], "triangles"}    MeshAsset
//   "texture"    {"width", "height"}                       TextureAsset
//   "sprite"     {"texture", "rect", "pivot"}              SpriteAsset
//   "atlas"      {"texture", "sprites": [sprite]}          AtlasAsset
//   "clip"       an animation clip (AnimationClip.h)       ClipAsset
//   "controller" an animator controller, clips by path     ControllerAsset
//   "override"   a base controller's clips replaced        OverrideControllerAsset
//                (AnimatorOverrideController.h), base and clips by path
// A malformed document is one fatal issue (ContentIssues) and no asset. Registered once, at
// start-up (ContentHooks.cpp).

namespace km {

void RegisterAssetLoaders();

}  // namespace km
