/*
 * Builds the trip result table, the traffic ticket, the emergency fuel offer and the toll payment.
 * Each dialog is a dimmed panel around a window: the panel goes into a UIManager field so that it
 * can be shown and hidden, and the labels for the figures go into other fields so that amounts can
 * be written to them. The buttons call UIManager methods by name. The helpers above
 * BuildTripDialogs keep the dialogs alike in look and spacing.
 */
#include "content/hud/hud_names.h"
#include "content/hud/hud_panels.h"
#include "content/hud/widget_kit.h"
#include "hud/ui_manager.h"
#include "presentation/ui_button.h"

namespace content::hud {

namespace {

engine::GameObject* Dialog(engine::World& w, engine::GameObject* root, const char* name, Vec2 size,
                           const char* titleEn, const char* titleId) {
    auto* panel = Node(w, root, name, Fill());
    // The image spans the whole screen behind the window, which keeps clicks off the driving
    // controls.
    AddImage(panel, "", engine::Color{0, 0, 0, 0.6f});
    auto* window = Node(w, panel, "Window", Place{Vec2{0.5f}, {0, 0}, size});
    AddImage(window, "hud_window", engine::Color{0.12f, 0.14f, 0.2f, 0.95f});
    // The title is 40 narrower than the window: 600 in the result dialog and 560 in the other
    // three.
    Label(w, window, "Title", Place{Vec2{0.5f, 1}, {0, -40}, {size.x - 40, 48}}, titleEn, titleId, 30);
    panel->SetActive(false);
    return window;
}

// x counts from the middle of the window's bottom edge. Pairs at -130 and 130 are 260 apart, which
// leaves a gap of 30 between buttons 230 wide.
engine::Button* DialogButton(engine::World& w, engine::GameObject* window, const char* name, float x,
                             const char* en, const char* id) {
    auto* b = MakeButton(w, window, name, Place{Vec2{0.5f, 0}, {x, 55}, {230, 64}}, "hud_button");
    Label(w, &b->go(), "Text", Fill(), en, id, 22);
    b->go().AddComponent<UIButton>()->sfxID = "Button_OK";
    return b;
}

// One line of the result: caption, count and its bonus.
void ResultRow(engine::World& w, engine::GameObject* window, int row, const char* en, const char* id,
               engine::Text** count, engine::Text** bonus) {
    // Rows are 46 apart for boxes 40 high: row 0 is at -105 and row 5 at -105 - 230 = -335, which
    // stays clear of the buttons at the bottom of the 500 high result window.
    const float y = -105.0f - static_cast<float>(row) * 46.0f;
    auto* caption = Label(w, window, std::string("Caption") + std::to_string(row),
                          Place{Vec2{0, 1}, {150, y}, {220, 40}}, en, id, 22);
    caption->alignment = engine::Text::Align::Left;
    // Rows that show only an amount pass null for `count` and get no count column. `bonus` is
    // written without a test and must not be null.
    if (count)
        *count = Readout(w, window, std::string("Count") + std::to_string(row),
                         Place{Vec2{0, 1}, {360, y}, {140, 40}}, "0");
    *bonus = Readout(w, window, std::string("Amount") + std::to_string(row),
                     Place{Vec2{1, 1}, {-110, y}, {180, 40}}, "0");
    (*bonus)->alignment = engine::Text::Align::Right;
}

// A single-figure dialog: message and amount.
engine::Text* Amount(engine::World& w, engine::GameObject* window, const char* en, const char* id) {
    // The message is fixed and translated, while the figure below it is a Readout, returned so
    // that the caller can keep it for later updates.
    Label(w, window, "Message", Place{Vec2{0.5f, 1}, {0, -120}, {520, 60}}, en, id, 22);
    return Readout(w, window, "Amount", Place{Vec2{0.5f, 1}, {0, -190}, {300, 56}}, "0", 36);
}

}  // namespace

void BuildTripDialogs(engine::World& w, engine::GameObject* root, UIManager* ui) {
    auto* result = Dialog(w, root, kResultPanel, Vec2{640, 500}, "Trip result", "Hasil perjalanan");
    // The parent is the dimmed panel; hiding only the window would leave the dimming on the
    // screen.
    ui->resultGO = result->parent();
    // ResultRow writes the new labels straight into the UIManager fields whose addresses it gets.
    // The row number sets both the position and the object names, so it must differ from row to
    // row.
    ResultRow(w, result, 0, "Passengers", "Penumpang", &ui->passengerResult, &ui->passengerBonusResult);
    ResultRow(w, result, 1, "Parumba", "Parumba", &ui->parumbaResult, &ui->parumbaBonusResult);
    ResultRow(w, result, 2, "Distance", "Jarak", &ui->distanceResult, &ui->distanceBonusResult);
    ResultRow(w, result, 3, "Subtotal", "Subtotal", nullptr, &ui->subTotalLabel);
    ResultRow(w, result, 4, "Fines", "Denda", nullptr, &ui->dendaResult);
    ResultRow(w, result, 5, "Total", "Total", nullptr, &ui->totalLabel);
    // This button is kept in a field, unlike the others, so that UIManager can still reach it
    // after building.
    ui->resultIklan = DialogButton(w, result, kResultDouble, -130, "Double (video)", "Gandakan (video)");
    CallOnClick(ui->resultIklan, ui, "DoubleResult");
    CallOnClick(DialogButton(w, result, kResultClose, 130, "Continue", "Lanjutkan"), ui, "CloseResult");

    auto* tilang = Dialog(w, root, kTilangPanel, Vec2{600, 380}, "Traffic ticket", "Tilang");
    ui->tilangGO = tilang->parent();
    ui->tilangLabel = Amount(w, tilang, "You ran a red light. Fine:", "Anda menerobos lampu merah. Denda:");
    CallOnClick(DialogButton(w, tilang, kTilangPay, -130, "Pay", "Bayar"), ui, "BayarTilang");
    // The video button calls the dialog's own hide method with true; the fuel and toll dialogs are
    // wired the same way.
    CallOnClick(DialogButton(w, tilang, kTilangVideo, 130, "Watch video", "Tonton video"), ui, "HideTilang",
                true);

    auto* fuel = Dialog(w, root, kEmptyFuelPanel, Vec2{600, 380}, "Out of fuel", "Bahan bakar habis");
    ui->emptyFuelGo = fuel->parent();
    ui->emptyFuelPriceLabel = Amount(w, fuel, "Emergency fuel costs:", "Harga bahan bakar darurat:");
    CallOnClick(DialogButton(w, fuel, kEmptyFuelBuy, -130, "Buy", "Beli"), ui, "BuyEmptyFuel");
    CallOnClick(DialogButton(w, fuel, kEmptyFuelVideo, 130, "Watch video", "Tonton video"), ui,
                "HideEmptyFuel", true);

    auto* toll = Dialog(w, root, kTollPanel, Vec2{600, 380}, "Toll gate", "Gerbang tol");
    ui->tollPaymentGo = toll->parent();
    ui->tollLabel = Amount(w, toll, "Toll fee:", "Biaya tol:");
    CallOnClick(DialogButton(w, toll, kTollPay, -130, "Pay", "Bayar"), ui, "BayarToll");
    CallOnClick(DialogButton(w, toll, kTollVideo, 130, "Watch video", "Tonton video"), ui, "HideTollPayment",
                true);
}

}  // namespace content::hud
