// A plain driver for builds without libFuzzer (g++): replays every file of the given files or folders
// through LLVMFuzzerTestOneInput, then every truncation and a byte flip at every offset of the
// built-in seeds. "--write-seeds DIR" writes the built-in seed corpus.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> BundleFuzzSeeds();

namespace fs = std::filesystem;

namespace {
int RunFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        fs::create_directories(argv[2]);
        for (const auto& [name, bytes] : BundleFuzzSeeds()) {
            std::ofstream out(fs::path(argv[2]) / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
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
    for (const auto& [name, bytes] : BundleFuzzSeeds()) {
        for (std::size_t n = 0; n <= bytes.size(); ++n, ++count) LLVMFuzzerTestOneInput(bytes.data(), n);
        for (std::size_t at = 0; at < bytes.size(); ++at, ++count) {
            std::vector<std::uint8_t> flipped = bytes;
            flipped[at] ^= 0x5a;
            LLVMFuzzerTestOneInput(flipped.data(), flipped.size());
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
