// Runs a fuzz target once on each file given, or on each file inside each
// directory given (in name order), outside libFuzzer: the regression inputs
// and seed corpora as plain tests, in any build. A target that crashes ends
// the process; otherwise this prints how many inputs ran and exits 0.
// A directory that does not exist counts as empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool run_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "error: cannot open " << path << "\n";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::cerr << "running " << path.string() << " (" << bytes.size() << " bytes)\n";
    // A copy of exactly the input's size, so that a read past it is caught
    // under AddressSanitizer as libFuzzer would catch it.
    std::vector<uint8_t> exact(bytes);
    LLVMFuzzerTestOneInput(exact.data(), exact.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path arg = argv[i];
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.' &&
                    entry.path().extension() != ".md")
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                if (!run_file(f))
                    return 1;
                ++count;
            }
        } else if (fs::exists(arg, ec)) {
            if (!run_file(arg))
                return 1;
            ++count;
        }
    }
    std::cout << count << " inputs ran\n";
    return 0;
}
