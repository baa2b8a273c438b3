/*
 * Asks fontconfig for the closest match to the preferred face and accepts it after checking its
 * characters; otherwise the default font's path is returned.
 */
#include "render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include "platform/engine/log.h"
#include "render/font_atlas.h"

namespace render {

namespace {

// Characters every interface text needs: a Latin capital, a digit and a Chinese ideograph.
constexpr FcChar32 kNeeded[] = {U'A', U'7', U'\u4e2d'};

bool HasEveryNeededChar(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (FcChar32 c : kNeeded)
        if (!FcCharSetHasChar(chars, c)) return false;
    return true;
}

}  // namespace

FontFace FindInterfaceFont() {
    FontFace face{FontAtlas::kDefaultFont, 0};
    // The default face is filled in beforehand, so the early returns still give a usable answer.
    if (!FcInit()) return face;
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"));
    if (!want) return face;
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, want, &result);
    FcChar8* file = nullptr;
    int index = 0;
    // Fontconfig returns its nearest font even when the wanted one is not installed, hence the
    // test of the characters themselves.
    if (found && HasEveryNeededChar(found) && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        file) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The path is copied into the face here, because the string belongs to the pattern
        // destroyed below.
        face = {reinterpret_cast<const char*>(file), index};
    } else {
        engine::log::Warn("fontconfig has no font with Latin and Chinese glyphs; using {}", face.path);
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(want);
    return face;
}

}  // namespace render
