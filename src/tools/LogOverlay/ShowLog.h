#pragma once
// ShowLog ("corvane.ShowLog"): the testers' log overlay, placed in a developer scene
// ("CaptureTest"). It collects every line of the engine log into three lists and draws them
// with the immediate-mode GUI (engine/gui/Gui.h), and appends every error to "outLog.txt" in
// the persistent folder.
//
// Log types: an error line is an error (its list and the file, with an empty stack line: the
// engine keeps no stack traces); a warning a warning; info and debug lines plain messages.
// Lines written on other threads reach the overlay through the main-thread queue
// (AsyncTask::PostToMainThread), in the order each thread wrote them.
//
//   - First frame (Start): outpath = <persistent>/outLog.txt; the file of the last run is
//     deleted; the object is kept across scene loads.
//   - Enabled: HangleLog listens to the engine's log-message event; disabled: it stops.
//   - HangleLog: Error -> errorDatas, and the message and its (empty) stack trace wait in
//     mWriteTxt as two lines; Warning -> warningDatas; Log -> logDatas.
//   - Every frame, while errorDatas is not empty, each waiting line is appended to the file
//     (UTF-8, with a line end) and leaves mWriteTxt. A line that cannot be written waits.
//   - GUI pass: a row with ">>Debug设置" (150 x 150, toggles `open`); while open also "清理"
//     (150 x 150: empties the three lists; the file and the waiting lines stay) and, 200 wide and
//     150 high, "显示log日志:", "显示error日志:" and "显示warning日志:" each followed by its
//     flag as "True" or "False": a press toggles that flag and collapses the row. Below it, for
//     each flag that is set, a scroll view of its list: plain in white, errors in red, warnings
//     in yellow, each entry drawn by LogData::Show.
// The lists grow until "清理" empties them.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "tools/LogOverlay/LogData.h"

namespace corvane {

class ShowLog : public km::Component {
public:
    enum class LogType { Error, Assert, Warning, Log, Exception };

    std::vector<LogData> logDatas;
    std::vector<LogData> errorDatas;
    std::vector<LogData> warningDatas;
    glm::vec2 uiLog{0.0f}, uiError{0.0f}, uiWarning{0.0f};
    bool open = true;
    bool showLog = true;
    bool showError = true;
    bool showWarning = false;
    std::string outpath;

    // Lines waiting to be appended to the file (one list for the process).
    static std::vector<std::string>& mWriteTxt();
    static LogType TypeOf(km::LogLevel level);

    void HangleLog(const std::string& logString, const std::string& stackTrace, LogType type);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI();

private:
    int listener_ = 0;
    int drawer_ = 0;
};

}  // namespace corvane
