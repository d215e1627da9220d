#pragma once
// CountDownGameManager: the fruit countdown of a TimeFruit level. So far its start, doing nothing:
// no level is a TimeFruit level yet, so nothing broadcasts "FRUIT_TIME_OVER".

class CountDownGameManager {
public:
    static void Init() {}
};
