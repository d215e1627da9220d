#pragma once
// The repair tables of the bundle tests (namespace Qel::Missing): after a field scene or an
// environment effect has been loaded from a bundle file, named parts of it get a shader looked up
// by name (km::Shader::Find). The repair sets the shader on the part's SHARED material, so every
// object that uses the same material changes with it. Names are compared lower-cased.
//
// Field repairs (Field_Missing): "london", "field", "city", "archery", "citynight" and "forest"
// (two objects); every other field has none. The object is found by its path ("root/child/...")
// among the roots of all loaded scenes; one that is not there, or has no mesh renderer or
// material, is skipped.
// Environment repairs (Env_Missing_Rebuild): "environment_effect_raindrop" (Multiply) and
// "environment_effect_rainstorm" (ParticleSoft); the child at the entry's path below the effect
// object, its particle system and that object's renderer and material. An entry whose child,
// particle system, renderer or material is missing is skipped with one log line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace km {
class GameObject;
}

namespace Qel::Missing {

struct MissingFieldSuit {
    std::string GoInHierarchy;  // the object's path, parts separated by '/'
    std::string ShaderName;
};

class IField_Missing_Rebuild {
public:
    virtual ~IField_Missing_Rebuild() = default;
    virtual std::vector<MissingFieldSuit> getMissing() const = 0;
};

class IEnvironment_Missing_Rebuild {
public:
    virtual ~IEnvironment_Missing_Rebuild() = default;
    virtual std::vector<MissingFieldSuit> getMissing() const = 0;
};

#define KM_MISSING_CLASS(Name, Base)                               \
    class Name : public Base {                                     \
    public:                                                        \
        std::vector<MissingFieldSuit> getMissing() const override; \
    };
KM_MISSING_CLASS(London_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(Field_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(City_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(Archery_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(Citynight_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(Forest_Field_Missing, IField_Missing_Rebuild)
KM_MISSING_CLASS(Multiply, IEnvironment_Missing_Rebuild)
KM_MISSING_CLASS(ParticleSoft, IEnvironment_Missing_Rebuild)
#undef KM_MISSING_CLASS

class Field_Missing {
public:
    // The field's entries; empty for a field without repair (`has`, when given, tells whether
    // the field has a repair class).
    static std::vector<MissingFieldSuit> getMissing(std::string_view field_name, bool* has = nullptr);
    static void MakeUp(std::string_view field_name);
};

class Env_Missing_Rebuild {
public:
    // A new handler of the effect's class; null for an empty or unknown name.
    static std::unique_ptr<IEnvironment_Missing_Rebuild> getHandler(std::string_view env_name);
    static void MakeUp(std::string_view env_name, km::GameObject* go);
};

// The object at `path` ("root/child/...") among the roots of every loaded scene; null when none.
km::GameObject* FindByPath(std::string_view path);

}  // namespace Qel::Missing
