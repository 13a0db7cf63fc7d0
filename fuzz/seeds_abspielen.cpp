// The driver of the normal build's fuzz targets: without libFuzzer, it feeds
// a target the files named on the command line (a folder: every file in it,
// in name order), each once, after the empty input as libFuzzer starts. The
// suite runs every target on its seeds (fuzz/seeds/<target>/), so a target
// that no longer builds, or aborts on a seed, fails the build or the tests.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool einspielen(const fs::path& datei)
{
    std::ifstream f(datei, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot be read\n", datei.c_str());
        return false;
    }
    const std::vector<char> inhalt{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // A buffer of exactly the input's length, as libFuzzer hands it over, so
    // that a sanitized build sees a read past its end.
    const auto daten = std::make_unique<uint8_t[]>(std::max<size_t>(inhalt.size(), 1));
    std::copy(inhalt.begin(), inhalt.end(), daten.get());
    LLVMFuzzerTestOneInput(daten.get(), inhalt.size());
    std::printf("%s: %zu bytes\n", datei.c_str(), inhalt.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> dateien;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        std::error_code fehler;
        if (fs::is_directory(p, fehler)) {
            std::vector<fs::path> inhalt;
            for (const fs::directory_entry& e : fs::directory_iterator(p, fehler))
                if (e.is_regular_file())
                    inhalt.push_back(e.path());
            std::sort(inhalt.begin(), inhalt.end());
            dateien.insert(dateien.end(), inhalt.begin(), inhalt.end());
        } else {
            dateien.push_back(p);
        }
    }
    if (dateien.empty()) {
        std::fprintf(stderr, "no seeds given\n");
        return 2;
    }
    const uint8_t leer = 0;
    LLVMFuzzerTestOneInput(&leer, 0);
    for (const fs::path& d : dateien)
        if (!einspielen(d))
            return 1;
    return 0;
}
