/*
 * Holds the prompt texts of each supported language in one constant table and serves them as two
 * lists. On first use languageDic() turns the rows into the 13-text form, and
 * languageDicNewVersion() turns the same rows into the four-text form, in spite of its name. Both
 * lists stay unchanged from then on. The two Find functions give null for a language without a
 * row, while TextsFor and GiftTextsFor fall back to English.
 */
#include "data/texts/MultipleLanguagesInfo.h"

namespace {

// One language's texts. The 13-text form in its constructor order, then the older form's three
// own texts (its gift text is the same as the newer form's).
struct LanguageRow {
    // The key of the row in both lists. Each language has one row here; the builders append rows
    // without looking for duplicates.
    SystemLanguage language;
    // The texts from here on are filled by position and are all plain pointers, so two swapped
    // strings still compile and turn up in the wrong place. A row that stops early compiles as
    // well: its last pointers become null, and making a std::string from null is undefined
    // behaviour. Each row therefore needs all sixteen texts.
    const char* giveHints;
    const char* inviteLanguage;
    // Comes before toEvaluate, as in both constructors; the two structs declare these fields the
    // other way round.
    const char* laterHints;
    const char* toEvaluate;
    // The full sentence, in English "Thank you for rating, please rate us." It stands before the
    // short button text here, while LanguageInfoNewVersion declares rateOnStore first.
    const char* goStore;
    // A separate text from toEvaluate, "Rate" against "Rate It" in English, even though some
    // languages, such as French, use one word for both.
    const char* rateOnStore;
    const char* acknowledgments;
    const char* congratulation;
    const char* equip;
    // Shown as a state, "Watching Video"; the title "Watching Video Rewards" is a text of its own
    // further down.
    const char* watchingVideo;
    const char* adsPreparing;
    const char* watchVideoGetAdvancedWeapons;
    // The last of the 13 texts that go into LanguageInfoNewVersion.
    const char* watchingVideoRewards;
    // This text and the two after it go only into LanguageInfo. Here the player is asked a
    // question, "Do you like this game?", where inviteLanguage asks for a rating.
    const char* oldInviteLanguage;
    // The negative answer to that question, "Dislike" in English; it ends up in laterHints of the
    // four-text form.
    const char* oldLaterHints;
    // The positive answer, "Like" in English; it ends up in toEvaluate of the four-text form.
    const char* oldToEvaluate;
};

// The sixteen texts of a row in LanguageRow order, as one comma-separated list that the
// preprocessor pastes in after the language. The Chinese and ChineseSimplified rows share it, so a
// change of wording here reaches both, and a text added to LanguageRow has to be added here too.
#define KM_ZH_HANS                                                                                        \
    "干得好！送你一份礼物，祝你玩得开心！", "如果你喜欢这个游戏，请给它评分。谢谢！", "稍后", "去评分",   \
        "感谢你的评分，请为我们评分。", "评分", "感谢你的评分，我们会继续提升游戏品质。", "恭喜", "装备", \
        "正在观看视频", "广告准备中 ...", "观看视频获得高级武器", "观看视频奖励", "你喜欢这个游戏吗？",   \
        "不喜欢", "喜欢"

// The single source of both lists, which keep the order of these rows. A new language needs one
// row here and then appears in both forms; a language without a row gets the English texts through
// TextsFor and GiftTextsFor.
const LanguageRow kRows[] = {
    {SystemLanguage::English, "Well done! Here's a gift for you, and wish you have a good time!",
     "If you like this game, please rate it. Thanks!", "Later", "Rate It",
     "Thank you for rating, please rate us.", "Rate",
     "Thank you for your rating and we will keep improving the quality of the game.", "Congratulation",
     "Equip", "Watching Video", "Ads preparing ...", "Watch the video to get advanced weapons",
     "Watching Video Rewards", "Do you like this game?", "Dislike", "Like"},
    {SystemLanguage::German, "Gut gemacht! Hier ist ein Geschenk für dich, viel Spaß!",
     "Wenn dir dieses Spiel gefällt, bewerte es bitte. Danke!", "Später", "Rate It",
     "Danke für deine Bewertung, bitte bewerte uns im Store.", "Bewerten",
     "Danke für deine Bewertung, wir werden die Qualität des Spiels weiter verbessern.", "Glückwunsch",
     "Ausrüsten", "Video läuft", "Werbung wird vorbereitet ...",
     "Sieh dir das Video an, um fortgeschrittene Waffen zu erhalten", "Video-Belohnungen",
     "Gefällt dir dieses Spiel?", "Gefällt mir nicht", "Gefällt mir"},
    {SystemLanguage::Russian, "Отлично! Вот подарок для вас, желаем приятной игры!",
     "Если вам нравится эта игра, пожалуйста, оцените её. Спасибо!", "Позже", "Оценить",
     "Спасибо за оценку, пожалуйста, оцените нас.", "Оценить",
     "Спасибо за вашу оценку, мы продолжим улучшать качество игры.", "Поздравляем", "Экипировать",
     "Просмотр видео", "Подготовка рекламы ...", "Посмотрите видео, чтобы получить продвинутое оружие",
     "Награды за просмотр видео", "Вам нравится эта игра?", "Не нравится", "Нравится"},
    {SystemLanguage::French, "Bravo ! Voici un cadeau pour vous, amusez-vous bien !",
     "Si vous aimez ce jeu, merci de le noter. Merci !", "Plus tard", "Noter",
     "Merci pour votre note, notez-nous s'il vous plaît.", "Noter",
     "Merci pour votre note, nous continuerons à améliorer la qualité du jeu.", "Félicitations", "Équiper",
     "Vidéo en cours", "Préparation de la publicité ...", "Regardez la vidéo pour obtenir des armes avancées",
     "Récompenses vidéo", "Aimez-vous ce jeu ?", "Je n'aime pas", "J'aime"},
    {SystemLanguage::Chinese, KM_ZH_HANS},
    {SystemLanguage::ChineseSimplified, KM_ZH_HANS},
    {SystemLanguage::ChineseTraditional, "幹得好！送你一份禮物，祝你玩得開心！",
     "如果你喜歡這個遊戲，請給它評分。謝謝！", "稍後", "去評分", "感謝你的評分，請為我們評分。", "評分",
     "感謝你的評分，我們會繼續提升遊戲品質。", "恭喜", "裝備", "正在觀看影片", "廣告準備中 ...",
     "觀看影片獲得高級武器", "觀看影片獎勵", "你喜歡這個遊戲嗎？", "不喜歡", "喜歡"},
    {SystemLanguage::Korean, "잘했어요! 선물을 드립니다. 즐거운 시간 보내세요!",
     "이 게임이 마음에 드신다면 평가해 주세요. 감사합니다!", "나중에", "평가하기",
     "평가해 주셔서 감사합니다. 스토어에서 평가해 주세요.", "평가",
     "평가해 주셔서 감사합니다. 게임의 품질을 계속 개선하겠습니다.", "축하합니다", "장착", "동영상 시청 중",
     "광고 준비 중 ...", "동영상을 시청하고 고급 무기를 받으세요", "동영상 시청 보상",
     "이 게임이 마음에 드시나요?", "싫어요", "좋아요"},
    {SystemLanguage::Dutch, "Goed gedaan! Hier is een cadeau voor je, veel plezier!",
     "Als je dit spel leuk vindt, geef het dan een beoordeling. Bedankt!", "Later", "Beoordelen",
     "Bedankt voor je beoordeling, beoordeel ons alsjeblieft.", "Beoordeel",
     "Bedankt voor je beoordeling, we blijven de kwaliteit van het spel verbeteren.", "Gefeliciteerd",
     "Uitrusten", "Video bekijken", "Advertentie wordt voorbereid ...",
     "Bekijk de video om geavanceerde wapens te krijgen", "Videobeloningen", "Vind je dit spel leuk?",
     "Niet leuk", "Leuk"},
    {SystemLanguage::Portuguese, "Muito bem! Aqui está um presente para você, divirta-se!",
     "Se você gosta deste jogo, por favor avalie. Obrigado!", "Mais tarde", "Avaliar",
     "Obrigado por avaliar, por favor avalie-nos.", "Avaliar",
     "Obrigado pela sua avaliação, continuaremos melhorando a qualidade do jogo.", "Parabéns", "Equipar",
     "Assistindo vídeo", "Preparando anúncio ...", "Assista ao vídeo para obter armas avançadas",
     "Recompensas do vídeo", "Você gosta deste jogo?", "Não gosto", "Gosto"},
    {SystemLanguage::Japanese, "よくできました！プレゼントをどうぞ、楽しんでください！",
     "このゲームが気に入ったら、評価をお願いします。ありがとう！", "後で", "評価する",
     "評価ありがとうございます。ストアで評価してください。", "評価",
     "評価ありがとうございます。ゲームの品質を改善し続けます。", "おめでとう", "装備", "動画視聴中",
     "広告準備中 ...", "動画を見て上級武器を手に入れよう", "動画視聴報酬", "このゲームは好きですか？", "嫌い",
     "好き"},
    {SystemLanguage::Spanish, "¡Bien hecho! Aquí tienes un regalo, ¡que te diviertas!",
     "Si te gusta este juego, por favor califícalo. ¡Gracias!", "Más tarde", "Calificar",
     "Gracias por calificar, por favor califícanos.", "Calificar",
     "Gracias por tu calificación, seguiremos mejorando la calidad del juego.", "Felicidades", "Equipar",
     "Viendo vídeo", "Preparando anuncio ...", "Mira el vídeo para conseguir armas avanzadas",
     "Recompensas por ver vídeo", "¿Te gusta este juego?", "No me gusta", "Me gusta"},
    {SystemLanguage::Italian, "Ben fatto! Ecco un regalo per te, buon divertimento!",
     "Se ti piace questo gioco, per favore valutalo. Grazie!", "Più tardi", "Valuta",
     "Grazie per la valutazione, per favore valutaci.", "Valuta",
     "Grazie per la tua valutazione, continueremo a migliorare la qualità del gioco.", "Congratulazioni",
     "Equipaggia", "Visione video", "Preparazione pubblicità ...",
     "Guarda il video per ottenere armi avanzate", "Premi video", "Ti piace questo gioco?", "Non mi piace",
     "Mi piace"},
    {SystemLanguage::Arabic, "أحسنت! إليك هدية، ونتمنى لك وقتاً ممتعاً!",
     "إذا أعجبتك هذه اللعبة، يرجى تقييمها. شكراً!", "لاحقاً", "قيّمها", "شكراً لتقييمك، يرجى تقييمنا.", "تقييم",
     "شكراً لتقييمك، وسنواصل تحسين جودة اللعبة.", "تهانينا", "تجهيز", "مشاهدة الفيديو",
     "جارٍ تحضير الإعلان ...", "شاهد الفيديو للحصول على أسلحة متقدمة", "مكافآت مشاهدة الفيديو",
     "هل تحب هذه اللعبة؟", "لا أحبها", "أحبها"},
    {SystemLanguage::Vietnamese, "Làm tốt lắm! Đây là quà dành cho bạn, chúc bạn chơi vui vẻ!",
     "Nếu bạn thích trò chơi này, hãy đánh giá nó. Cảm ơn!", "Để sau", "Đánh giá",
     "Cảm ơn bạn đã đánh giá, hãy đánh giá chúng tôi.", "Đánh giá",
     "Cảm ơn đánh giá của bạn, chúng tôi sẽ tiếp tục nâng cao chất lượng trò chơi.", "Chúc mừng", "Trang bị",
     "Đang xem video", "Đang chuẩn bị quảng cáo ...", "Xem video để nhận vũ khí cao cấp",
     "Phần thưởng xem video", "Bạn có thích trò chơi này không?", "Không thích", "Thích"},
    {SystemLanguage::Indonesian, "Bagus sekali! Ini hadiah untukmu, selamat bersenang-senang!",
     "Jika kamu suka game ini, silakan beri rating. Terima kasih!", "Nanti", "Beri Rating",
     "Terima kasih atas rating-nya, silakan beri kami rating.", "Rating",
     "Terima kasih atas rating-mu, kami akan terus meningkatkan kualitas game.", "Selamat", "Pakai",
     "Menonton Video", "Menyiapkan iklan ...", "Tonton video untuk mendapatkan senjata canggih",
     "Hadiah Menonton Video", "Apakah kamu suka game ini?", "Tidak suka", "Suka"},
    {SystemLanguage::Turkish, "Aferin! İşte sana bir hediye, iyi eğlenceler!",
     "Bu oyunu beğendiysen lütfen puan ver. Teşekkürler!", "Sonra", "Puan Ver",
     "Puanın için teşekkürler, lütfen bizi değerlendir.", "Puanla",
     "Puanın için teşekkürler, oyunun kalitesini geliştirmeye devam edeceğiz.", "Tebrikler", "Kuşan",
     "Video İzleniyor", "Reklam hazırlanıyor ...", "Gelişmiş silahlar almak için videoyu izle",
     "Video İzleme Ödülleri", "Bu oyunu beğendin mi?", "Beğenmedim", "Beğendim"},
    {SystemLanguage::Thai, "เยี่ยมมาก! นี่คือของขวัญสำหรับคุณ ขอให้สนุกนะ!", "ถ้าคุณชอบเกมนี้ โปรดให้คะแนน ขอบคุณ!", "ภายหลัง",
     "ให้คะแนน", "ขอบคุณที่ให้คะแนน โปรดให้คะแนนเรา", "ให้คะแนน", "ขอบคุณสำหรับคะแนนของคุณ เราจะพัฒนาคุณภาพของเกมต่อไป",
     "ยินดีด้วย", "สวมใส่", "กำลังดูวิดีโอ", "กำลังเตรียมโฆษณา ...", "ดูวิดีโอเพื่อรับอาวุธขั้นสูง", "รางวัลจากการดูวิดีโอ",
     "คุณชอบเกมนี้ไหม?", "ไม่ชอบ", "ชอบ"},
    {SystemLanguage::Finnish, "Hyvin tehty! Tässä lahja sinulle, pidä hauskaa!",
     "Jos pidät tästä pelistä, arvioi se. Kiitos!", "Myöhemmin", "Arvioi",
     "Kiitos arviostasi, arvioi meidät.", "Arvioi", "Kiitos arviostasi, jatkamme pelin laadun parantamista.",
     "Onnittelut", "Varusta", "Katsotaan videota", "Mainosta valmistellaan ...",
     "Katso video saadaksesi edistyneitä aseita", "Videon palkinnot", "Pidätkö tästä pelistä?", "En pidä",
     "Pidän"},
};

#undef KM_ZH_HANS

MultipleLanguagesInfo::LanguageMap<LanguageInfoNewVersion> BuildNewForm() {
    MultipleLanguagesInfo::LanguageMap<LanguageInfoNewVersion> map;
    for (const LanguageRow& r : kRows) {
        // The arguments follow the constructor, not the field order: the first text of a row goes
        // to giveHints, the fourth field, and the second to inviteLanguage, the first field. Each
        // pointer becomes a std::string here, so the list owns its own copies of the texts.
        map.emplace_back(r.language,
                         LanguageInfoNewVersion(r.giveHints, r.inviteLanguage, r.laterHints, r.toEvaluate,
                                                r.goStore, r.rateOnStore, r.acknowledgments, r.congratulation,
                                                r.equip, r.watchingVideo, r.adsPreparing,
                                                r.watchVideoGetAdvancedWeapons, r.watchingVideoRewards));
    }
    return map;
}

// Walks the same rows as BuildNewForm, so both lists hold the same languages in the same order.
MultipleLanguagesInfo::LanguageMap<LanguageInfo> BuildOldForm() {
    MultipleLanguagesInfo::LanguageMap<LanguageInfo> map;
    for (const LanguageRow& r : kRows) {
        // Only the gift text is shared with the 13-text form. For English the other three become
        // "Do you like this game?", "Dislike" and "Like", so the later and rate fields carry
        // answers to a question in this form.
        map.emplace_back(r.language,
                         LanguageInfo(r.giveHints, r.oldInviteLanguage, r.oldLaterHints, r.oldToEvaluate));
    }
    return map;
}

}  // namespace

