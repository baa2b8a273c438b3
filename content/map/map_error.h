#pragma once
// What is wrong with a map file: the file, the line, the element and the reason.

#include <string>
#include <vector>

namespace content::map {

struct MapError {
    std::string file;
    int line = 0;         // 0: the file as a whole
    std::string element;  // "stop H3", "road R2", or empty
    std::string message;
    // "Jakarta.map:42: stop H3: road R9 does not exist"
    std::string ToString() const;
};

// Every error, one per line.
std::string JoinErrors(const std::vector<MapError>& errors);

}  // namespace content::map
