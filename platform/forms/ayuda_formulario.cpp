/*
 * Fills the text boxes of a form from a record, moves the focus by key and screens what is typed.
 * A box is tied to a column by its trimmed DataField. The decimal separator is shared state: the
 * same one writes numbers into the boxes and replaces the point or comma a user types, so what is
 * shown and what is entered agree.
 */
#include "platform/forms/ayuda_formulario.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QWidget>
#include <optional>

#include "platform/db/conexion_bd.h"
#include "platform/texto.h"
#include "platform/ui/keys.h"

namespace AyudaFormulario {

namespace {

// Empty until EstableceSeparadorDecimal is called; while it is empty, the system's locale decides.
std::optional<QChar>& separadorFijado() {
    static std::optional<QChar> separador;
    return separador;
}

// Whether a widget can take the focus by the keyboard now.
bool tomaFoco(const QWidget* w) {
    // A widget with a focus proxy is passed over, since focusing it would land on another widget.
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window()) && !w->focusProxy();
}

QString textoDeCampo(const QVariant& valor) {
    if (valor.isNull()) return QString();
    switch (valor.typeId()) {
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            // A time of exactly midnight counts as no time: 5 March 2024 00:00:00 shows as
            // 05/03/2024, and one second later as 05/03/2024 00:00:01.
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return Texto::NumeroPorDefecto(valor.toDouble(), SeparadorDecimal().at(0));
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        default:
            return valor.toString();
    }
}

}  // namespace

int IndiceCampo(const QString& dataField, const Campos& campos) {
    // Asked for at every cell a save checks: no copies of the names.
    const QStringView buscado = QStringView(dataField).trimmed();
    return campos.indexWhere([&](const Ui::TextBox& box) {
        // The name is held in a variable because the view below points into it.
        const QString propio = box.DataField();
        return QStringView(propio).trimmed().compare(buscado, Qt::CaseInsensitive) == 0;
    });
}

void InicializaCampos(const Campos& campos, const QString&, const QString&) {
    for (Ui::TextBox* box : campos.controls()) {
        box->clear();
        box->setEnabled(true);
    }
}

Campos EnlazaFormulario(QWidget& ventana, const QString& nombreArreglo) {
    Campos campos = Ui::ArregloDeControles<Ui::TextBox>(&ventana, nombreArreglo);
    const std::vector<Ui::TextBox*> boxes = campos.controls();
    // Linking each box to the one before makes Tab follow the array's order; with fewer than two
    // boxes the loop does nothing.
    for (size_t i = 1; i < boxes.size(); ++i) QWidget::setTabOrder(boxes[i - 1], boxes[i]);
    return campos;
}

void LlenaCampos(const Campos& campos, const Db::Recordset& registro) {
    for (Ui::TextBox* box : campos.controls()) {
        const QString field = box->DataField().trimmed();
        // A box with no field, or whose field the record lacks, keeps its present text, so
        // leftovers stay unless InicializaCampos ran first.
        if (field.isEmpty() || !registro.HasField(field)) continue;
        box->setText(textoDeCampo(registro.Fields(field)));
    }
}

bool EsTeclaNavegacion(int keyCode) {
    switch (keyCode) {
        case Ui::vbKeyReturn:
        case Ui::vbKeyEscape:
        case Ui::vbKeyUp:
        case Ui::vbKeyDown:
        case Ui::vbKeyTab:
        case Ui::vbKeyPageUp:
        case Ui::vbKeyPageDown:
            return true;
        default:
            return false;
    }
}

void Navega(int keyCode, int shift, QWidget* desde) {
    bool siguiente = true;
    switch (keyCode) {
        case Ui::vbKeyReturn:
        case Ui::vbKeyDown:
        case Ui::vbKeyPageDown:
            break;
        case Ui::vbKeyTab:
            siguiente = !(shift & Ui::vbShiftMask);
            break;
        case Ui::vbKeyUp:
        case Ui::vbKeyPageUp:
            siguiente = false;
            break;
        default:
            // Escape lands here: EsTeclaNavegacion counts it as a navigation key, but it moves no
            // focus.
            return;
    }
    QWidget* origen = desde ? desde : QApplication::focusWidget();
    if (!origen) return;
    QWidget* w = origen;
    // The focus chain is a ring: one turn at most.
    for (;;) {
        w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain();
        // Back at the start, no other widget could take the focus, and it stays where it was.
        if (!w || w == origen) return;
        if (w->window() == origen->window() && tomaFoco(w)) break;
    }
    w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// A refused key is set to 0 as well as reported by the result. In a number box "a" becomes 0,
// while "-" passes at any position.
bool FiltraTecla(const Ui::TextBox& campo, int& keyAscii) {
    if (keyAscii < 32) return true;  // control keys: Backspace, Enter, Esc, ...
    const QChar ch(keyAscii);
    bool pasa = true;
    switch (campo.TipoCampo()) {
        case Ui::TextBox::Numerico:
            if (ch == u'.' || ch == u',' || ch == SeparadorDecimal().at(0)) {
                TeclaDecimal(campo.text(), keyAscii);
                return keyAscii != 0;
            }
            pasa = ch.isDigit() || ch == u'-';
            break;
        case Ui::TextBox::Fecha:
            pasa = ch.isDigit() || ch == u'/' || ch == u'-' || ch == u'.';
            break;
        default:
            break;
    }
    if (!pasa) keyAscii = 0;
    return pasa;
}

void TeclaDecimal(const QString& texto, int& keyAscii) {
    const QChar separador = SeparadorDecimal().at(0);
    if (keyAscii != u'.' && keyAscii != u',' && keyAscii != separador.unicode()) return;
    // A second separator is no decimal key: it goes in as typed, and the
    // text then reads as no number. Dropped, the digits after it would
    // join the decimals and make another number ("2,5.7" as 2,57).
    if (texto.contains(separador)) return;
    // With a comma as separator, "." typed after "2" goes in as "," and gives "2,".
    keyAscii = separador.unicode();
}

// One character comes back in every case, which the at(0) of the callers here relies on.
QString SeparadorDecimal() {
    if (separadorFijado()) return QString(*separadorFijado());
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QStringLiteral(".") : point.left(1);
}

void EstableceSeparadorDecimal(QChar separador) { separadorFijado() = separador; }

}  // namespace AyudaFormulario
