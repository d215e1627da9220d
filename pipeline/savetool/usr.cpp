// savetool usr DIR [--set level=N|medal.<level>=Copper|Silver|Gold|Crown ...]: prints (or edits)
// the level-progress record "usr.bin" of a persistent folder (a medal edit replaces the level's
// medal, or adds it at the end), decrypted with the folder's "salt.bin" (or the default salt). Says on
// stderr whether the file passes its check ("usr.bin.check"); a file that fails it is printed
// but not edited (exit code 1), and an edit writes the check in step with the file.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "SaveCommands.h"
#include "data/crypto/Crypto.h"
#include "data/crypto/Salt.h"
#include "data/store/DeviceInfo.h"
#include "data/store/LocalUserData.h"
#include "data/store/SaveCheck.h"
#include "data/store/SharedPrefs.h"
#include "engine/platform/FileIO.h"

namespace {

namespace fs = std::filesystem;
using Qel::Data::LocalUserData;

// Returning the exit code lets a caller report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "savetool usr: %s\n", message.c_str());
    return 1;
}

// Code 2 sets wrong arguments apart from the 1 of a failed run. RunUsr returns it only while
// parsing, before the folder is looked at.
int Usage(const std::string& message) {
    std::fprintf(
        stderr,
        "savetool usr: %s (usage: savetool usr DIR [--set level=N|medal.<level>=Copper|Silver|Gold|Crown])\n",
        message.c_str());
    return 2;
}

// The whole text must be one decimal integer: empty text, a leading '+' or space, or trailing
// characters give false ("12x" stops at 'x', short of the end). Parsing into 64 bits lets the
// range test see and refuse 3000000000. On false, out keeps its old value.
bool ParseInt32(const std::string& text, int32_t& out) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

int RunUsr(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("missing DIR");
    const fs::path dir = args[0];
    // set means an edit was asked for, setLevel that the level is part of it. A medal-only edit
    // must leave the stored level alone, and level itself cannot tell, since 0 is a value the user
    // may give.
    bool set = false;
    bool setLevel = false;
    int32_t level = 0;
    std::vector<Qel::Data::MedalData> medals;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--set" && i + 1 < args.size()) {
            const std::string& kv = args[++i];
            if (kv.rfind("medal.", 0) == 0) {
                // In "medal.12=Gold" the prefix takes 6 characters and eq is 8, so substr(6, 2)
                // gives "12". The prefix holds no '=', so eq is at least 6; "medal.=Gold" yields
                // empty text, which ParseInt32 refuses.
                const size_t eq = kv.find('=');
                int32_t id = 0;
                if (eq == std::string::npos || !ParseInt32(kv.substr(6, eq - 6), id) || id <= 0)
                    return Usage("medal.<level> needs a level above 0 and a medal, not '" + kv + "'");
                const std::string name = kv.substr(eq + 1);
                const std::pair<const char*, int16_t> kinds[] = {
                    {"Copper", 2}, {"Silver", 3}, {"Gold", 4}, {"Crown", 5}};
                // 0 marks an unknown name, as the values above start at 2. The comparison is
                // case-sensitive.
                int16_t medal = 0;
                for (const auto& [kind, value] : kinds)
                    if (name == kind) medal = value;
                if (medal == 0) return Usage("a medal is Copper, Silver, Gold or Crown, not '" + name + "'");
                medals.push_back({id, medal});
                set = true;
                continue;
            }
            if (kv.rfind("level=", 0) != 0)
                return Usage("--set takes level=N or medal.<level>=M, not '" + kv + "'");
            if (!ParseInt32(kv.substr(6), level)) return Usage("level must be a 32-bit integer");
            set = true;
            setLevel = true;
        } else {
            return Usage("unknown argument '" + args[i] + "'");
        }
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail(dir.string() + " is not a folder");

    // Comes before the salt and the shared secret are fetched, as neither is passed the folder.
    DeviceInfo::SetPersistentFolder(dir);
    salt saltFile;
    // Printing creates nothing: without "salt.bin" the default salt is the only candidate.
    std::vector<uint8_t> fileSalt =
        saltFile.isSaltExist() || set ? saltFile.getSalt() : Crypto::DefaultSalt();
    // With set, getSalt() has already run. An edit stops here rather than write a record encrypted
    // under the default salt.
    if (saltFile.usedDefault() && set) return Fail("cannot read or create " + saltFile.saltPath());

    const fs::path usr = dir / "usr.bin";
    const std::string secret = Qel::Data::SharedPrefs::SharedSecret();
    LocalUserData record;
    std::string text, error, json;
    bool missing = false;
    bool failsCheck = false;
    if (km::TryReadFile(usr, text, error, &missing)) {
        // Takes the text as read, before the byte-order mark is stripped. A failure is only
        // remembered, so that the record can still be printed.
        failsCheck = !km::savetool::ReportCheck("usr", usr, text);
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        CryptoResult plain = Crypto::DecryptStringAES(text, secret, fileSalt);
        // A record that opens only under the default salt is accepted too; an edit then encrypts
        // it with fileSalt.
        if (!plain) plain = Crypto::DecryptStringAES(text, secret, Crypto::DefaultSalt());
        if (!plain) {
            // The second attempt has replaced the first result, so the first is repeated to report
            // the error for the folder's salt.
            CryptoResult first = Crypto::DecryptStringAES(text, secret, fileSalt);
            return Fail(usr.string() + " does not decrypt: " + first.error);
        }
        if (!record.FromJson(plain.text, error))
            return Fail(usr.string() + " does not hold the record: " + error);
        // Without an edit, the stored JSON is printed as decrypted, not rebuilt from the record.
        json = std::move(plain.text);
    } else if (!(missing && set)) {
        // A missing file is an error when printing; with an edit, the run goes on from a
        // default-constructed record.
        return Fail(error);
    }

    if (set && failsCheck) return Fail(usr.string() + " fails its check; not changed");
    if (set) {
        if (setLevel) record.user.level = level;
        // Applied in the order given, so the last one wins: medal.3=Gold then medal.3=Crown on a
        // level without a medal adds one entry, then changes it from 4 to 5.
        for (const Qel::Data::MedalData& m : medals) {
            auto it = std::find_if(record.user.levelMedal.begin(), record.user.levelMedal.end(),
                                   [&](const Qel::Data::MedalData& e) { return e.ID == m.ID; });
            if (it != record.user.levelMedal.end())
                it->Medal = m.Medal;
            else
                record.user.levelMedal.push_back(m);
        }
        json = record.ToJson();
        CryptoResult enc = Crypto::EncryptStringAES(json, secret, fileSalt);
        if (!enc) return Fail("cannot encrypt: " + enc.error);
        if (!Qel::Data::WriteChecked(usr, enc.text, error)) return Fail(error);
    }
    std::printf("%s\n", json.c_str());
    // The record has been printed by now; the code still tells a script that the check failed.
    return failsCheck ? 1 : 0;
}

// Constructing this namespace-scope object registers the command, so no other code here has to
// call anything.
km::savetool::RegisterSaveCommand gRegister(
    {"usr", "usr DIR [--set level=N|medal.<level>=M]   print or set the level-progress record", &RunUsr});

}  // namespace
