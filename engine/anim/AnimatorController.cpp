/*
 * Builds and answers questions about the data an animator plays: parameters, clips, states and
 * transitions, kept in lists and referring to one another by index, with -1 for none. The lists
 * can be filled through the adding methods or from a JSON document, which is read in the order
 * parameters, states, default state, transitions, because each part turns names into indices of
 * the parts before it. Transitions get the same index and condition-mode checks on both paths. A
 * refused call logs an error and leaves the controller as it was, while a document with an error
 * yields no controller.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Log.h"
#include "engine/json/JsonText.h"

namespace km {

// Compares names exactly, in the order states were added, and returns the first match. The
// position found is the number that transitions and the default state store.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Matches the clip's own name, not the name of a state that plays it. Entries are dereferenced
// without a test, which relies on AddClipOnce refusing null clips.
int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->Name() == name) return static_cast<int>(i);
    return -1;
}

// A result of 0 can mean either that no clip has this name or that the clip itself has no length;
// FindClip tells the two apart.
float AnimatorController::GetClipLength(std::string_view clipName) const {
    const int i = FindClip(clipName);
    return i < 0 ? 0.0f : clips_[static_cast<size_t>(i)]->Length();
}

// Names are not compared here, so after adding a second parameter of the same name FindParameter
// still returns the first, and the second is reached only through the index returned here.
int AnimatorController::AddParameter(AnimatorParameter p) {
    parameters_.push_back(std::move(p));
    return static_cast<int>(parameters_.size() - 1);
}

// Compares the references, not the names, so states sharing one clip object share one entry, while
// two different clips of the same name get an entry each. A null clip gives -1, which a state
// stores to mean that it plays no clip.
int AnimatorController::AddClipOnce(const ClipRef& clip) {
    if (!clip) return -1;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i] == clip) return static_cast<int>(i);
    clips_.push_back(clip);
    return static_cast<int>(clips_.size() - 1);
}

int AnimatorController::AddState(std::string name, ClipRef clip, bool loop, float speed) {
    AnimatorStateDef s;
    s.name = std::move(name);
    s.clip = AddClipOnce(clip);
    // A state without a clip lasts 1 s, so normalised time has something to divide by. The loop
    // flag comes from the argument, whatever the clip's own wrap mode says.
    s.length = clip ? clip->Length() : 1.0f;
    s.loop = loop;
    s.speed = speed;
    states_.push_back(std::move(s));
    return static_cast<int>(states_.size() - 1);
}

namespace {

// Only these exact lower-case words are accepted. An empty text is refused too, which is how
// FromJson notices a parameter whose "type" is missing.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float") {
        out = AnimatorParameterType::Float;
    } else if (s == "int") {
        out = AnimatorParameterType::Int;
    } else if (s == "bool") {
        out = AnimatorParameterType::Bool;
    } else if (s == "trigger") {
        out = AnimatorParameterType::Trigger;
    } else {
        return false;
    }
    return true;
}

bool ParseMode(const std::string& s, ConditionMode& out) {
    static const struct {
        const char* name;
        ConditionMode mode;
    } kModes[] = {{"if", ConditionMode::If},           {"ifnot", ConditionMode::IfNot},
                  {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                  {"equals", ConditionMode::Equals},   {"notequal", ConditionMode::NotEqual}};
    for (const auto& m : kModes)
        if (s == m.name) {
            out = m.mode;
            return true;
        }
    return false;
}

// Bools and triggers can only be tested for being set or not set, and numbers only compared.
// Floats have no equality modes: "equals" on a float parameter is refused, while on an int it is
// accepted.
bool ModeFits(ConditionMode m, AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return m == ConditionMode::If || m == ConditionMode::IfNot;
        case AnimatorParameterType::Int:
            return m == ConditionMode::Greater || m == ConditionMode::Less || m == ConditionMode::Equals ||
                   m == ConditionMode::NotEqual;
        case AnimatorParameterType::Float:
            return m == ConditionMode::Greater || m == ConditionMode::Less;
    }
    return false;
}

// Reads an optional member of the given kind; false when present with the wrong type.
bool OptNumber(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    // An absent key leaves out untouched, so whatever the caller put there beforehand acts as the
    // default.
    if (it == j.end()) return true;
    // The finite test is made on the value as a float, so a number that fits a double but not a
    // float, such as 1e39, is refused instead of being stored as infinity.
    if (!it->is_number() || !std::isfinite(it->get<float>())) return false;
    out = it->get<float>();
    return true;
}
bool OptBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}
bool OptString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

// Since -1 is no state, callers that allow it as a special value, as AddTransition does for its
// source, have to test for it separately.
bool AnimatorController::IsState(int index) const {
    return index >= 0 && static_cast<size_t>(index) < states_.size();
}

bool AnimatorController::IsParameter(int index) const {
    return index >= 0 && static_cast<size_t>(index) < parameters_.size();
}

// Validates everything before changing anything, so a refused transition leaves no trace. States
// and parameters must therefore be added first. The return value is the position in the common
// transition list, or -1 when refused.
int AnimatorController::AddTransition(AnimatorTransition t) {
    // A source of exactly -1 means any state; other negative numbers are refused. The destination
    // has no such special value.
    if ((t.from != -1 && !IsState(t.from)) || !IsState(t.to)) {
        Log::Errorf("animator controller {}: transition {} -> {} names no state; not added", name_, t.from,
                    t.to);
        return -1;
    }
    for (const AnimatorCondition& c : t.conditions) {
        if (!IsParameter(c.parameter) ||
            !ModeFits(c.mode, parameters_[static_cast<size_t>(c.parameter)].type)) {
            Log::Errorf(
                "animator controller {}: transition {} -> {} has a condition on no fitting parameter ({}); "
                "not added",
                name_, t.from, t.to, c.parameter);
            return -1;
        }
    }
    // Taken before the push, so it is the position the transition will have: with two already
    // stored, the new one is 2. The index goes into exactly one list, the any-state list or the
    // source state's, and the order of adding becomes the order in which transitions are tried.
    const int index = static_cast<int>(transitions_.size());
    if (t.from < 0) {
        anyState_.push_back(index);
    } else {
        states_[static_cast<size_t>(t.from)].transitions.push_back(index);
    }
    transitions_.push_back(std::move(t));
    return index;
}

// A refused index keeps the previous default state.
bool AnimatorController::SetDefaultState(int index) {
    if (!IsState(index)) {
        Log::Errorf("animator controller {}: no state {} to be the default", name_, index);
        return false;
    }
    defaultState_ = index;
    return true;
}

// Passing -1 removes the speed parameter from the state. Otherwise the parameter must be a float,
// since its value multiplies the playback speed.
bool AnimatorController::SetStateSpeedParameter(int state, int parameter) {
    if (!IsState(state) ||
        (parameter != -1 && (!IsParameter(parameter) || parameters_[static_cast<size_t>(parameter)].type !=
                                                            AnimatorParameterType::Float))) {
        Log::Errorf("animator controller {}: state {} cannot take parameter {} as its speed", name_, state,
                    parameter);
        return false;
    }
    states_[static_cast<size_t>(state)].speedParameter = parameter;
    return true;
}

// Stores only the type name; the behaviour objects are made for each animator when it is given the
// controller. The type must already be registered at this point. Adding a name twice keeps two
// entries, in the order added.
bool AnimatorController::AddStateBehaviour(int state, std::string typeName) {
    if (!IsState(state) || !StateBehaviourRegistry::Has(typeName)) {
        Log::Errorf("animator controller {}: no state behaviour '{}' for state {}", name_, typeName, state);
        return false;
    }
    states_[static_cast<size_t>(state)].behaviours.push_back(std::move(typeName));
    return true;
}

bool AnimatorController::AddMachineBehaviour(std::string typeName) {
    if (!StateBehaviourRegistry::Has(typeName)) {
        Log::Errorf("animator controller {}: no state behaviour '{}'", name_, typeName);
        return false;
    }
    machineBehaviours_.push_back(std::move(typeName));
    return true;
}

namespace {

// Reads an optional list of registered behaviour names; the error names what is wrong.
bool ReadBehaviours(const nlohmann::json& j, std::vector<std::string>& out, std::string& why) {
    auto it = j.find("behaviours");
    if (it == j.end()) return true;
    if (!it->is_array()) {
        why = "\"behaviours\" is not a list";
        return false;
    }
    // Names read before a bad entry stay in the output list. That does no harm because the callers
    // abandon the whole controller on false.
    for (const auto& b : *it) {
        if (!b.is_string()) {
            why = "a behaviour is not a text";
            return false;
        }
        if (!StateBehaviourRegistry::Has(b.get<std::string>())) {
            why = "no state behaviour \"" + b.get<std::string>() + "\"";
            return false;
        }
        out.push_back(b.get<std::string>());
    }
    return true;
}

}  // namespace

// Works all or nothing: the controller is built privately and returned only when the whole
// document has been read, so an early return through fail releases the partial one.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 std::string_view defaultName,
                                                                 const ClipResolver& resolve,
                                                                 std::string_view source) {
    // Messages name the source when one is given and the default name otherwise, not the
    // document's own "name", which may not have been read yet.
    auto fail = [&](std::string_view why) -> std::shared_ptr<AnimatorController> {
        Log::Errorf("animator controller {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    if (!j.is_object()) return fail("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::string(defaultName);
    if (!OptString(j, "name", c->name_)) return fail("\"name\" is not a text");

    if (auto ps = j.find("parameters"); ps != j.end()) {
        if (!ps->is_array()) return fail("\"parameters\" is not a list");
        for (const auto& pj : *ps) {
            AnimatorParameter p;
            std::string type;
            // A missing "name" or "type" leaves its text empty, and both are refused when empty,
            // so this one test covers absent and wrongly typed members alike.
            if (!pj.is_object() || !OptString(pj, "name", p.name) || p.name.empty() ||
                !OptString(pj, "type", type) || !ParseType(type, p.type))
                return fail("a parameter needs a \"name\" and a \"type\" (float, int, bool, trigger)");
            if (c->FindParameter(p.name) >= 0) return fail("parameter \"" + p.name + "\" given twice");
            if (auto d = pj.find("default"); d != pj.end()) {
                // A trigger matches none of these cases, so giving it a "default" is an error. A
                // float accepts a whole number such as 1, but an int refuses 1.5 and also 1.0,
                // which JSON parsing stores as a floating-point number.
                const bool ok = (p.type == AnimatorParameterType::Float && d->is_number()) ||
                                (p.type == AnimatorParameterType::Int && d->is_number_integer()) ||
                                (p.type == AnimatorParameterType::Bool && d->is_boolean());
                if (!ok) return fail("parameter \"" + p.name + "\": default of the wrong type");
                if (p.type == AnimatorParameterType::Float) p.defaultFloat = d->get<float>();
                if (p.type == AnimatorParameterType::Int) p.defaultInt = d->get<int>();
                if (p.type == AnimatorParameterType::Bool) p.defaultBool = d->get<bool>();
            }
            c->parameters_.push_back(std::move(p));
        }
    }

    auto ss = j.find("states");
    if (ss == j.end() || !ss->is_array() || ss->empty())
        return fail("\"states\" must be a list of at least one state");
    for (const auto& sj : *ss) {
        if (!sj.is_object()) return fail("a state is not an object");
        AnimatorStateDef s;
        std::string clipName, speedParam;
        if (!OptString(sj, "name", s.name) || s.name.empty()) return fail("a state needs a \"name\"");
        if (c->FindState(s.name) >= 0) return fail("state \"" + s.name + "\" given twice");
        if (!OptString(sj, "clip", clipName)) return fail("state \"" + s.name + "\": \"clip\" is not a text");
        // The -1 stands for no length given. It cannot be confused with a value from the document,
        // because a negative "length" is refused below.
        float length = -1.0f;
        bool loop = false;
        // Remembered separately because loop is false both when the key is absent and when it is
        // set to false, and only the second may override the clip's own looping.
        const bool hasLoop = sj.contains("loop");
        if (!OptNumber(sj, "length", length) || !OptBool(sj, "loop", loop) ||
            !OptNumber(sj, "speed", s.speed) || !OptString(sj, "speedParameter", speedParam))
            return fail("state \"" + s.name + "\": bad length, loop, speed or speedParameter");
        if (sj.contains("length") && length < 0) return fail("state \"" + s.name + "\": negative length");
        if (!speedParam.empty()) {
            s.speedParameter = c->FindParameter(speedParam);
            if (s.speedParameter < 0 ||
                c->parameters_[static_cast<size_t>(s.speedParameter)].type != AnimatorParameterType::Float)
                return fail("state \"" + s.name + "\": speedParameter must name a float parameter");
        }
        if (!clipName.empty()) {
            ClipRef clip;
            // A clip already in the list under this name is reused before the resolver is asked,
            // so states naming the same clip share it.
            if (int existing = c->FindClip(clipName); existing >= 0)
                clip = c->clips_[static_cast<size_t>(existing)];
            if (!clip && resolve) clip = resolve(clipName);
            if (!clip) {
                clip = std::make_shared<AnimationClip>(clipName, length >= 0 ? length : 1.0f,
                                                       loop ? WrapMode::Loop : WrapMode::Once);
            }
            s.clip = c->AddClipOnce(clip);
            s.length = clip->Length();
            s.loop = clip->IsLooping();
        }
        // The state's own settings are applied after the clip's, so they win: a 1.5 s clip in a
        // state with "length" 2 gives a 2 s state, and the clip keeps its 1.5 s. A length of 0
        // counts as given.
        if (length >= 0) s.length = length;
        if (hasLoop) s.loop = loop;
        if (std::string why; !ReadBehaviours(sj, s.behaviours, why))
            return fail("state \"" + s.name + "\": " + why);
        c->states_.push_back(std::move(s));
    }
    if (std::string why; !ReadBehaviours(j, c->machineBehaviours_, why)) return fail(why);
    if (auto d = j.find("defaultState"); d != j.end()) {
        // The lookup result is stored even when it is -1, which is harmless because the controller
        // is then dropped. Without the key the default state keeps its initial value.
        if (!d->is_string() || (c->defaultState_ = c->FindState(d->get<std::string>())) < 0)
            return fail("\"defaultState\" names no state");
    }

    if (auto ts = j.find("transitions"); ts != j.end()) {
        if (!ts->is_array()) return fail("\"transitions\" is not a list");
        for (const auto& tj : *ts) {
            if (!tj.is_object()) return fail("a transition is not an object");
            AnimatorTransition t;
            std::string from, to;
            if (!OptString(tj, "from", from) || !OptString(tj, "to", to))
                return fail("a transition needs \"from\" and \"to\" texts");
            // FindState also returns -1 for an unknown name, the same number that means any state
            // here, so the check below has to look at the text again. The word "any" is reserved
            // as a source; a state with that name can still be a destination.
            t.from = from == "any" ? -1 : c->FindState(from);
            t.to = c->FindState(to);
            if ((t.from < 0 && from != "any") || t.to < 0)
                return fail("transition " + from + " -> " + to + ": unknown state");
            // Giving "exitTime" switches the exit time on by itself, but an explicit "hasExitTime"
            // is read afterwards and decides. With "exitTime" 0.9 and "hasExitTime" false, the
            // number is stored and the flag stays false.
            t.hasExitTime = tj.contains("exitTime");
            if (!OptBool(tj, "hasExitTime", t.hasExitTime) || !OptNumber(tj, "exitTime", t.exitTime) ||
                !OptNumber(tj, "duration", t.duration) || !OptBool(tj, "fixedDuration", t.fixedDuration) ||
                !OptNumber(tj, "offset", t.offset) ||
                !OptBool(tj, "canTransitionToSelf", t.canTransitionToSelf))
                return fail("transition " + from + " -> " + to + ": a setting has the wrong type");
            if (t.duration < 0) return fail("transition " + from + " -> " + to + ": negative duration");
            if (auto cs = tj.find("conditions"); cs != tj.end()) {
                if (!cs->is_array())
                    return fail("transition " + from + " -> " + to + ": \"conditions\" is not a list");
                for (const auto& cj : *cs) {
                    AnimatorCondition cond;
                    std::string param, mode;
                    if (!cj.is_object() || !OptString(cj, "parameter", param) ||
                        !OptString(cj, "mode", mode) || !OptNumber(cj, "threshold", cond.threshold) ||
                        !ParseMode(mode, cond.mode))
                        return fail(
                            "transition " + from + " -> " + to +
                            ": a condition needs \"parameter\", \"mode\" and a numeric \"threshold\"");
                    cond.parameter = c->FindParameter(param);
                    if (cond.parameter < 0) return fail("condition on unknown parameter \"" + param + "\"");
                    // AddTransition makes the same check, but failing here rejects the whole
                    // document and names the mode and parameter by their texts instead of by
                    // index.
                    if (!ModeFits(cond.mode, c->parameters_[static_cast<size_t>(cond.parameter)].type))
                        return fail("condition mode \"" + mode + "\" does not fit parameter \"" + param +
                                    "\"");
                    t.conditions.push_back(cond);
                }
            }
            // With neither, nothing would say when the transition is to be taken. AddTransition
            // itself does not make this check, so controllers built in code are not held to it.
            if (t.conditions.empty() && !t.hasExitTime)
                return fail("transition " + from + " -> " + to + " has neither conditions nor an exit time");
            // The result can be ignored: the source is -1 or a found state, the destination was
            // found, and each condition has a fitting parameter, which is all that AddTransition
            // tests.
            c->AddTransition(std::move(t));
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(std::string_view text,
                                                                     std::string_view defaultName,
                                                                     const ClipResolver& clips,
                                                                     std::string_view source) {
    const std::string_view label = source.empty() ? defaultName : source;
    std::string why;
    auto j = json::ParseText<nlohmann::json>(text, why);
    if (!j) {
        Log::Errorf("animator controller {}: not valid JSON ({})", label, why);
        return nullptr;
    }
    // FromJson reports the mistakes it checks for by returning null; this turns exceptions of the
    // JSON library into the same logged null result. Exceptions of other kinds, for example from
    // the clip resolver, pass through to the caller.
    try {
        return FromJson(*j, defaultName, clips, source);
    } catch (const nlohmann::json::exception& e) {
        Log::Errorf("animator controller {}: {}", label, json::Describe(e));
        return nullptr;
    }
}

}  // namespace km
