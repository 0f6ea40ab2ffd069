// davizo-damage-state IN OUT: copies a window description (TFORM1) with its
// stored player state damaged: the record's "dOdU" no longer reads so. For
// the test build whose player must refuse its state.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: davizo-damage-state IN OUT\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "davizo-damage-state: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::string_view kMagic = "dOdU";
    auto at = std::search(bytes.begin(), bytes.end(), kMagic.begin(), kMagic.end());
    if (at == bytes.end()) {
        std::fprintf(stderr, "davizo-damage-state: %s holds no stored player state\n", argv[1]);
        return 1;
    }
    at[1] = 'X';
    std::ofstream out(argv[2], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