const MultipleLanguagesInfo::LanguageMap<LanguageInfoNewVersion>& MultipleLanguagesInfo::languageDic() {
    // A local static is built once, on the first call, even when several threads arrive together.
    // Later calls return the same object, so references and pointers into it stay valid until the
    // program destroys its statics.
    static const LanguageMap<LanguageInfoNewVersion> map = BuildNewForm();
    return map;
}

const MultipleLanguagesInfo::LanguageMap<LanguageInfo>& MultipleLanguagesInfo::languageDicNewVersion() {
    // Built separately from the 13-text list, the first time this form is asked for.
    static const LanguageMap<LanguageInfo> map = BuildOldForm();
    return map;
}

// For callers that must tell whether a language has texts of its own: null means it has no row.
// The entry belongs to the static list and is not to be freed.
const LanguageInfoNewVersion* MultipleLanguagesInfo::FindInLanguageDic(SystemLanguage language) {
    return Find(languageDic(), language);
}

// Looks in the four-text list, so the result is a LanguageInfo; null again means that the language
// has no row.
const LanguageInfo* MultipleLanguagesInfo::FindInLanguageDicNewVersion(SystemLanguage language) {
    return Find(languageDicNewVersion(), language);
}

const LanguageInfoNewVersion& MultipleLanguagesInfo::TextsFor(SystemLanguage language) {
    const LanguageInfoNewVersion* found = FindInLanguageDic(language);
    // The English entry is dereferenced without a test, so its row must stay in kRows. The
    // fallback swaps the whole set of texts, so a prompt does not mix two languages.
    return found ? *found : *FindInLanguageDic(SystemLanguage::English);
}

const LanguageInfo& MultipleLanguagesInfo::GiftTextsFor(SystemLanguage language) {
    const LanguageInfo* found = FindInLanguageDicNewVersion(language);
    // The same fallback for the four-text form, and it relies on the same English row.
    return found ? *found : *FindInLanguageDicNewVersion(SystemLanguage::English);
}
