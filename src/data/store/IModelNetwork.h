#pragma once
// Base of the framework's model objects held by the data core.

namespace Qel::Data {

// Where a model's data comes from (the model marker's type).
enum class DataSource { FromNetwork = 0, FromLocal = 1, FromBoth = 2 };

class IModelNetwork {
public:
    virtual ~IModelNetwork() = default;
};

}  // namespace Qel::Data
