/*
 * Turns a target's effect texts into inactive scene objects grouped by event, with the hit effects
 * also reachable by score index. load sends Hit through onlyLoadHit, which reduces its pairs to a
 * plain name list, hands that to generallyLoad and then maps the indices onto the instances made.
 * The base class keeps the templates and this class keeps handles to the instances, so callers
 * must expect a handle to read as null once its object is destroyed.
 */
#include "targets/effects/TargetFx.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/content/Instantiate.h"
#include "frame/util/OrvexUtils.h"

km::Transform* TargetFx::parent() const {
    km::GameObject* p = parent_.Get();
    return p ? &p->GetTransform() : nullptr;
}

void TargetFx::parent(km::Transform* p) {
    // Keeping a handle instead of the transform pointer lets parent() return null once the object
    // is gone.
    parent_ = p ? p->GetGameObject()->GetHandle() : km::Handle<km::GameObject>{};
}

void TargetFx::load(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne) {
    if (status == TargetEffStatus::Hit)
        onlyLoadHit(targetMgr, SpecOne);
    else
        generallyLoad(targetMgr, status, SpecOne);
}

void TargetFx::generallyLoad(TargetManager* targetMgr, TargetEffStatus status, std::string_view SpecOne) {
    TargetEffectObject::load(targetMgr, status, SpecOne);
    const std::vector<Ref>* templates = getTargetEffect(status);
    if (!templates) return;
    FxList instances;
    for (const Ref& tmpl : *templates) {
        // Skipped slots leave no gap, so positions here can differ from the template list: slots
        // a, null, b give two instances.
        if (!tmpl) continue;
        km::GameObject* fx = km::Instantiate(*tmpl);
        if (!fx) continue;
        fx->SetActive(false);
        OrvexUtils::AddChild(fx, parent());
        instances.push_back(fx->GetHandle());
    }
    m_FxGameObj[status] = std::move(instances);
}

void TargetFx::onlyLoadHit(TargetManager* targetMgr, std::string_view SpecOne) {
    if (IsEmptyText(SpecOne)) return;
    // In "1,2&fxA,fxB" the indices stand before the '&' and the names after it; without an '&'
    // there are no names and nothing is loaded.
    const size_t amp = SpecOne.find('&');
    const std::string_view indexPart = SpecOne.substr(0, amp);
    const std::string_view namePart =
        amp == std::string_view::npos ? std::string_view{} : SpecOne.substr(amp + 1);
    if (namePart.empty()) return;
    const std::vector<std::string> indices = Pieces(indexPart);
    const std::vector<std::string> names = Pieces(namePart);
    std::vector<std::string> distinct;
    std::map<int32_t, std::string> byKey;
    for (size_t i = 0; i < names.size(); ++i) {
        // A repeated name is loaded once: "1,2&a,a" makes one instance, and both keys then refer
        // to it.
        if (std::find(distinct.begin(), distinct.end(), names[i]) == distinct.end())
            distinct.push_back(names[i]);
        int32_t key = 0;
        // Names beyond the index list share key 0, where the last one wins: "5&a,b,c" maps 5 to a
        // and 0 to c.
        if (i < indices.size()) {
            const std::string& text = indices[i];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
            if (ec != std::errc() || end != text.data() + text.size()) key = 0;
        }
        byKey[key] = names[i];
    }
    std::string joined;
    for (const std::string& name : distinct)
        joined += (joined.empty() ? "" : ",") + name;
    generallyLoad(targetMgr, TargetEffStatus::Hit, joined);
    const FxList* hits = getFxList(TargetEffStatus::Hit);
    for (const auto& [key, name] : byKey) {
        if (!hits) break;
        // Instances of missing templates were dropped, so positions cannot link names to
        // instances; the object's name does, and the first match in list order is taken.
        for (const km::Handle<km::GameObject>& h : *hits)
            if (const km::GameObject* fx = h.Get(); fx && fx->GetName().starts_with(name)) {
                mHitFx[key] = h;
                break;
            }
    }
}

const TargetFx::FxList* TargetFx::getFxList(TargetEffStatus status) const {
    auto it = m_FxGameObj.find(status);
    return it == m_FxGameObj.end() ? nullptr : &it->second;
}

km::GameObject* TargetFx::getFxList(TargetEffStatus status, int32_t scoreIdx) const {
    if (status != TargetEffStatus::Hit) return nullptr;
    auto it = mHitFx.find(scoreIdx);
    if (it == mHitFx.end()) it = mHitFx.find(0);
    return it == mHitFx.end() ? nullptr : it->second.Get();
}

void TargetFx::clearAll() {
    TargetEffectObject::clearAll();
    // The base call drops only the templates; the instances are scene objects and must be
    // destroyed before their handles are forgotten.
    for (auto& [status, list] : m_FxGameObj)
        for (km::Handle<km::GameObject>& h : list)
            if (km::GameObject* fx = h.Get()) km::GameObject::Destroy(fx);
    m_FxGameObj.clear();
}

void TargetFx::dump() const {
    std::string keys;
    for (const auto& [key, fx] : mHitFx)
        keys += std::to_string(key) + ";";
    (void)keys;
}
