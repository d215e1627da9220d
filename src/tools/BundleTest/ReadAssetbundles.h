#pragma once
// ReadAssetbundles: the bundle test of the target templates (scene "BundleTest"). When it starts
// it runs makeUpTarget: for each of the 123 target names ("group@asset", TargetNames) whose
// bundle "target/<name lower-cased>.ab" exists under the persistent root, the mesh repair hook
// runs, the asset after '@' is loaded from the bundle (no caching) and copied into the scene,
// the bundle is unloaded (the copy stays) and the shader repair hook gets the copy; then the
// repair pools are cleaned (Qel::Missing::Target_Missing). A missing bundle is skipped; a bundle
// that lacks its asset stops the run there with one error line (the later targets and the
// clean-up are not done). An asset that is not an object template is passed over and its shader
// hook gets no object.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class ReadAssetbundles : public km::Component {
public:
    static const std::vector<std::string>& TargetNames();
    // "Target/<name>" lower-cased: the bundle path of a target.
    static std::string BundleName(const std::string& targetName);

    void Start() override;
    // False when a bundle lacked its asset and the run stopped.
    bool makeUpTarget();

    // Names of the targets copied so far, in order (for the scene's observers).
    std::vector<std::string> loaded;
};
