#pragma once
// ListComponent: sits on a list's content object and makes the list's driver. `makerClass` is
// the document name of a component type derived from ListMaker; at Start the component adds one
// to its own object through the component registry and calls its OnStart with this object's
// rectangle. With `frameUpdates` on, each Update then calls the maker's OnFrame.
// `itemTemplate` is the object the maker copies for each item (kept inactive in the document).
//
// An unknown class name, or a type that is not a ListMaker, is one error line and no maker
// (the component then does nothing). Main thread only.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/ListMaker.h"

namespace km {

class ListComponent : public Component {
public:
    std::string makerClass;
    bool frameUpdates = false;
    Handle<GameObject> itemTemplate;

    // The maker made at Start (null before, or when none could be made).
    ListMaker* GetMaker() const { return maker_.Get(); }

    void Start() override;
    void Update() override;

private:
    Handle<ListMaker> maker_;
};

}  // namespace km
