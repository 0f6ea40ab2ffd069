// swf-dump FILE.swf: prints a readable listing of the movie's header, tags,
// records and actions; on a read error names the fault and its byte offset.

#include "swf/Dump.h"
#include "swf/Read.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: swf-dump FILE.swf\n";
        return 2;
    }
    const char* path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "swf-dump: " << path << ": cannot open the file\n";
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::cerr << "swf-dump: " << path << ": cannot read the file\n";
        return 1;
    }
    auto movie = swf::read_movie(bytes);
    if (movie.is_error()) {
        std::cerr << "swf-dump: " << path << ": " << movie.error().describe() << "\n";
        return 1;
    }
    std::cout << swf::dump_movie(movie.value(), bytes.size());
    return 0;
}
