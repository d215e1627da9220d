/*
 * Runs a star rating form from the first tap to the entry into the level. Awake collects the star
 * buttons and sets the first look, and Start binds the clicks, so the star list must be filled by
 * then. A star click stores the count in selectIndex, which the later steps read to choose texts,
 * the store page and the next prompt level. Both ways out store the new prompt level first and
 * then go through Answer, which enters the level, closes the form and reports the review.
 */
#include "menu/rating/EvaluationPanel.h"

#include <charconv>
#include <string>

#include "data/texts/MultipleLanguagesInfo.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/platform/Device.h"
#include "frame/startup/Global.h"
#include "menu/map/ChallengeItem.h"
#include "menu/rating/ToEvaluate.h"
#include "services/bridge/GMSExt.h"
#include "ui/widgets/HandleSteps.h"

namespace {

const LanguageInfoNewVersion& Texts() {
    return MultipleLanguagesInfo::TextsFor(km::Device::Language());
}

// A missing button or image leaves the look unchanged, so a template without one of them still
// works.
void SetButtonSprite(const km::Handle<km::Button>& button, const km::SpriteRef& sprite) {
    km::Button* b = button.Get();
    km::Image* img = b ? b->GetGameObject()->GetComponent<km::Image>() : nullptr;
    if (img) img->SetSprite(sprite);
}

}  // namespace

void EvaluationPanel::Awake() {
    // Children without a button are skipped, so a position in this list need not match the star's
    // index; OnSelectStar takes the index from the object's name instead.
    btnStarList.clear();
    if (km::GameObject* stars = node_star_btn.Get())
        for (int i = 0; i < stars->GetTransform().GetChildCount(); ++i)
            if (km::Button* b =
                    stars->GetTransform().GetChild(i)->GetGameObject()->GetComponent<km::Button>())
                btnStarList.push_back(b->GetHandleAs<km::Button>());
    // Gray marks that no star is chosen yet; OnSelectStar switches the sprite to red.
    SetButtonSprite(btn_rate, btn_gray);
    SetText(inviteTxt, Texts().inviteLanguage);
    SetText(rateTxt, Texts().toEvaluate);
    // Must hold the same steps as ToEvaluate's list, since both prompts move the same stored level
    // along it.
    popUplevels = {7, 25, 50, 100};
    if (km::ClipPlayer* a = ani.Get()) a->Play("EvaluationAniNew");
}

void EvaluationPanel::Start() {
    const km::Handle<EvaluationPanel> me = GetHandleAs<EvaluationPanel>();
    BindClick(btn_rate, me, &EvaluationPanel::OnClickRate);
    BindClick(btn_RateOnStore, me, &EvaluationPanel::RateOnStore);
    BindClick(btn_bg, me, &EvaluationPanel::OnClickBtnBg);
    for (const km::Handle<km::Button>& star : btnStarList)
        if (km::Button* b = star.Get()) {
            // The click passes the star's object through a handle, so a star that is gone arrives
            // as null, which OnSelectStar accepts.
            const km::Handle<km::GameObject> starObj = b->GetGameObject()->GetHandle();
            b->OnClick().Add([me, starObj] {
                if (EvaluationPanel* p = me.Get()) p->OnSelectStar(starObj.Get());
            });
        }
}

void EvaluationPanel::OnSelectStar(km::GameObject* star) {
    if (km::ClipPlayer* hint = hintAni.Get()) hint->GetGameObject()->SetActive(false);
    SetButtonSprite(btn_rate, btn_red);
    // Stays 0 when the star is null or its name does not start with a number, because from_chars
    // leaves the value alone on failure. Such a click counts as the first star.
    int n = 0;
    if (star) {
        const std::string& name = star->GetName();
        std::from_chars(name.data(), name.data() + name.size(), n);
    }
    // selectIndex is a count from 1, while names and images count from 0. A star named "3" gives n
    // = 3 and selectIndex = 4, and images 0 to 3 light up while image 4 goes dark.
    selectIndex = n + 1;
    for (size_t i = 0; i < imgStarList.size(); ++i)
        if (km::GameObject* img = imgStarList[i].Get()) img->SetActive(static_cast<int>(i) <= n);
}

