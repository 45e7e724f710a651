/*
 * Turns a seed into a storekeeper's day: generaDia draws the settings first and then the actions
 * one by one, all from a single Azar, so each draw shifts what every later one yields. A current
 * mode (header, lines or basket) picks the weight column that elige uses for the next type, and
 * the switch in generaDia then fills that type's fields and may move the mode on. Nothing is
 * executed here; the actions are only data, with answers for boxes and dialogs drawn in advance.
 * The two describe methods write a day's settings and a single action as readable Spanish text,
 * reading the fields with the meanings generaDia gave them.
 */
#include "jornada/acciones.h"

#include <QDate>
#include <random>

namespace Jornada {

namespace {

// The generator's own draws: std::mt19937_64 is the same everywhere, the
// standard distributions are not, so a seed's day is drawn by modulo.
class Azar {
public:
    // The engine's whole state comes from the seed, so adding, removing or reordering a draw
    // anywhere changes the rest of the day for every seed.
    explicit Azar(std::uint64_t semilla) : motor_(semilla) {}
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without touching the engine, which also
    // keeps the modulo away from zero.
    int hasta(int n) { return n <= 1 ? 0 : int(motor_() % std::uint64_t(n)); }
    // True for porCiento values out of 100: with 30, the draws 0 to 29 pass and 30 to 99 do not.
    bool si(int porCiento) { return hasta(100) < porCiento; }
    // Keeps the low 32 bits of one 64-bit draw, enough to fill respuestas or dialogos.
    std::uint32_t bits() { return std::uint32_t(motor_()); }
    // The list's length is deduced from the array type, so the index stays within it; a plain
    // pointer would not compile. An entry written twice in a list is drawn twice as often.
    template <typename T, std::size_t N>
    const T& de(const T (&lista)[N]) {
        return lista[hasta(int(N))];
    }

private:
    // The only state behind the draws. Passing Azar by value would copy it and make the copy
    // repeat the caller's numbers, so the helpers take it by reference.
    std::mt19937_64 motor_;
};

// What the storekeeper types as an article code: the demo's plain, lot,
// serial and kit articles, and codes no article has.
const char* const kCodigos[] = {"4711",         "4712",        "CABLE-2.5",  "LAMP-LED-9W", "12345",
                                "ACEITE-15W40", "ACEITE-15W40", "SELLADOR-300", "TALADRO-650", "TALADRO-650",
                                "KIT-SERVICE",  "KIT-INSTAL",  "XYZ-99",     "4711",        "aceite-15w40"};
// Quantities: whole, fractional, mistyped, empty, huge.
const char* const kCantidades[] = {"1", "2", "3", "1", "2", "5", "0.5", "1,5", "0", "-1",
                                   "abc", "1O", "", "99999", "123456789012345678901234567890"};
// Shared by adding a basket line and by changing one, so both meet a zero and a text that is no
// number.
const char* const kCantidadesCesta[] = {"1", "2", "3", "0.5", "0", "abc", "10"};
// Fifteen entries, with Enter and Right listed twice: each of those two comes up 2 times in 15,
// the other keys once.
const char* const kTeclasSueltas[] = {"Enter", "Enter", "Tab",   "Backtab", "Up",     "Down",
                                      "Left",  "Right", "Right", "Escape",  "Delete", "Insert",
                                      "F3",    "End",   "Home"};

// Where the generator supposes the storekeeper is. It is a guess made from the actions drawn, not
// from how they turn out, and it only selects a column of kPesos.
enum class Modo { Cabecera, Lineas, Cesta };

// The names a storekeeper gives his selections: quotes, accents, a word a
// database might read as nothing, one that differs from the demo's only in case.
const char* const kNombresSeleccion[] = {"Service 10.000 km", "SERVICE 10.000 KM", "Juan's", "Lámparas del taller",
                                         "null", "Taller \"Norte\"", "service 10.000 km"};
// Remarks as typed: words, accents, quotes; pasted ones bring line breaks.
const char* const kObservaciones[] = {"Entrega", "Retira Pérez", "Urgente: cliente espera", "Móvil 3 - 'ruta'",
                                      "Pedido \"B\" 45", "null", "  con blancos  "};
// A number typed as a storekeeper types it: plain, zero-filled, with blanks,
// and mistyped.
QString formaDeNumero(Azar& azar, int n, int ancho) {
    // Seven of the twelve draws alter the number and five leave it plain. For n = 3 and ancho = 4
    // the altered forms are "0003", " 3 ", "003", "3-3", "3.3.3", "-3" and "0".
    const QString plano = QString::number(n);
    switch (azar.hasta(12)) {
        case 0: return plano.rightJustified(ancho, u'0');
        case 1: return u' ' + plano + u' ';
        case 2: return QStringLiteral("00") + plano;
        case 3: return plano + u'-' + plano;
        case 4: return plano + u'.' + plano + u'.' + plano;
        case 5: return u'-' + plano;
        case 6: return QStringLiteral("0");
        default: return plano;
    }
}

// Half of the draws give a fixed text: an impossible day and month, a word, nothing, or 29
// February of a year that is not a leap year. The other half give a minus sign and 0 to 39 days to
// go back, so "-5" means five days before today and is not text to type as it stands.
QString fechaTipeada(Azar& azar) {
    switch (azar.hasta(8)) {
        case 0: return QStringLiteral("32/13/2026");
        case 1: return QStringLiteral("hoy");
        case 2: return QString();
        case 3: return QStringLiteral("29/02/2026");
        default: {
            // A day of the last weeks, in the desktop's short form; which
            // form is written at the time the action runs.
            return QStringLiteral("-") + QString::number(azar.hasta(40));
        }
    }
}

// What follows a code typed into a grid row: the storekeeper's usual walks
// and some unusual ones, each ending with a quantity or a key.
QStringList pasosDeLinea(Azar& azar) {
    // Mostly a quantity a storekeeper means; now and then a mistyped one.
    const char* const buenas[] = {"1", "2", "3", "1", "2", "5", "0.5", "1,5", "4", "10"};
    // Drawn before the walk is chosen, so it uses up its draws even in the walks that type no
    // quantity.
    const QString cantidad = QString::fromLatin1(azar.si(80) ? azar.de(buenas) : azar.de(kCantidades));
    const QString enter = QStringLiteral("Enter");
    // Twenty equal draws: walks 0 to 6 take one each, the clicked cell four, and the plain Enter
    // walk the remaining nine. In the lists an entry led by "=" is text to type and the others
    // name a key or a click; an empty quantity leaves just "=".
    switch (azar.hasta(20)) {
        case 0: return {enter, u'=' + cantidad, enter};
        case 1: return {QStringLiteral("Tab"), u'=' + cantidad, enter};
        case 2: return {enter, QStringLiteral("Right"), QStringLiteral("Right"), u'=' + cantidad, enter};
        case 3: return {enter, QStringLiteral("Escape")};
        case 4: return {enter, enter, enter, u'=' + cantidad, QStringLiteral("Tab")};
        case 5: return {enter, enter, enter, u'=' + cantidad, QStringLiteral("Down")};
        case 6: return {enter, QStringLiteral("F3"), enter};
        case 7:
        case 8:
        case 9:
        case 10:
            // The quantity's cell clicked, as many storekeepers do.
            return {enter, QStringLiteral("ClicCantidad"), u'=' + cantidad, enter};
        // The commonest walk: three Enters, the quantity, and an Enter to confirm it.
        default: return {enter, enter, enter, u'=' + cantidad, enter};
    }
}

// One row of the weight table. The weights are relative to their column's sum and need not add up
// to 100; a 0 means the type is not drawn in that mode.
struct Peso {
    Tipo tipo;
    int cabecera, lineas, cesta;
};

// How likely each action is in each part of the day.
const Peso kPesos[] = {
    {Tipo::CabeceraEntera, 40, 0, 0},
    {Tipo::Fecha, 8, 0, 0},
    {Tipo::Numero, 14, 0, 0},
    {Tipo::CodigoCabecera, 3, 0, 0},
    {Tipo::Observaciones, 6, 2, 0},
    {Tipo::Buscar, 4, 0, 0},
    {Tipo::MarcaOrden, 1, 7, 0},
    {Tipo::Linea, 1, 22, 2},
    {Tipo::LineasSeguidas, 1, 14, 0},
    {Tipo::Tecla, 2, 2, 3},
    {Tipo::ClicCelda, 1, 1, 2},
    {Tipo::Borrador, 1, 5, 2},
    {Tipo::CestaAgrega, 0, 0, 12},
    {Tipo::CestaCambia, 0, 0, 5},
    {Tipo::CestaUnidad, 0, 0, 5},
    {Tipo::CestaQuita, 0, 0, 4},
    {Tipo::Vaciar, 0, 0, 2},
    {Tipo::SeleccionNombre, 0, 0, 5},
    {Tipo::SeleccionLista, 0, 0, 4},
    {Tipo::SeleccionGuarda, 0, 0, 4},
    {Tipo::PanelCantidad, 0, 0, 6},
    {Tipo::Devuelve, 0, 1, 14},
    {Tipo::CierraConsulta, 0, 0, 2},
    {Tipo::ActivaParte, 0, 1, 3},
    {Tipo::Graba, 1, 26, 3},
    {Tipo::Cancela, 1, 1, 1},
    {Tipo::Nuevo, 2, 1, 0},
    {Tipo::Consulta, 1, 1, 1},
    {Tipo::OtroPrograma, 2, 1, 1},
    {Tipo::OtraEstacion, 2, 1, 0},
    {Tipo::ClicEnGrabacion, 0, 1, 2},
};

// Draws a type in proportion to its weight by walking the table and taking each weight off n. The
// Cabecera column adds up to 91, so n is 0 to 90: with 45, CabeceraEntera takes 40 off, and the 5
// left is below Fecha's 8, so Fecha is chosen. Reordering the rows changes what a seed gives even
// if the weights stay the same.
Tipo elige(Azar& azar, Modo modo) {
    auto peso = [modo](const Peso& p) { return modo == Modo::Cabecera ? p.cabecera : modo == Modo::Lineas ? p.lineas : p.cesta; };
    int total = 0;
    for (const Peso& p : kPesos) total += peso(p);
    int n = azar.hasta(total);
    for (const Peso& p : kPesos) {
        if (n < peso(p)) return p.tipo;
        n -= peso(p);
    }
    // n starts below the total, so one of the rows is taken before this point; only a column made
    // up entirely of zeros would get here.
    return Tipo::Tecla;
}

}  // namespace

// The returned day holds exactly cuantas actions, or none when cuantas is zero or negative. A type
// that kPesos does not list, such as Corrige, is not produced here.
Dia generaDia(std::uint64_t semilla, int cuantas) {
    Azar azar(semilla);
    Dia dia;
    // The four settings are drawn before any action, so days of the same seed but different
    // lengths start with the same settings.
    dia.asientos = azar.si(50);
    dia.pideDeposito = azar.hasta(3);
    dia.comaDecimal = azar.si(30);
    dia.imprime = azar.si(15);
    Modo modo = Modo::Cabecera;
    // A report is saved once it holds something: lines typed, an order
    // ticked, a basket handed back.
    bool conLineas = false;
    for (int i = 0; i < cuantas; ++i) {
        Accion a;
        a.tipo = elige(azar, modo);
        // With nothing to save, a drawn save is kept one time in ten and otherwise drawn again
        // from the same column, until another type comes or the save is let through. The
        // one-in-ten draw is made only in that case, because the conditions before it stop the
        // evaluation early.
        while ((a.tipo == Tipo::Graba || a.tipo == Tipo::ClicEnGrabacion) && !conLineas && !azar.si(10))
            a.tipo = elige(azar, modo);
        if (a.tipo == Tipo::Linea || a.tipo == Tipo::LineasSeguidas || a.tipo == Tipo::MarcaOrden ||
            a.tipo == Tipo::Devuelve)
            conLineas = true;
        // A save clears the flag whether or not it would succeed, since the generator cannot know
        // the outcome; the next save then needs new lines or the one-in-ten chance.
        if (a.tipo == Tipo::Graba || a.tipo == Tipo::ClicEnGrabacion || a.tipo == Tipo::Cancela ||
            a.tipo == Tipo::Nuevo)
            conLineas = false;
        // Drawn for every action, even those that meet no box, and before the switch, so the
        // answers do not depend on how many draws the type's own fields take.
        a.respuestas = azar.bits();
        a.dialogos = azar.bits();
        switch (a.tipo) {
            case Tipo::CabeceraEntera:
                a.a = 1 + azar.hasta(2);  // depot
                a.b = azar.hasta(4);      // technician, 0 left blank
                a.texto = QString::number(azar.si(70) ? 1 : 2 + azar.hasta(2));  // reason
                // A whole header ends with the search, so the next action is drawn with the
                // weights for lines.
                modo = Modo::Lineas;
                break;
            case Tipo::Observaciones:
                a.a = azar.si(35) ? 1 : 0;  // pasted
                a.texto = QString::fromUtf8(azar.de(kObservaciones));
                // Only a pasted remark is given a second text and a line break; a typed one stays
                // on one line.
                if (a.a) a.texto += QStringLiteral("\n") + QString::fromUtf8(azar.de(kObservaciones));
                break;
            case Tipo::LineasSeguidas: {
                // Two to four lines, each kept as code and quantity joined by a bar, such as
                // "4711|2".
                const int n = 2 + azar.hasta(3);
                for (int k = 0; k < n; ++k) {
                    const char* const cantidades[] = {"1", "2", "3", "1", "4", "0.5", "1,5"};
                    a.teclas << QString::fromLatin1(azar.de(kCodigos)) + u'|' + QString::fromLatin1(azar.de(cantidades));
                }
                break;
            }
            case Tipo::CestaAgrega:
                a.texto = QString::fromLatin1(azar.de(kCodigos));
                a.teclas = {QString::fromLatin1(azar.de(kCantidadesCesta))};
                a.a = azar.si(20) ? 1 : 0;  // the quantity left unconfirmed
                break;
            case Tipo::CestaUnidad: {
                const char* const unidades[] = {"CJ", "CJ", "CJ", "cj", "UN", "PQ"};
                a.a = azar.hasta(8);
                a.texto = QString::fromLatin1(azar.de(unidades));
                break;
            }
            case Tipo::SeleccionGuarda: a.texto = QString::fromUtf8(azar.de(kNombresSeleccion)); break;
            case Tipo::PanelCantidad: {
                a.a = azar.hasta(7);  // Down
                a.b = azar.hasta(3);  // Up
                const char* const cantidades[] = {"1", "2", "3", "0.5", "12"};
                a.texto = QString::fromLatin1(azar.de(cantidades));
                break;
            }
            case Tipo::Fecha: a.texto = fechaTipeada(azar); break;
            case Tipo::Numero: {
                a.a = azar.si(85) ? 1 : 2;  // branch
                // 0: the number another workstation stored last, when there is one.
                a.b = azar.si(20) ? 0 : 1 + azar.hasta(a.a == 1 ? 6 : 2);
                const char* const letras[] = {"X", "X", "X", "x", "x", "Z"};
                a.texto = QString::fromLatin1(azar.de(letras));
                // The elements of a braced list are evaluated from left to right, so the branch is
                // drawn before the number. The branch is plain at least 80 times in 100; otherwise
                // it goes through formaDeNumero with width 4, and the number always does with
                // width 8, where 5 may become "00000005". The letter is the one already in texto.
                a.teclas = {azar.si(80) ? QString::number(a.a) : formaDeNumero(azar, a.a, 4),
                            formaDeNumero(azar, a.b, 8), a.texto};
                break;
            }
            case Tipo::CodigoCabecera: {
                const char* const valores[] = {"1", "2", "3", "4", "9", "", "x"};
                // a picks the field in the order describe lists them: depot, reason, technician.
                // All three share these values, among them a blank and a letter.
                a.a = azar.hasta(3);
                a.texto = QString::fromLatin1(azar.de(valores));
                break;
            }
            case Tipo::Buscar: modo = Modo::Lineas; break;
            case Tipo::MarcaOrden:
                a.a = azar.hasta(6);
                a.b = azar.si(35) ? 1 : 0;
                break;
            case Tipo::Linea:
                // Three draws in four go to the empty row; b, the row in use, counts only when a
                // is 3 but is drawn regardless.
                a.a = azar.hasta(4);  // 0..2 the first empty row, 3 a row in use
                a.b = azar.hasta(8);
                a.texto = QString::fromLatin1(azar.de(kCodigos));
                a.teclas = pasosDeLinea(azar);
                break;
            case Tipo::Tecla: a.texto = QString::fromLatin1(azar.de(kTeclasSueltas)); break;
            case Tipo::ClicCelda: {
                // Repeated columns weigh more: 0 and 7 come up twice in seven draws, 5, 20 and 23
                // once.
                const int columnas[] = {0, 0, 5, 7, 7, 20, 23};
                a.a = azar.hasta(8);
                a.b = azar.de(columnas);
                a.texto = azar.si(30) ? QStringLiteral("doble") : QString();
                break;
            }
            case Tipo::Borrador:
                a.a = azar.hasta(4);  // 0: an edit left open in the report is left as it is
                // From here the basket's weights apply until a Devuelve, CierraConsulta or
                // ActivaParte; saving, cancelling or starting anew does not leave this mode.
                modo = Modo::Cesta;
                break;
            case Tipo::CestaCambia:
                a.a = azar.hasta(8);
                a.texto = QString::fromLatin1(azar.de(kCantidadesCesta));
                break;
            case Tipo::CestaQuita: a.a = azar.hasta(8); break;
            case Tipo::SeleccionNombre:
                a.a = azar.hasta(2);
                a.texto = QString::fromUtf8(azar.de(kNombresSeleccion));
                break;
            case Tipo::SeleccionLista: a.texto = QString::fromUtf8(azar.de(kNombresSeleccion)); break;
            case Tipo::Devuelve:
                a.a = azar.hasta(2);
                modo = Modo::Lineas;
                break;
            case Tipo::CierraConsulta:
            case Tipo::ActivaParte: modo = Modo::Lineas; break;
            case Tipo::Graba:
            case Tipo::ClicEnGrabacion:
                // A refused save is mostly followed by what its box asks
                // and saved again: the save's bits say how often.
                if (modo != Modo::Cesta) modo = Modo::Cabecera;
                break;
            case Tipo::Nuevo:
                if (modo != Modo::Cesta) modo = Modo::Cabecera;
                break;
            case Tipo::Cancela:
                if (modo != Modo::Cesta) modo = Modo::Cabecera;
                break;
            case Tipo::OtroPrograma: {
                a.a = azar.hasta(6);
                // The adjustment goes both ways, four amounts taking stock away and two adding
                // some.
                const int cantidades[] = {-30, -10, -4, -1, 2, 6};
                a.b = azar.de(cantidades);
                break;
            }
            case Tipo::OtraEstacion: a.a = azar.hasta(3); break;
            default: break;
        }
        dia.acciones.push_back(a);
        // A selection loaded is mostly handed back to the report at once.
        if ((a.tipo == Tipo::SeleccionNombre || a.tipo == Tipo::SeleccionLista) && azar.si(50) && i + 1 < cuantas) {
            Accion devuelve;
            devuelve.tipo = Tipo::Devuelve;
            devuelve.a = azar.hasta(2);
            devuelve.respuestas = azar.bits();
            devuelve.dialogos = azar.bits();
            dia.acciones.push_back(devuelve);
            ++i;
            modo = Modo::Lineas;
        }
    }
    return dia;
}

QString Dia::describe() const {
    // The texts go to arg in one call, which fills all the markers in a single pass.
    return QStringLiteral("asientos %1, depósito en líneas %2, %3, imprime %4")
        .arg(asientos ? QStringLiteral("SI") : QStringLiteral("NO"),
             pideDeposito == 0 ? QStringLiteral("sin ajuste")
                               : pideDeposito == 1 ? QStringLiteral("NO") : QStringLiteral("SI"),
             comaDecimal ? QStringLiteral("coma decimal") : QStringLiteral("punto decimal"),
             imprime ? QStringLiteral("sí") : QStringLiteral("no"));
}

QString Accion::describe() const {
    // Quotes make an empty text, or blanks at its ends, visible in the description.
    auto entre = [](const QString& t) { return QString(u'"' + t + u'"'); };
    // Shows only the low byte of each set of bits as two hex digits: 0x1a3 reads "a3". That covers
    // the first eight boxes at one bit each and the first four dialogs at two bits each.
    const QString resp = QStringLiteral(" [cajas %1, diálogos %2]")
                             .arg(respuestas & 0xff, 2, 16, QLatin1Char('0'))
                             .arg(dialogos & 0xff, 2, 16, QLatin1Char('0'));
    switch (tipo) {
        case Tipo::CabeceraEntera:
            // Markers are filled by number and not by position: a goes to %1, then the technician
            // to %2 and the reason to %3, although the reason stands earlier in the sentence.
            return QStringLiteral("cabecera: depósito %1, motivo %3, técnico %2, Buscar").arg(a).arg(b ? QString::number(b) : QStringLiteral("en blanco"), texto) + resp;
        case Tipo::Fecha:
            return QStringLiteral("fecha ") +
                   (texto.startsWith(u'-') ? QString(QStringLiteral("hoy menos ") + texto.mid(1) + QStringLiteral(" días"))
                                           : entre(texto)) +
                   resp;
        case Tipo::Numero:
            return QStringLiteral("número %1 tecleado %2").arg(b == 0 ? QStringLiteral("de la otra estación") : QString::number(b), entre(teclas.join(u'|'))) + resp;
        // Works on a copy, since replace changes the string in place and this method is const. The
        // line break becomes a visible \n so the description stays on one line.
        case Tipo::Observaciones: return QStringLiteral("observaciones %1 %2").arg(a ? QStringLiteral("pegadas") : QStringLiteral("tecleadas"), entre(QString(texto).replace(u'\n', QStringLiteral("\\n")))) + resp;
        case Tipo::LineasSeguidas: return QStringLiteral("líneas seguidas por teclado: ") + teclas.join(u' ') + resp;
        case Tipo::CestaUnidad: return QStringLiteral("cesta: fila %1 unidad %2").arg(a).arg(entre(texto)) + resp;
        case Tipo::SeleccionGuarda: return QStringLiteral("cesta: Guardar como ") + entre(texto) + resp;
        case Tipo::PanelCantidad: return QStringLiteral("consulta: %1 abajo, %2 arriba, Enter, cantidad %3").arg(a).arg(b).arg(entre(texto)) + resp;
        case Tipo::CodigoCabecera: {
            const char* const campos[] = {"depósito", "motivo", "técnico"};
            // The remainder keeps a non-negative a within the three names.
            return QString::fromUtf8(campos[a % 3]) + u' ' + entre(texto) + resp;
        }
        case Tipo::Buscar: return QStringLiteral("Buscar") + resp;
        case Tipo::MarcaOrden:
            return QStringLiteral("orden %1 con Espacio%2").arg(a).arg(b ? QStringLiteral(", Completar Cantidad") : QString()) +
                   resp;
        case Tipo::Linea:
            return QStringLiteral("línea %1 en la fila %2: ").arg(entre(texto), a == 3 ? QStringLiteral("usada %1").arg(b) : QStringLiteral("vacía")) +
                   teclas.join(u' ') + resp;
        case Tipo::Tecla: return QStringLiteral("tecla ") + texto + resp;
        case Tipo::ClicCelda: return QStringLiteral("clic%1 en la celda (%2, %3)").arg(texto.isEmpty() ? QString() : QStringLiteral(" doble")).arg(a).arg(b) + resp;
        case Tipo::Borrador: return QStringLiteral("&Borrador") + resp;
        // value(0) gives an empty string when teclas is empty, where indexing would be out of
        // range.
        case Tipo::CestaAgrega: return QStringLiteral("cesta: agrega %1 cantidad %2").arg(entre(texto), entre(teclas.value(0))) + resp;
        case Tipo::CestaCambia: return QStringLiteral("cesta: fila %1 cantidad %2").arg(a).arg(entre(texto)) + resp;
        case Tipo::CestaQuita: return QStringLiteral("cesta: quita la fila %1").arg(a) + resp;
        case Tipo::Vaciar: return QStringLiteral("cesta: Vaciar") + resp;
        case Tipo::SeleccionNombre: return QStringLiteral("cesta: selección %1 por su nombre y %2").arg(entre(texto), a ? QStringLiteral("Tab") : QStringLiteral("Enter")) + resp;
        case Tipo::SeleccionLista: return QStringLiteral("cesta: selección %1 de su lista").arg(entre(texto)) + resp;
        case Tipo::Devuelve: return QStringLiteral("cesta: devuelve con %1").arg(a ? QStringLiteral("el botón") : QStringLiteral("F2")) + resp;
        case Tipo::CierraConsulta: return QStringLiteral("consulta: &Cerrar") + resp;
        case Tipo::ActivaParte: return QStringLiteral("vuelve al parte") + resp;
        case Tipo::Graba: return QStringLiteral("F5") + resp;
        case Tipo::Cancela: return QStringLiteral("F9") + resp;
        case Tipo::Nuevo: return QStringLiteral("Nuevo") + resp;
        case Tipo::Consulta: return QStringLiteral("F3") + resp;
        case Tipo::OtroPrograma: return QStringLiteral("otro programa: ajuste %1 de %2").arg(b).arg(a) + resp;
        case Tipo::OtraEstacion: return QStringLiteral("otra estación graba un parte (%1)").arg(a) + resp;
        case Tipo::ClicEnGrabacion: return QStringLiteral("clic en la consulta durante F5") + resp;
        case Tipo::Corrige: return QStringLiteral("corrige lo rechazado con ") + entre(texto) + resp;
    }
    // Reached only if tipo holds a value that none of the cases handles. The switch has no
    // default, so a compiler can warn when a new Tipo is left out.
    return QString();
}

}  // namespace Jornada
