/*
 * Takes one archive from pass phrase to text file in a single run started by Start. The settings
 * lookup and the decryption can each end it early with false, and the text is gathered in memory
 * first, so the write comes only after the last entry has been decoded.
 */
#include "tools/BundleTest/DecryptConfig.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsFile.h"
#include "frame/archive/TextCodec.h"
#include "tools/BundleTest/Encryption.h"

void DecryptConfig::Start() {
    DecryptThornvaleConfig();
}

bool DecryptConfig::DecryptThornvaleConfig() {
    const std::filesystem::path folder = km::Paths::DataFolder();
    const std::filesystem::path archive = folder / kArchive;
    const std::string passPhrase = km::SettingsFile::Get(kPassphraseKey);
    if (passPhrase.empty()) {
        km::Log::Errorf("DecryptConfig: no archive pass phrase ({} in {}); nothing dumped", kPassphraseKey,
                        km::SettingsFile::kFileName);
        return false;
    }
    std::string why;
    std::optional<Qel::Test::ArchiveEntries> entries =
        Qel::Test::Encryption::ProcessDecryption(archive.string(), passPhrase, why);
    if (!entries) {
        km::Log::Errorf("DecryptConfig: cannot read {}: {}", archive.string(), why);
        return false;
    }
    std::string dump;
    for (const auto& [name, bytes] : *entries) {
        // An entry passes through the codec twice, from its raw bytes and then from the bytes of
        // the resulting text. An entry "Level" holding "a=1" adds "Level", a tab, "a=1" and a line
        // feed.
        const std::string text = Qel::Util::TextCodec::DecodeWithBom(bytes);
        dump += name;
        dump += '\t';
        dump += Qel::Util::TextCodec::DecodeUtf8(Qel::Util::TextCodec::Bytes(text));
        dump += '\n';
    }
    // A failed write returns false without a log line from this method.
    if (!km::WriteFileAtomic(folder / kDump, dump)) return false;
    km::Log::Infof("DecryptConfig: {} entries of {} written to {}", entries->size(), archive.string(),
                   (folder / kDump).string());
    return true;
}

KM_COMPONENT(DecryptConfig, "DecryptConfig");
