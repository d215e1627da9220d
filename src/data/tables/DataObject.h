#pragma once
// Base of every framework data file: names its file and folder kind and turns itself into JSON
// text and back. `Path` is filled in by the file store before a write and is never stored.

#include <memory>
#include <string>
#include <string_view>

namespace Qel::Data {

class DataObject {
public:
    enum class Relevant { AccountRelevant = 0, DeviceRelevant = 1 };
    static constexpr bool AES_ENCRYPT = true;
    static constexpr bool NO_ENCRYPT = false;

    std::string Path;

    virtual ~DataObject() = default;

    virtual Relevant KindOfRelevant() const = 0;
    virtual std::string localFileName() const = 0;

    // The compact JSON text of the stored fields, keys in declaration order (Path excluded).
    virtual std::string ToJson() const = 0;
    // Replaces the stored fields from JSON text (readers go by key). False with the reason.
    virtual bool FromJson(std::string_view json, std::string& error) = 0;
    // A new object of the same class with its default values.
    virtual std::unique_ptr<DataObject> NewOfSameType() const = 0;
};

}  // namespace Qel::Data
