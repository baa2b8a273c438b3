/*
 * Holds the driving tips as two parallel lists, one for each language, and builds the line that
 * shows them. AddTips gives both lists to a TipsManager together with the line's object and its
 * text component. A tip has to be added, removed or moved in both lists at once, so that an index
 * means the same tip in either language.
 */
#include "content/hud/hud_tips.h"

#include "content/hud/hud_names.h"
#include "content/hud/widget_kit.h"
#include "presentation/tips_manager.h"

namespace content::hud {

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& TipsEnglish() {
    static const std::vector<std::string> tips{
        "Stop inside the bus stop facing the right way, then open the door to let the passengers board.",
        "Keep an eye on the fuel gauge and fill up at a fuel station before the tank runs dry.",
        "Running a red light brings the police and a fine.",
        "Sound a Parumba horn near the children by the road: every cheer pays 100 at the terminal.",
        "Toll gates hold the bus until the toll is paid.",
        "Wait at railway crossings until the barriers rise again.",
        "The longer the trip, the bigger the distance bonus.",
        "The eye button makes the HUD see-through.",
        "Pedals on the wrong side? Swap them in the options.",
        "Spend your earnings in the garage on liveries, rims, horns and strobes.",
    };
    return tips;
}

// Ten entries, in step with TipsEnglish(). The Parumba tip is two adjacent literals that the
// language joins into one string; a comma between them would make eleven entries and shift the
// later tips by one.
const std::vector<std::string>& TipsIndonesian() {
    static const std::vector<std::string> tips{
        "Berhentilah di dalam halte menghadap arah yang benar, lalu buka pintu agar penumpang naik.",
        "Perhatikan indikator bahan bakar dan isi di SPBU sebelum tangki kosong.",
        "Menerobos lampu merah mendatangkan polisi dan denda tilang.",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one tip on two lines
        "Bunyikan klakson Parumba di dekat anak-anak di pinggir jalan: setiap sorakan dibayar 100 di "
        "terminal.",
        "Gerbang tol menahan bus sampai biaya tol dibayar.",
        "Tunggu di perlintasan kereta api sampai palang terbuka kembali.",
        "Semakin jauh perjalanan, semakin besar bonus jarak.",
        "Tombol mata membuat tampilan HUD tembus pandang.",
        "Pedal di sisi yang salah? Tukar posisinya di menu opsi.",
        "Belanjakan penghasilanmu di garasi untuk livery, velg, klakson, dan strobo.",
    };
    return tips;
}

TipsManager* AddTips(engine::World& world, engine::GameObject* owner, engine::GameObject* parent) {
    auto* line = Node(world, parent, kTipLine, Place{Vec2{0.5f, 0}, {0, 135}, {820, 56}});
    // A bare Text without LocalizedText, because the manager holds both languages itself.
    auto* label = line->AddComponent<engine::Text>();
    label->fontSize = 18;
    label->color = engine::Color{1, 0.9f, 0.55f, 1};
    line->SetActive(false);  // until the first tip is drawn

    auto* tips = owner->AddComponent<TipsManager>();
    tips->tipsEng = TipsEnglish();
    tips->tipsIndo = TipsIndonesian();
    tips->tipsGO = line;
    tips->tipsLabel = label;
    return tips;
}

}  // namespace content::hud
