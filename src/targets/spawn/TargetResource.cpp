#include "targets/spawn/TargetResource.h"

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "frame/util/OrvexUtils.h"
#include "services/ads/ContrastTest.h"

namespace {

constexpr std::string_view kMateFigure = "Woman_Warrior";

std::string TemplateOf(std::string_view name) {
    return std::string(TargetResource::kTemplateFolder) + std::string(name);
}

// The selected mate's figure template. Without its row (no mate chosen yet) the first mate's, with
// one line, so the level keeps its figure and what is mounted on it; the figure's own template
// when the table has no mate at all.
std::string MateTemplate(std::string_view resourceName, std::string_view ownTemplate) {
    const int32_t mate = corvane::Player::instance().CurMateSelect();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::GameMateDefine* row = tables ? tables->GetGameMateByID(mate) : nullptr;
    if (row) return TemplateOf(row->resourceName);
    const corvane::GameMateDefine* first =
        tables && !tables->GameMate.empty() ? &tables->GameMate.front() : nullptr;
    km::Log::Warningf("TargetResource: no GameMate row {} for the figure of \"{}\"; {} is used", mate,
                      resourceName, first ? "the first mate's figure" : "its own template");
    return TemplateOf(first ? std::string_view(first->resourceName) : ownTemplate);
}

}  // namespace

TargetResource TargetResource::Resolve(std::string_view resourceName) {
    TargetResource out;
    const size_t firstHash = resourceName.find('#');
    const auto parts = km::SplitText(resourceName, '#');
    const bool threeParts = firstHash != std::string_view::npos && firstHash > 0 && parts.size() == 3;
    const bool mates = ContrastTest::AddGameMate();
    if (!threeParts || (mates && parts[0] != kMateFigure)) {
        out.templatePath = TemplateOf(resourceName);
        return out;
    }
    out.templatePath = mates ? MateTemplate(resourceName, parts[0]) : TemplateOf(parts[0]);
    if (!OrvexUtils::isNullOrEmprty(parts[1])) out.overrideName = std::string(parts[1]);
    out.animType = km::ParseInt32(parts[2]).value_or(0);
    return out;
}
