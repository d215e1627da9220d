#pragma once
// IAPManager: the static store facade of the gift packs. The store itself is not connected in
// this game: Init, Purchase and Restore do nothing, and purchase results and store errors come
// in only through OnPurchasesUpdated and OnError (nothing outside the game calls them).
//
//   OnPurchasesUpdated(skus)  hands the bought product ids to OnSkusQueryRespond when set
//   OnError(code, text)       by code: -1 OnInitError, -2 OnSkusQueryError, -4
//                             OnAcknowledgedError, each then a re-init after 5 s; -3
//                             OnPurchaseError; -5 nothing; -6 OnNoTransRestore; then the error
//                             line "IAPManager OnError: <code> - <text>"
//   reinit(delaySec)          unless one is pending, a timer of delaySec game seconds whose end
//                             only clears the pending handle (at most one is pending)
//
// The result handler is held as a slot: a store screen takes it over while it lives and hands
// it back to the one it replaced when it is destroyed (HandlerToken), so a result that comes
// after a screen closed still reaches a live handler (at start-up UIManager::CheckGiftPack).
// Every action and the pending timer are reset with the game layer. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IAPManager {
public:
    using SkusCallback = std::function<void(const std::vector<std::string>& skus)>;
    using Action = std::function<void()>;

    static constexpr std::string_view kPack1 = "com.tarvo.kq2.weapon1";
    static constexpr std::string_view kPack2 = "com.tarvo.kq2.weapon2";
    static constexpr std::string_view kPack3 = "com.tarvo.kq2.weapon3";

    static constexpr int32_t ERR_STARTUP = -1;
    static constexpr int32_t ERR_QUERY_PURCHASED = -2;
    static constexpr int32_t ERR_PURCHASE = -3;
    static constexpr int32_t ERR_ACKNOWLEDGED = -4;
    static constexpr int32_t ERR_USER_CANCEL = -5;
    static constexpr int32_t ERR_NOTRANS_RESTORE = -6;
    static constexpr float kReinitDelay = 5.0f;

    // The pack number (1 to 3) of a product id; 0 for any other.
    static int32_t PackOf(std::string_view sku);
    // The product id of pack 1 to 3; empty for any other.
    static std::string_view SkuOf(int32_t pack);

    static void Init() {}
    static void Purchase(std::string_view) {}
    static void Restore() {}

    static void OnPurchasesUpdated(const std::vector<std::string>& skus);
    static void OnError(int32_t code, std::string_view error);
    static void reinit(float delaySec);
    static bool ReinitPending();

    // The purchase-result callback (OnSkusQueryRespond).
    static void SetOnSkusQueryRespond(SkusCallback callback);
    static const SkusCallback& OnSkusQueryRespond();

    // A screen's hold on OnSkusQueryRespond: installing puts the screen's handler in place;
    // Release (the screen's destruction hook calls it) puts back the handler it replaced, unless
    // another holder took over since (then that one hands back the older handler when it goes).
    // The token's own destructor touches nothing, so one that outlives the process state at exit
    // is harmless.
    class HandlerToken {
    public:
        HandlerToken() = default;
        HandlerToken(const HandlerToken&) = delete;
        HandlerToken& operator=(const HandlerToken&) = delete;
        HandlerToken(HandlerToken&&) noexcept = default;
        HandlerToken& operator=(HandlerToken&& other) noexcept;
        ~HandlerToken() = default;
        void Release();

    private:
        friend class IAPManager;
        uint64_t id_ = 0;
    };
    static HandlerToken Hold(SkusCallback callback);

    static Action& OnInitError();
    static Action& OnSkusQueryError();
    static Action& OnPurchaseError();
    static Action& OnAcknowledgedError();

    // OnNoTransRestore: a multicast action; Add gives the id Remove takes.
    static uint64_t AddNoTransRestore(Action action);
    static void RemoveNoTransRestore(uint64_t id);
};
