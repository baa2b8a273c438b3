#pragma once
// Finds the interface font through fontconfig: a face that has Latin letters, digits and the Chinese
// texts' characters, wqy-microhei preferred; the font file the game was built against otherwise.

#include <string>

namespace render {

struct FontFace {
    std::string path;
    int index = 0;  // face within a .ttc collection
};

FontFace FindInterfaceFont();

}  // namespace render
