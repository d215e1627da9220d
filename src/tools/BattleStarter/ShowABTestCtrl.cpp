/*
 * Registers OnGUI as a GUI drawer while the component is enabled and removes it by its id on
 * disable; mShowGui is not reset here, so the label returns after a re-enable.
 */
#include "tools/BattleStarter/ShowABTestCtrl.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "services/ads/ContrastTest.h"

void ShowABTestCtrl::OnEnable() {
    drawer_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void ShowABTestCtrl::OnDisable() {
    km::Gui::RemoveDrawer(drawer_);
    drawer_ = 0;
}

void ShowABTestCtrl::OnGUI() {
    if (km::Input::TouchCount() >= 3) mShowGui = true;
    if (!mShowGui) return;
    const int group = km::Preferences::Instance().GetInt(ContrastTest::CONTRAST_TEST_KEY(), -1);
    // A stored 0 and the default -1 both end here.
    if (group <= 0) return;
    km::Gui::SetFontSize(30);
    km::Gui::Label({0, 0, 200, 100}, fmt::format("version:{}", group));
}

KM_COMPONENT(ShowABTestCtrl, "ShowABTestCtrl");
