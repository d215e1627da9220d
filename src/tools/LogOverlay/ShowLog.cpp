/*
 * Collects engine log lines into lists, draws them on screen and appends errors to a file.
 * OnEnable hooks a log listener and a GUI drawer; the listener brings each line to HangleLog on
 * the main thread, which files it by type. Errors are also queued in mWriteTxt, which Update
 * drains into the file at outpath. Start must have set outpath before anything is written, and
 * OnDisable undoes both hooks.
 */
#include "tools/LogOverlay/ShowLog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/AsyncTask.h"

namespace corvane {

void LogData::Show() const {
    km::Gui::Label(output);
    km::Gui::Label(stack);
}

std::vector<std::string>& ShowLog::mWriteTxt() {
    static km::Resettable<std::vector<std::string>> lines("corvane::ShowLog::mWriteTxt",
                                                          km::ResetLayer::Game);
    return *lines;
}

ShowLog::LogType ShowLog::TypeOf(km::LogLevel level) {
    switch (level) {
        case km::LogLevel::Error:
            return LogType::Error;
        case km::LogLevel::Warning:
            return LogType::Warning;
        default:
            return LogType::Log;
    }
}

// Exception is handled like Error, and Assert is dropped. One error queues two lines, the message
// and then the stack, even if the stack is empty.
void ShowLog::HangleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            errorDatas.push_back(LogData::Init(logString, stackTrace));
            mWriteTxt().push_back(logString);
            mWriteTxt().push_back(stackTrace);
            break;
        case LogType::Warning:
            warningDatas.push_back(LogData::Init(logString, stackTrace));
            break;
        case LogType::Log:
            logDatas.push_back(LogData::Init(logString, stackTrace));
            break;
        case LogType::Assert:
            break;
    }
}

void ShowLog::Start() {
    outpath = (km::Paths::Persistent() / "outLog.txt").string();
    std::error_code ec;
    // The error_code overload does not throw on a file system error, so a first run without a file
    // starts normally.
    std::filesystem::remove(outpath, ec);
    km::SceneManager::KeepAcrossLoads(GetGameObject()->GetTransform().GetRoot()->GetGameObject());
}

void ShowLog::OnEnable() {
    // The listener holds a handle instead of this, because a queued delivery may run after the
    // component is gone; Get() then gives null and the line is dropped.
    const km::Handle<ShowLog> self = GetHandleAs<ShowLog>();
    const std::thread::id main = std::this_thread::get_id();
    listener_ = km::Log::AddListener([self, main](km::LogLevel level, std::string_view text) {
        // The text is copied into a string since the view may not outlive the call, while the
        // delivery may run later.
        auto deliver = [self, level, line = std::string(text)] {
            if (ShowLog* s = self.Get()) s->HangleLog(line, "", TypeOf(level));
        };
        if (std::this_thread::get_id() == main) {
            deliver();
        } else {
            AsyncTask::PostToMainThread(std::move(deliver));
        }
    });
    // This closure captures plain this, so OnDisable has to remove the drawer before the component
    // goes away.
    drawer_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void ShowLog::OnDisable() {
    km::Log::RemoveListener(listener_);
    km::Gui::RemoveDrawer(drawer_);
    listener_ = drawer_ = 0;
}

void ShowLog::Update() {
    // Lines queued before Start has set outpath stay queued. After the lists are cleared, leftover
    // lines wait until the next error arrives.
    if (errorDatas.empty() || outpath.empty()) return;
    auto& waiting = mWriteTxt();
    // The loop walks a copy because it erases from the real queue as it goes.
    const std::vector<std::string> copy = waiting;
    for (const std::string& text : copy) {
        std::ofstream out(outpath, std::ios::app | std::ios::binary);
        if (!out) return;  // tried again next frame
        out << text << '\n';
        // Closing flushes the buffer, so the check below also catches a write that failed late;
        // the line then stays queued.
        out.close();
        if (!out) return;
        // Erases the first equal text. With A, "", A, "" queued, writing A leaves "", A, "", so
        // duplicates still go out once each and in order.
        if (auto it = std::find(waiting.begin(), waiting.end(), text); it != waiting.end()) waiting.erase(it);
    }
}

void ShowLog::OnGUI() {
    auto flag = [](bool v) { return v ? "True" : "False"; };
    km::Gui::BeginHorizontal();
    if (km::Gui::Button(">>Debug设置", 150, 150)) open = !open;
    if (open) {
        if (km::Gui::Button("清理", 150, 150)) {
            logDatas.clear();
            errorDatas.clear();
            warningDatas.clear();
        }
        if (km::Gui::Button(std::string("显示log日志:") + flag(showLog), 200, 150)) {
            showLog = !showLog;
            // Collapsing takes effect on the next pass; the buttons further down in this block are
            // still drawn in this one.
            open = false;
        }
        if (km::Gui::Button(std::string("显示error日志:") + flag(showError), 200, 150)) {
            showError = !showError;
            open = false;
        }
        if (km::Gui::Button(std::string("显示warning日志:") + flag(showWarning), 200, 150)) {
            showWarning = !showWarning;
            open = false;
        }
    }
    km::Gui::EndHorizontal();
    auto list = [](const glm::vec4& color, glm::vec2& scroll, const std::vector<LogData>& entries) {
        km::Gui::SetColor(color);
        // The view returns the new scroll position, which must be stored through the reference or
        // the list would not keep its place between passes.
        scroll = km::Gui::BeginScrollView(scroll);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].Show();
        km::Gui::EndScrollView();
    };
    if (showLog) list(km::Gui::kWhite, uiLog, logDatas);
    if (showError) list(km::Gui::kRed, uiError, errorDatas);
    if (showWarning) list(km::Gui::kYellow, uiWarning, warningDatas);
}

}  // namespace corvane

KM_COMPONENT(corvane::ShowLog, "corvane.ShowLog");
