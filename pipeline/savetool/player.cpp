// savetool player DIR: prints the save record "player.bin" of a persistent folder in the protobuf
// text format (fields this schema does not know are shown by number), and says on stderr whether
// the file passes its check ("player.bin.check"; exit code 1 when it fails, after the print).
#include <google/protobuf/text_format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerInfo.pb.h"
#include "SaveCommands.h"
#include "data/player/Player.h"

namespace km::savetool {
namespace {

int RunPlayer(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: savetool player DIR\n");
        return 2;
    }
    const auto file = std::filesystem::path(args[0]) / corvane::Player::kFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.string().c_str());
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "savetool: cannot read %s\n", file.string().c_str());
        return 1;
    }
    // Printed as stored: entries of a repeated key are shown as they are in the file.
    corvane::data::PlayerInfo info;
    if (!info.ParseFromString(bytes)) {
        std::fprintf(stderr, "savetool: %s is not a player record\n", file.string().c_str());
        return 1;
    }
    std::string text;
    google::protobuf::TextFormat::Printer printer;
    printer.PrintToString(info, &text);
    std::fputs(text.c_str(), stdout);
    return ReportCheck("player", file, bytes) ? 0 : 1;
}

const RegisterSaveCommand kRegister({"player", "player DIR     print the player record of DIR", &RunPlayer});

}  // namespace
}  // namespace km::savetool