void EvaluationPanel::OnClickRate() {
    SetActive(text, false);
    SetActive(arrow, false);
    SetText(btn_text, Texts().rateOnStore);
    // Only the full five stars lead to the store text; any lower count gets the thanks text and
    // the arrow.
    if (selectIndex == 5) {
        SetText(feedback_text, Texts().goStore);
        SetActive(text, true);
    } else {
        SetText(feedback_text, Texts().acknowledgments);
        SetActive(arrow, true);
    }
    // No star chosen: the form stays open and only the hint plays. The IsPlaying check keeps
    // repeated taps from restarting a hint that is still running.
    if (selectIndex == 0) {
        km::ClipPlayer* hint = hintAni.Get();
        if (hint && !hint->IsPlaying("ClickHintAni")) {
            hint->GetGameObject()->SetActive(true);
            hint->Play("ClickHintAni");
        }
        return;
    }
    SetActive(feedBack, true);
    if (km::ClipPlayer* a = ani.Get()) a->Play("EvaluationFeedbackAni");
}

void EvaluationPanel::Answer(bool goAhead) {
    // GoOn takes the cell by reference and destroys this panel's object, so the cell and the level
    // are copied to locals first. After GoOn only globals and the argument are used, no members.
    const km::Handle<ChallengeItem> cell = item;
    const int32_t lv = level;
    ToEvaluate::GoOn(cell, lv, GetGameObject());
    GMSExt::LogReview(Global::currLevel(), goAhead);
}

void EvaluationPanel::RateOnStore() {
    // Four stars, for example, skip the store page, store -1 and report the review as false.
    const bool five = selectIndex == 5;
    if (five) ToEvaluate::OpenStorePage();
    Global::assessmentLevel(-1);
    Answer(five);
}

void EvaluationPanel::OnClickBtnBg() {
    // With five stars and a stored level of 25 the next prompt level becomes 50. With fewer stars,
    // or none, -1 is stored. Either way the review is reported as false.
    if (selectIndex == 5)
        Global::assessmentLevel(ToEvaluate::NextPromptLevel(popUplevels, Global::assessmentLevel()));
    else
        Global::assessmentLevel(-1);
    Answer(false);
}

// The fields left out of this list are filled in code: btnStarList and popUplevels in Awake,
// selectIndex by a star click; item is not registered either.
KM_COMPONENT(EvaluationPanel, "EvaluationPanel", km::Field("btn_rate", &EvaluationPanel::btn_rate),
             km::Field("btn_bg", &EvaluationPanel::btn_bg),
             km::Field("btn_RateOnStore", &EvaluationPanel::btn_RateOnStore),
             km::Field("node_star_btn", &EvaluationPanel::node_star_btn),
             km::Field("node_star_img", &EvaluationPanel::node_star_img),
             km::Field("imgStarList", &EvaluationPanel::imgStarList),
             km::Field("level", &EvaluationPanel::level),
             km::Field("feedback_text", &EvaluationPanel::feedback_text),
             km::Field("btn_text", &EvaluationPanel::btn_text),
             km::Field("inviteTxt", &EvaluationPanel::inviteTxt),
             km::Field("rateTxt", &EvaluationPanel::rateTxt), km::Field("text", &EvaluationPanel::text),
             km::Field("arrow", &EvaluationPanel::arrow), km::Field("btn_red", &EvaluationPanel::btn_red),
             km::Field("btn_gray", &EvaluationPanel::btn_gray), km::Field("ani", &EvaluationPanel::ani),
             km::Field("feedBack", &EvaluationPanel::feedBack),
             km::Field("hintAni", &EvaluationPanel::hintAni),
             km::Op("OnClickRate", &EvaluationPanel::OnClickRate),
             km::Op("RateOnStore", &EvaluationPanel::RateOnStore),
             km::Op("OnClickBtnBg", &EvaluationPanel::OnClickBtnBg));
