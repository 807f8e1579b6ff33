#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace tumbleroo::test {

// Google's protoc, the oracle our wire bytes are checked against: found when the build was
// configured, empty on a machine without it (the oracle tests then skip).
inline std::string ProtocPath() {
    return TUMBLEROO_PROTOC;
}

struct ProtocResult {
    bool ok = false;
    std::string output;
    std::string error;
};

// Runs protoc with `args`, `input` on its standard input. With a .proto file, its folder is the
// include path and the file is named after the arguments (for --encode and --decode).
inline ProtocResult RunProtoc(const std::string& args, std::string_view input,
                              const std::string& protoFile = "") {
    static int counter = 0;  // names this process's scratch files apart
    std::string base =
        ::testing::TempDir() + "protoc_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    {
        std::ofstream in(base + ".in", std::ios::binary);
        in.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    std::string command = "\"" + ProtocPath() + "\" " + args;
    if (!protoFile.empty()) {
        std::string folder = std::filesystem::path(protoFile).parent_path().string();
        command += " -I \"" + folder + "\" \"" + protoFile + "\"";
    }
    command += " < \"" + base + ".in\" > \"" + base + ".out\" 2> \"" + base + ".err\"";
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ProtocResult result;
    result.ok = std::system(command.c_str()) == 0;
    result.output = read(base + ".out");
    result.error = read(base + ".err");
    for (const char* ext : {".in", ".out", ".err"}) std::remove((base + ext).c_str());
    return result;
}

// Bytes as lower-case hex pairs separated by spaces, for readable failures.
inline std::string Hex(std::string_view bytes) {
    static constexpr const char* kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

}  // namespace tumbleroo::test
