// One seed gives one trace: a scene whose objects draw random numbers and start timers. The
// trace of seed 7 is also compared with the digest kept in fixtures/determinism.sha256, so a
// change of behaviour shows even when both runs of one process agree. When a change alters that
// trace on purpose, put the digest the failure prints into the file and say so in the commit.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

#include "SceneTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"

namespace km::test {
namespace {

class Ticker : public Component {
public:
    void Start() override { Schedule(); }
    void Update() override {
        if (Random::Global().Range(0, 10) == 0) GetTransform().Translate({Random::Global().Value(), 0, 0});
    }

private:
    void Schedule() {
        double delay = Random::Global().Range(0.05f, 0.5f);
        Handle<Ticker> self = GetHandleAs<Ticker>();
        Timers::DelayedCall(
            [self] {
                if (Ticker* t = self.Get()) {
                    Trace::Emit("event", t->GetGameObject()->GetName(),
                                fmt::format("{:.3f}", t->GetTransform().GetPosition().x));
                    t->Schedule();
                }
            },
            delay, GetGameObject());
    }
};

std::vector<std::string> RunOnce(uint64_t seed) {
    ServiceRegistry::ResetAll();
    std::vector<std::string> lines;
    Trace::Enable([&](std::string_view line) { lines.emplace_back(line); });
    Random::Global().Seed(seed);
    SceneManager::Register("Range", [](Scene&) {
        for (int i = 0; i < 5; ++i)
            GameObject::Create(fmt::format("t{}", i))->AddComponent<Ticker>();
    });
    SceneManager::LoadScene("Range");
    FrameLoop::Step(180);
    Trace::Disable();
    return lines;
}

std::string Sha256Hex(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), md, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i)
        hex += fmt::format("{:02x}", md[i]);
    return hex;
}

TEST_F(SceneTest, OneSeedGivesOneTrace) {
    auto a = RunOnce(7);
    auto b = RunOnce(7);
    auto c = RunOnce(8);
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(SceneTest, TheTraceOfAFixedSeedMatchesTheDigestInTheRepository) {
    const std::filesystem::path file =
        std::filesystem::path(KM_SOURCE_DIR) / "tests/engine/scene/fixtures/determinism.sha256";
    std::ifstream in(file);
    std::string stored;
    in >> stored;
    ASSERT_FALSE(stored.empty()) << "cannot read " << file;
    const std::string now = Sha256Hex(RunOnce(7));
    EXPECT_EQ(now, stored) << "the trace of seed 7 changed; if that is on purpose, write " << now << " into "
                           << file << " and say so in the commit message";
}

}  // namespace
}  // namespace km::test
