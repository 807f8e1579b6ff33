// The driver of every fuzz target in builds without libFuzzer (g++): replays the files of the given
// files or folders through LLVMFuzzerTestOneInput, then every truncation and a byte flip at every
// offset of the target's built-in seeds, so a stale corpus still covers the error paths.
// "--write-seeds DIR" writes the built-in seeds as a corpus. The target names its seed function with
// the compile definition FUZZ_SEEDS.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::vector<std::pair<std::string, std::string>> FUZZ_SEEDS();

namespace fs = std::filesystem;

namespace {

void Feed(const std::string& bytes, std::size_t size) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), size);
}

int RunFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Feed(data, data.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        fs::create_directories(argv[2]);
        for (const auto& [name, bytes] : FUZZ_SEEDS()) {
            std::ofstream out(fs::path(argv[2]) / name, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return 0;
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::recursive_directory_iterator(p))
                if (entry.is_regular_file()) count += RunFile(entry.path());
        } else {
            count += RunFile(p);
        }
    }
    for (const auto& [name, bytes] : FUZZ_SEEDS()) {
        for (std::size_t n = 0; n <= bytes.size(); ++n, ++count) Feed(bytes, n);
        for (std::size_t at = 0; at < bytes.size(); ++at, ++count) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
            Feed(flipped, flipped.size());
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
