// libFuzzer target: untrusted bytes as a downloaded bundle. Any input must be refused with a message
// or open into a bundle whose every listed asset reads back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/bundles/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetBundleOpen opened = engine::AssetBundle::Open(data, size);
    if (!opened) {
        if (opened.error.empty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    for (const std::string& name : opened.bundle->Names()) {
        const std::vector<std::uint8_t>* bytes = opened.bundle->Read(name);
        auto text = opened.bundle->Load<engine::TextAsset>(name);
        if (!bytes || !text || text->bytes() != *bytes) {
            std::fprintf(stderr, "listed asset \"%s\" does not read back\n", name.c_str());
            std::abort();
        }
    }
    return 0;
}
