/*
 * Drives a Facade through registration, sending and removal, and checks who receives a
 * notification and in what order. Commands and mediators append lines to the shared gLog, so
 * comparing that one vector checks both what ran and when. A send first runs the command
 * registered under the name, then the interested mediators in the order they were registered, and
 * returns when all of that is done. The list of receivers is fixed when mediator delivery starts,
 * yet a mediator removed before its turn is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/mvc/Facade.h"
#include "support/EngineTest.h"

namespace km {
namespace {

// What happened, in order, across commands and mediators of one test.
std::vector<std::string> gLog;
// RecordCommand counts its constructions here and StartupCommand its initializations, so the
// number shows whether a send built a new object or reused one.
int gCommandInstances = 0;

class RecordCommand : public SimpleCommand {
public:
    // The number is taken at construction, so "cmd#2" on the second send proves that a second
    // object was made.
    RecordCommand() { id_ = ++gCommandInstances; }
    void Execute(const Notification& n) override {
        gLog.push_back("cmd#" + std::to_string(id_) + " " + n.GetName());
    }

private:
    int id_;
};

class ReadCfgCommand : public SimpleCommand {
public:
    void Execute(const Notification& n) override { gLog.push_back("readcfg " + n.GetName()); }
};
class DeviceStateCommand : public SimpleCommand {
public:
    void Execute(const Notification& n) override { gLog.push_back("devstate " + n.GetName()); }
};
class StartupCommand : public MacroCommand {
protected:
    // The order of the AddSubCommand calls is the order in which the sub commands run.
    void InitializeMacroCommand() override {
        ++gCommandInstances;
        AddSubCommand<ReadCfgCommand>();
        AddSubCommand<DeviceStateCommand>();
    }
};

class TestMediator : public Mediator {
public:
    using Handler = std::function<void(const Notification&)>;
    TestMediator(std::string name, std::vector<std::string> interests, Handler handler = {})
        : Mediator(std::move(name)), interests_(std::move(interests)), handler_(std::move(handler)) {}
    std::vector<std::string> ListNotificationInterests() const override { return interests_; }
    void HandleNotification(const Notification& n) override {
        // Logged before the handler runs, so whatever the handler causes appears after this line.
        gLog.push_back(GetMediatorName() + " " + n.GetName());
        // The handler is optional, and calling an empty std::function would throw
        // std::bad_function_call.
        if (handler_) handler_(n);
    }
    void OnRegister() override { gLog.push_back(GetMediatorName() + " registered"); }
    void OnRemove() override { gLog.push_back(GetMediatorName() + " removed"); }

private:
    std::vector<std::string> interests_;
    Handler handler_;
};

class FacadeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both globals outlive the fixture, so without this reset the lines and numbers of an
        // earlier test would leak into the next one.
        gLog.clear();
        gCommandInstances = 0;
    }
    // Registering logs a "registered" line, which is why many tests clear gLog after their Add
    // calls. The result of RegisterMediator is dropped here, so a test of a refused registration
    // has to call the facade directly.
    std::shared_ptr<TestMediator> Add(std::string name, std::vector<std::string> interests,
                                      TestMediator::Handler h = {}) {
        auto m = std::make_shared<TestMediator>(std::move(name), std::move(interests), std::move(h));
        facade_.RegisterMediator(m);
        return m;
    }
    Facade facade_;
};

TEST_F(FacadeTest, CommandsRunAsANewInstancePerSendThenInterestedMediatorsInOrder) {
    facade_.RegisterCommand<RecordCommand>("ready");
    Add("GameMediator", {"ready", "quit"});
    Add("QuitMediator", {"quit"});
    // Names match as a whole: "sready" does not catch "ready", so this mediator lists both.
    Add("ShootMediator", {"sready", "ready"});
    gLog.clear();

    facade_.SendNotification("ready");
    facade_.SendNotification("ready");
    facade_.SendNotification("quit");
    facade_.SendNotification("recs", std::string("video.mp4"));  // nobody
    EXPECT_EQ(gLog, (std::vector<std::string>{"cmd#1 ready", "GameMediator ready", "ShootMediator ready",
                                              "cmd#2 ready", "GameMediator ready", "ShootMediator ready",
                                              "GameMediator quit", "QuitMediator quit"}));
}

TEST_F(FacadeTest, MacroCommandRunsItsSubCommandsInOrderForEverySend) {
    facade_.RegisterCommand<StartupCommand>("startup");
    facade_.SendNotification("startup");
    facade_.SendNotification("startup");
    EXPECT_EQ(gLog, (std::vector<std::string>{"readcfg startup", "devstate startup", "readcfg startup",
                                              "devstate startup"}));
    EXPECT_EQ(gCommandInstances, 2);  // a new macro each time
    EXPECT_TRUE(facade_.HasCommand("startup"));
    facade_.RemoveCommand("startup");
    facade_.SendNotification("startup");
    // The four lines are those of the first two sends; the send after the removal added none and
    // did not fail.
    EXPECT_EQ(gLog.size(), 4u);
}

TEST_F(FacadeTest, OneMediatorPerNameAndRemoval) {
    auto first = Add("SplashMediator", {"cred"});
    auto second = std::make_shared<TestMediator>("SplashMediator", std::vector<std::string>{"cred"});
    // The refused mediator gets no OnRegister call: the log below holds a single "registered"
    // line, from the first one.
    EXPECT_FALSE(facade_.RegisterMediator(second));
    EXPECT_FALSE(facade_.RegisterMediator(nullptr));
    EXPECT_EQ(facade_.RetrieveMediator("SplashMediator"), first);
    facade_.SendNotification("cred");
    EXPECT_EQ(gLog, (std::vector<std::string>{"SplashMediator registered", "SplashMediator cred"}));

    gLog.clear();
    EXPECT_EQ(facade_.RemoveMediator("SplashMediator"), first);
    // Removing a name that is not there returns null and logs nothing.
    EXPECT_EQ(facade_.RemoveMediator("SplashMediator"), nullptr);
    EXPECT_FALSE(facade_.HasMediator("SplashMediator"));
    facade_.SendNotification("cred");
    EXPECT_EQ(gLog, std::vector<std::string>{"SplashMediator removed"});
    // The name is free again.
    EXPECT_TRUE(facade_.RegisterMediator(second));
}

TEST_F(FacadeTest, NestedNotificationIsDeliveredBeforeTheOuterSendReturns) {
    // This overload takes a factory instead of a type, and the factory hands over a new command
    // through a unique_ptr.
    facade_.RegisterCommand("loading", [] {
        struct C : SimpleCommand {
            void Execute(const Notification&) override { gLog.push_back("cmd loading"); }
        };
        return std::make_unique<C>();
    });
    // Registered before LoadingMediator, so this handler sends "loading" while LoadingMediator is
    // still waiting for "sready". The nested send therefore reaches LoadingMediator first, and
    // "sready" gets there only after this handler has returned.
    Add("ShootMediator", {"sready"}, [this](const Notification&) {
        facade_.SendNotification("loading", std::string("mute"), "out");
        gLog.push_back("ShootMediator after nested send");
    });
    Add("LoadingMediator", {"loading", "sready"}, [](const Notification& n) {
        if (n.GetName() == "loading") {
            // A failed ASSERT leaves only this lambda, which is enough to keep the null pointer
            // from being dereferenced below.
            ASSERT_NE(n.BodyAs<std::string>(), nullptr);
            gLog.push_back("body " + *n.BodyAs<std::string>() + " type " + n.GetType());
        }
    });
    gLog.clear();
    facade_.SendNotification("sready");
    gLog.push_back("outer send returned");
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"ShootMediator sready", "cmd loading", "LoadingMediator loading",
                                        "body mute type out", "ShootMediator after nested send",
                                        "LoadingMediator sready", "outer send returned"}));
}

TEST_F(FacadeTest, RegistrationChangesDuringDeliveryUseTheCopiedInterestList) {
    std::shared_ptr<TestMediator> late;
    Add("A", {"ready"}, [&](const Notification&) {
        // Guarded so that the second send does not add "Late" again. Removing "B" needs no guard,
        // since a missing name is harmless.
        if (!late) late = Add("Late", {"ready"});
        facade_.RemoveMediator("B");
    });
    Add("B", {"ready"});
    gLog.clear();
    facade_.SendNotification("ready");
    // "Late" waits for the next send; "B", removed before its turn, gets nothing more.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A ready", "Late registered", "B removed"}));
    gLog.clear();
    facade_.SendNotification("ready");
    EXPECT_EQ(gLog, (std::vector<std::string>{"A ready", "Late ready"}));
}

TEST_F(FacadeTest, AMediatorReplacedUnderItsNameDuringADeliveryOnlyGetsTheNextSend) {
    bool replaced = false;
    Add("A", {"ready"}, [&](const Notification&) {
        if (replaced) return;
        // Without this flag the second send would swap "B" once more, and the new object would
        // again miss its turn.
        replaced = true;
        facade_.RemoveMediator("B");
        Add("B", {"ready"});  // the same name, a new object
    });
    // Holding the old object keeps its address in use, so the pointer comparison at the end cannot
    // match by chance.
    auto oldB = Add("B", {"ready"});
    gLog.clear();
    facade_.SendNotification("ready");
    // No "B ready" here: finding a mediator under the same name is not enough, it must be the
    // object that was there when delivery began.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A ready", "B removed", "B registered"}));
    gLog.clear();
    facade_.SendNotification("ready");
    EXPECT_EQ(gLog, (std::vector<std::string>{"A ready", "B ready"}));
    EXPECT_NE(facade_.RetrieveMediator("B"), oldB);
}

TEST_F(FacadeTest, SendsWriteNotifyTraceLinesAndResetEmptiesTheFacade) {
    std::vector<std::string> trace;
    // The line arrives as a string_view, so it is copied into a string to keep it beyond the
    // callback.
    Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });
    Add("LoadingMediator", {"loadpro"});
    facade_.SendNotification("startup");
    facade_.SendNotification("loading", std::string("mute"), "in");
    facade_.SendNotification("loadpro", 0.5f);
    facade_.SendNotification("recs", std::vector<int>{1});
    // A send is traced even when nobody receives it. String and float bodies are printed before
    // the type, while the vector body leaves just the name.
    EXPECT_EQ(trace, (std::vector<std::string>{"f0 notify startup", "f0 notify loading mute in",
                                               "f0 notify loadpro 0.5", "f0 notify recs"}));

    Notification n("loadpro", 0.25f);
    ASSERT_NE(n.BodyAs<float>(), nullptr);
    EXPECT_EQ(*n.BodyAs<float>(), 0.25f);
    // The type must match exactly; a float body is not converted to double.
    EXPECT_EQ(n.BodyAs<double>(), nullptr);

    facade_.RegisterCommand<RecordCommand>("ready");
    facade_.Reset();
    // Cleared after Reset, so that only lines caused by the two sends below would count. One name
    // had a command and the other a mediator, which covers both kinds of registration.
    gLog.clear();
    facade_.SendNotification("ready");
    facade_.SendNotification("loadpro", 1.0f);
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(facade_.HasMediator("LoadingMediator"));
}

}  // namespace
}  // namespace km
