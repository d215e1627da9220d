#pragma once
// MissingComponent: the placeholder a document's component of an unknown type becomes. It keeps
// the type name, the enabled flag and the raw field values, so copies and tools keep the data.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/scene/Component.h"

namespace km {

class MissingComponent : public Component {
public:
    const std::string& TypeName() const { return typeName_; }
    const nlohmann::json& Data() const { return data_; }

    void SetData(std::string typeName, nlohmann::json data) {
        typeName_ = std::move(typeName);
        data_ = std::move(data);
    }

private:
    std::string typeName_;
    nlohmann::json data_;
};

}  // namespace km
