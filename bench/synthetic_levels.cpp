// Synthetic one-round levels of 10, 50 and 100 targets, every third sliding (the range's
// four-second slide), loaded by the real road headless in process. A fresh persistent folder is
// installed by a first short run; then its table file is read, level 1's round and target group
// are replaced by the synthetic targets (rings in rows of ten in front of the player), and the
// tables are written back through the table writer; the measured run starts the game again on
// that folder, and a new player's road loads level 1.
//
// Counters per size (times: the minimum of the runs; frame times: every run's frames together):
// sready_ms and round_ms, the wall time from LoadBattleField (its `battle load` trace line) to
// "sready" and to the first round (`battle round 0`); sready_frames and round_frames, the frames
// in between; objects, the objects created from the load to the first round; frame_mean_ms and
// frame_p99_ms, the mean and 99th-percentile wall time of the 300 frames after the first round;
// sliding, the targets whose moving node moved over those frames (a third, or the bench fails);
// x_md5_round, round_ms over the MD5 of the install data's bytes (everything the load may read;
// already in memory); x_write_frame, frame_mean_ms over writing one byte at one place per live
// object (the floor of touching every object once a frame); both floors measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Floors.h"
#include "app/Runner.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneWorld.h"
#include "frame/util/OrvexUtils.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kInstallFrames = 100;
constexpr int kMaxFrames = 1200;
constexpr int kRoundFrames = 300;
constexpr double kDt = 1.0 / 60.0;
constexpr int kLevel = 1;
constexpr int kFirstTargetId = 80001;
constexpr int kTemplateTarget = 101;  // level 1's first ring
constexpr const char* kSlide = "range_slide_4s";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> WriteTables(const corvane::TableData& tables) {
    tabfile::DataWriter w;
    for (int i = 0; i < corvane::TableData::kTableCount; ++i)
        tables.VisitTable(corvane::TableData::TableName(i), [&](const auto& rows) {
            for (const auto& row : rows) {
                w.BeginRow(i);
                corvane::TableData::Serialize(row, w);
                w.EndRow();
            }
        });
    return w.File(corvane::TableData::GetBuildID());
}

// Rewrites the table file with level 1's round made of `targets` rings, ten to a row, every
// third sliding. Returns why it could not (the installed file does not load, or lacks level 1 or
// its first ring); empty once written.
std::string SyntheticTables(const fs::path& file, int targets) {
    TableFileResult read = DataManager::Stream2Config(ReadFile(file));
    if (!read.tables) return "the installed table file does not load: " + read.error;
    corvane::TableData& t = *read.tables;
    corvane::LevelDefine* level = t.GetLevelByID(kLevel);
    const corvane::TargetDataDefine* ring = t.GetTargetDataByID(kTemplateTarget);
    if (!level || !ring) return "the installed tables lack level 1 or its first ring";
    const corvane::TargetDataDefine pattern = *ring;
    std::string round;
    for (int i = 0; i < targets; ++i) {
        corvane::TargetDataDefine row = pattern;
        row.ID = kFirstTargetId + i;
        const int col = i % 10, line = i / 10;
        row.TargetPos = {static_cast<float>(col) * 3.0f - 13.5f, static_cast<float>(line) * 1.2f,
                         40.0f + static_cast<float>(line)};
        if (i % 3 == 2) {
            row.CtrlAniFileName = kSlide;
            row.CtrlAniSpeed = 1.0f;
            row.CtrlAniStartDelay = 0.0f;
        }
        t.TargetData.push_back(row);
        round += (i ? "&" : "") + std::to_string(row.ID);
    }
    level->roundTargetIds = round;
    // The level's target group: the synthetic targets only.
    std::erase_if(t.TargetGroup, [](const corvane::TargetGroupDefine& g) { return g.GroupID == kLevel; });
    for (int i = 0; i < targets; ++i) {
        corvane::TargetGroupDefine& g = t.TargetGroup.emplace_back();
        g.ID = kFirstTargetId + i;
        g.GroupID = kLevel;
        g.TargetID = kFirstTargetId + i;
    }
    const std::vector<uint8_t> bytes = WriteTables(t);
    if (!DataManager::Stream2Config(bytes).tables) return "the written table file does not load";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return {};
}

// The moments of the trace lines the bench waits for, with the frame and created-object count.
struct Marks {
    struct Mark {
        Clock::time_point at;
        int frame = 0;
        uint64_t created = 0;
    };
    std::mutex mutex;
    int frame = 0;
    std::optional<Mark> load, sready, round;

    void OnLine(std::string_view line) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return;
        const std::string_view text = line.substr(space + 1);
        std::lock_guard lock(mutex);
        std::optional<Mark>* slot = text.starts_with("battle load ")    ? &load
                                    : text == "notify sready"           ? &sready
                                    : text.starts_with("battle round ") ? &round
                                                                        : nullptr;
        if (slot && !*slot) *slot = Mark{Clock::now(), frame, km::SceneWorld::CreatedObjectCount()};
    }
};

