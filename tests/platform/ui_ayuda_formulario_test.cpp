/*
 * Builds small windows and single text boxes and drives the form helper over them: collecting the
 * boxes of an array, finding one by its data field, emptying them, filtering typed characters and
 * moving the focus. Header supplies the window where a test needs an array. The decimal separator
 * is set through a static call and belongs to no box, so the filter tests set it before typing and
 * leave it as a comma. Moving the focus starts from the widget that has it, so that test needs an
 * active window first.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTest>
#include <QVBoxLayout>

#include "platform/forms/ayuda_formulario.h"
#include "platform/ui/control_array.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"

namespace {

// A header like the consumption window's: a frame with three boxes of the
// array and one box outside it; indexes need not follow the screen order.
struct Header {
    // The boxes are created without a parent; adding them to a layout makes them children of the
    // frame or of the window. That decides which of them a disabled frame affects: 0, 1 and 8, but
    // not 11.
    Header() {
        auto* layout = new QVBoxLayout(&window);
        frame = new QGroupBox(QStringLiteral("Datos del Parte"), &window);
        auto* inner = new QVBoxLayout(frame);
        layout->addWidget(frame);
        add(inner, 0, "FECHA", Ui::TextBox::Fecha);
        add(inner, 1, "IdDeposito", Ui::TextBox::Texto);
        add(inner, 8, "NUMERO", Ui::TextBox::Numerico);
        add(layout, 11, "ControladoPor", Ui::TextBox::Texto);
        // It shares the field FECHA with box 0, so the array has to be picked by object name:
        // counting this box would give 5 instead of 4.
        auto* other = new Ui::TextBox(&window);  // not of the array
        other->setObjectName(QStringLiteral("txtEdit2"));
        other->setDataField(QStringLiteral("FECHA"));
        layout->addWidget(other);
    }
    void add(QVBoxLayout* layout, int index, const char* field, int kind) {
        auto* box = new Ui::TextBox(QStringLiteral("txtFields"), index);
        box->setDataField(QString::fromLatin1(field));
        box->setTipoCampo(kind);
        // Leaves something to clear, so the emptying test cannot pass on boxes that were empty
        // from the start.
        box->setText(QStringLiteral("old"));
        layout->addWidget(box);
    }
    // Owns the frame and the boxes through Qt's parent links, so the raw pointers need no delete.
    QWidget window;
    QGroupBox* frame;
};

}  // namespace

TEST(AyudaFormulario, IndiceCampoFindsTheBoxOfADataFieldWithoutCase) {
    Header h;
    // The name is given in lower case while the boxes are called txtFields; the match must ignore
    // case here too.
    const AyudaFormulario::Campos campos = AyudaFormulario::EnlazaFormulario(h.window, QStringLiteral("txtfields"));
    EXPECT_EQ(campos.Count(), 4);
    EXPECT_EQ(campos.LBound(), 0);
    // The highest index, not the count less one: with 0, 1, 8 and 11 in use, a loop up to the
    // upper bound meets gaps.
    EXPECT_EQ(campos.UBound(), 11);
    // Trailing blanks are ignored, as in "iddeposito ", but a mere prefix such as "FECH" is no
    // match. Not found is -1 because 0 is a valid index.
    const struct {
        const char* field;
        int index;
    } cases[] = {
        {"FECHA", 0},          {"fecha", 0},      {"IDDEPOSITO", 1}, {"iddeposito ", 1}, {"Numero", 8},
        {"controladopor", 11}, {"IdTecnico", -1}, {"", -1},          {"FECH", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AyudaFormulario::IndiceCampo(QString::fromLatin1(c.field), campos), c.index) << c.field;
    EXPECT_EQ(campos(8).DataField(), "NUMERO");
    // Index 2 is a gap: item() reports it with a null pointer, the call operator by throwing, so
    // code that walks the bounds needs item().
    EXPECT_EQ(campos.item(2), nullptr);
    EXPECT_THROW(campos(2), AppError);
}

TEST(AyudaFormulario, InicializaCamposEmptiesAndEnablesTheBoxes) {
    Header h;
    const AyudaFormulario::Campos campos = Ui::ArregloDeControles<Ui::TextBox>(&h.window, QStringLiteral("txtFields"));
    // Disabled beforehand, so the check below shows that the call enables it again.
    campos(1).setEnabled(false);
    AyudaFormulario::InicializaCampos(campos, QStringLiteral("V_MV_Stock"), QString());
    for (Ui::TextBox* box : campos.controls()) {
        EXPECT_EQ(box->Text(), "");
        EXPECT_TRUE(box->isEnabled());
    }
    // Clearing concerns the text; the link to the data field must survive it.
    EXPECT_EQ(campos(8).DataField(), "NUMERO");
}

TEST(AyudaFormulario, NavigationKeys) {
    const struct {
        int key;
        bool navigation;
    } cases[] = {
        {Ui::vbKeyReturn, true},
        {Ui::vbKeyEscape, true},
        {Ui::vbKeyUp, true},
        {Ui::vbKeyDown, true},
        {Ui::vbKeyTab, true},
        {Ui::vbKeyPageUp, true},
        {Ui::vbKeyPageDown, true},
        // Left and Right move the caret inside the box.
        {Ui::vbKeyLeft, false},
        {Ui::vbKeyRight, false},
        {Ui::vbKeyA, false},
        {Ui::vbKeyF1 + 4, false},
        {Ui::vbKeyDelete, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AyudaFormulario::EsTeclaNavegacion(c.key), c.navigation) << c.key;
}

TEST(AyudaFormulario, FiltraTeclaByKindOfField) {
    AyudaFormulario::EstableceSeparadorDecimal(u',');
    Ui::TextBox numero, fecha, texto;
    numero.setTipoCampo(Ui::TextBox::Numerico);
    fecha.setTipoCampo(Ui::TextBox::Fecha);
    const struct {
        char ch;
        bool numeric, date, text;
    } cases[] = {
        {'7', true, true, true},    {'0', true, true, true},    {',', true, false, true},  {'.', true, true, true},
        {'-', true, true, true},    {'/', false, true, true},   {'a', false, false, true}, {'Z', false, false, true},
        {' ', false, false, true},  {'\'', false, false, true}, {'\b', true, true, true},  {'\r', true, true, true},
        {'\x1b', true, true, true},
    };
    auto run = [](const Ui::TextBox& box, char ch) {
        // The key goes in by reference and carries the result as well: 0 for a refused character,
        // otherwise the character to insert.
        int key = ch;
        const bool passed = AyudaFormulario::FiltraTecla(box, key);
        // A character passes unchanged or not at all; a number's decimal key
        // becomes the regional separator.
        const bool decimal = box.TipoCampo() == Ui::TextBox::Numerico && (ch == '.' || ch == ',');
        // With the comma set, '.' comes back as ',' from the numeric box but stays '.' in the date
        // box, and 'a' comes back from both as 0.
        EXPECT_EQ(key, passed ? (decimal ? int(u',') : int(ch)) : 0);
        return passed;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(numero, c.ch), c.numeric) << int(c.ch);
        EXPECT_EQ(run(fecha, c.ch), c.date) << int(c.ch);
        EXPECT_EQ(run(texto, c.ch), c.text) << int(c.ch);
    }
    // Text keeps its case and takes characters beyond ASCII.
    int enie = 0x00F1;
    EXPECT_TRUE(AyudaFormulario::FiltraTecla(texto, enie));
    EXPECT_EQ(enie, 0x00F1);
    EXPECT_EQ(AyudaFormulario::SeparadorDecimal(), ",");
}

TEST(AyudaFormulario, TheFilterWorksOnTypedKeysThroughTheBoxsKeyPress) {
    Ui::TextBox box;
    box.setTipoCampo(Ui::TextBox::Numerico);
    // The signal hands over the character by reference, so what the filter writes there is what
    // the box inserts, and 0 inserts nothing.
    QObject::connect(&box, &Ui::TextBox::KeyPress, [&box](int& ch) { AyudaFormulario::FiltraTecla(box, ch); });
    box.show();
    // The first decimal key, either of them, gives the regional separator;
    // later ones go in as typed, so the text reads as no number.
    for (const QChar separador : {u',', u'.'}) {
        AyudaFormulario::EstableceSeparadorDecimal(separador);
        box.clear();
        // With the comma set, 'a' and 'x' are dropped, the first '.' turns into ',' and the later
        // ',' and '.' stay as typed: "12-3,5,.".
        QTest::keyClicks(&box, QStringLiteral("1a2-3.5,x."));
        EXPECT_EQ(box.Text(), QStringLiteral("12-3") + separador + QStringLiteral("5,."));
    }
    // The last round used the point and left "12-3.5,."; three backspaces take off '.', ',' and
    // '5', which also shows that Backspace gets through the filter.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "12-3.");
    AyudaFormulario::EstableceSeparadorDecimal(u',');

    // A handler may also type another character in place of the typed one.
    Ui::TextBox other;
    QObject::connect(&other, &Ui::TextBox::KeyPress, [](int& ch) {
        if (ch == '.') ch = ',';
    });
    other.show();
    QTest::keyClicks(&other, QStringLiteral("1.5"));
    EXPECT_EQ(other.Text(), "1,5");
}

TEST(AyudaFormulario, NavegaMovesToTheNextReachableFieldInIndexOrder) {
    Header h;
    const AyudaFormulario::Campos campos = AyudaFormulario::EnlazaFormulario(h.window, QStringLiteral("txtFields"));
    h.window.show();
    h.window.activateWindow();
    // Without an active window focusWidget() is null, and the last check of this test dereferences
    // it; ASSERT stops the test before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
    campos(0).setFocus();
    AyudaFormulario::Navega(Ui::vbKeyReturn);
    EXPECT_EQ(QApplication::focusWidget(), &campos(1));
    // The next index after 1 is 8; the gap between them is stepped over.
    AyudaFormulario::Navega(Ui::vbKeyDown);
    EXPECT_EQ(QApplication::focusWidget(), &campos(8));
    AyudaFormulario::Navega(Ui::vbKeyUp);
    EXPECT_EQ(QApplication::focusWidget(), &campos(1));
    AyudaFormulario::Navega(Ui::vbKeyEscape);  // Esc stays
    EXPECT_EQ(QApplication::focusWidget(), &campos(1));
    // A disabled frame makes its fields unreachable: the focus skips them.
    h.frame->setEnabled(false);
    // Box 11 lies outside the frame, so it can still take the focus. Going back from it, the next
    // lower index is 8, inside the disabled frame.
    campos(11).setFocus();
    AyudaFormulario::Navega(Ui::vbKeyTab, Ui::vbShiftMask);
    EXPECT_NE(QApplication::focusWidget(), &campos(8));
    EXPECT_NE(QApplication::focusWidget()->parentWidget(), h.frame);
}

TEST(TextBox, MaxLengthZeroMeansNoLimitAndSelectionIsByCharacters) {
    Ui::TextBox box;
    EXPECT_EQ(box.MaxLength(), 0);
    box.setMaxLength(4);
    box.setText(QStringLiteral("123456"));
    EXPECT_EQ(box.Text(), "1234");
    // Lifts the limit of 4 set above, so the ten characters of the next text go in whole.
    box.setMaxLength(0);
    box.setText(QStringLiteral("ñandú tras"));
    EXPECT_EQ(box.Text().size(), 10);
    // Positions count from 0: start 1 skips the ñ and length 4 takes "andú", each accented letter
    // counting as one character.
    box.setSelStart(1);
    box.setSelLength(4);
    EXPECT_EQ(box.selectedText(), "andú");
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 4);
    box.setLocked(true);
    EXPECT_TRUE(box.isReadOnly());
    // A box made without a name and index belongs to no array and reports -1.
    EXPECT_EQ(box.Index(), -1);
    // Set by name through Qt's property system; the typed getters must return the same values.
    box.setProperty("DataField", QStringLiteral("IdArticulo"));
    box.setProperty("Tag", QStringLiteral("v_ma_articulos"));
    EXPECT_EQ(box.DataField(), "IdArticulo");
    EXPECT_EQ(box.Tag(), "v_ma_articulos");
}