// The world positions of the current match's round-0 targets' moving nodes ("mover", which the
// slide moves), in list order.
std::vector<glm::vec3> Positions() {
    std::vector<glm::vec3> out;
    for (const TargetObject* t : TargetManager::Instance()->GetRoundTargets(0))
        if (km::GameObject* go = t->m_objShape.Get()) {
            const km::Transform* mover = OrvexUtils::FindChild(&go->GetTransform(), "mover");
            out.push_back((mover ? *mover : go->GetTransform()).GetPosition());
        }
    return out;
}

void Quiet() {
    km::ServiceRegistry::ResetAll();
    km::Log::SetSink([](km::LogLevel, std::string_view) {});
}

void BM_SyntheticLevel(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    std::vector<double> sreadyMs, roundMs, frameMs;
    int sreadyFrames = 0, roundFrames = 0, roundTargets = 0, moved = 0;
    uint64_t objects = 0;
    size_t live = 0;
    std::string failure;
    for (auto _ : state) {
        for (int r = 0; r < kRuns && failure.empty(); ++r) {
            state.PauseTiming();
            const fs::path persist =
                fs::temp_directory_path() /
                ("km-bench-synthetic-" + std::to_string(::getpid()) + "-" + std::to_string(r));
            fs::remove_all(persist);
            fs::create_directories(persist);
            // The install run, then the synthetic tables in the installed folder.
            Quiet();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            km::app::RunFrames(kInstallFrames, kDt);
            km::app::Finish();
            Quiet();
            failure = SyntheticTables(persist / "ReadWritePath" / "Config" / "TableData.bin", targets);
            if (!failure.empty()) break;

            Marks marks;
            km::Trace::Enable([&marks](std::string_view line) { marks.OnLine(line); });
            state.ResumeTiming();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            int after = 0;
            std::vector<glm::vec3> startPos;
            for (int f = 0; f < kMaxFrames && after < kRoundFrames; ++f) {
                {
                    std::lock_guard lock(marks.mutex);
                    marks.frame = f;
                }
                const bool inRound = marks.round.has_value();
                if (inRound && after == 0) startPos = Positions();
                const auto t0 = Clock::now();
                km::app::RunFrames(1, kDt);
                if (inRound) {
                    frameMs.push_back(Ms(Clock::now() - t0));
                    ++after;
                }
            }
            state.PauseTiming();
            const std::vector<glm::vec3> endPos = Positions();
            moved = 0;
            for (size_t i = 0; i < startPos.size() && i < endPos.size(); ++i)
                moved += glm::distance(startPos[i], endPos[i]) > 0.01f ? 1 : 0;
            if (!marks.load || !marks.sready || !marks.round || after < kRoundFrames) {
                failure = "the road did not reach level 1's first round and 300 frames after it";
            } else {
                sreadyMs.push_back(Ms(marks.sready->at - marks.load->at));
                roundMs.push_back(Ms(marks.round->at - marks.load->at));
                sreadyFrames = marks.sready->frame - marks.load->frame;
                roundFrames = marks.round->frame - marks.load->frame;
                objects = marks.round->created - marks.load->created;
                live = km::SceneWorld::LiveObjectCount();
                if (auto mgr = TargetManager::Instance())
                    roundTargets = static_cast<int>(mgr->GetRoundTargets(0).size());
            }
            km::Trace::Disable();
            km::app::Finish();
            Quiet();
            std::error_code ec;
            fs::remove_all(persist, ec);
            state.ResumeTiming();
        }
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (roundTargets != targets || moved != targets / 3) {
        state.SkipWithError(("the round holds " + std::to_string(roundTargets) + " targets, " +
                             std::to_string(moved) + " of them moved")
                                .c_str());
        return;
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double v : sorted)
        sum += v;
    const double mean = sum / static_cast<double>(sorted.size());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const double round = *std::min_element(roundMs.begin(), roundMs.end());
    const double md5Ms = benchfloor::Md5MinMs(benchfloor::BytesUnder(KM_INSTALLDATA_DIR), kRuns);
    const double writeMs = benchfloor::SecondsPerByteWrite(live, 1000) * static_cast<double>(live) * 1000.0;
    state.counters["sready_ms"] = *std::min_element(sreadyMs.begin(), sreadyMs.end());
    state.counters["round_ms"] = round;
    state.counters["sready_frames"] = sreadyFrames;
    state.counters["round_frames"] = roundFrames;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["sliding"] = moved;
    state.counters["frame_mean_ms"] = mean;
    state.counters["frame_p99_ms"] = p99;
    state.counters["x_md5_round"] = md5Ms > 0.0 ? round / md5Ms : 0.0;
    state.counters["x_write_frame"] = writeMs > 0.0 ? mean / writeMs : 0.0;
}
BENCHMARK(BM_SyntheticLevel)->Arg(10)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
