/*
 * Splits, counts, searches and rewrites the pipe lists holding the lots, serial numbers and
 * quantities of a voucher line. DescomponeSerieLote is the common splitter behind the counters and
 * ExtraeSerieLoteConValor; the remaining readers walk the bars themselves. Its arrays close with
 * one empty slot after the last item, so the item count is the size less one. Paired lists match
 * by position, so the splitter keeps empty items in their place.
 */
#include <QSet>
#include <QStringList>

#include "common/utilidades.h"
#include "platform/steps.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"
#include "lots/clave_lote_serie.h"

// The pipe lists of a voucher line: "|" first and "|" after every item, as
// the lot/serial dialog writes them into the article grid's columns 21
// (keys) and 22 (quantities). Readers are forgiving: the list is trimmed, one
// leading bar dropped, and a text without bars is one item.

namespace {

constexpr QChar Barra = u'|';
constexpr QChar CaracterClave = Lotes::SeparadorClave;

// The item counters and positions of these lists are 16-bit: a longer item
// or a longer list is an overflow, not a silent wrap.
constexpr qsizetype MaxLargoItem = 32766;
constexpr qsizetype MaxItems = 32767;

AppError desbordamiento() {
    return AppError(AppError::Overflow,
                    QStringLiteral("Desbordamiento: la lista de lotes y series es demasiado larga"));
}

// The list trimmed and without its leading bar.
QString sinBarraInicial(const QString& lista) {
    // Only one bar goes, so an empty first item survives: "||A|" becomes "|A|", read as an empty
    // item and then "A".
    QString resto = lista.trimmed();
    if (resto.startsWith(Barra)) resto.remove(0, 1);
    return resto;
}

}  // namespace

// Fills the last slot with each trimmed item and then opens a new empty one: "|A|B|" gives {"A",
// "B", ""}, "A" gives {"A", ""} and a blank list gives {""}. An overflow error leaves the items
// split so far in the array.
void ClsCmnCptes::DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) {
    arreglo = QStringList{QString()};
    QString resto = sinBarraInicial(Serie_Lote);
    // The loop below takes only items closed by a bar; without this the "B" of "A|B" would be
    // lost.
    if (resto.contains(Barra) && !resto.endsWith(Barra)) resto += Barra;
    if (!resto.contains(Barra)) {
        // A text without bars is one item.
        if (!resto.isEmpty()) {
            if (resto.size() > MaxLargoItem) throw desbordamiento();
            arreglo.last() = resto.trimmed();
            arreglo.append(QString());
        }
        return;
    }
    qsizetype desde = 0;
    while (desde < resto.size()) {
        const qsizetype barra = resto.indexOf(Barra, desde);
        if (barra < 0) break;
        // The size includes the open slot, so it equals the number of the item about to be stored:
        // item 32767 passes and item 32768 throws.
        if (barra - desde > MaxLargoItem || arreglo.size() > MaxItems) throw desbordamiento();
        arreglo.last() = resto.mid(desde, barra - desde).trimmed();
        arreglo.append(QString());
        desde = barra + 1;
        if (QStringView(resto).mid(desde).trimmed().isEmpty()) break;
    }
}

// With SinConsolidar every position counts; otherwise equal pairs of serial and lot count once,
// whatever their case. "|S1|s1|S2|" with "|L|L|L|" gives 3 with it and 2 without.
qint32 ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) {
    // Two blank lists hold no entry (a line without lots or serial numbers,
    // counted once per movement row of a posting).
    const auto enBlanco = [](const QString& lista) {
        for (const QChar ch : lista)
            if (!ch.isSpace()) return false;
        return true;
    };
    if (enBlanco(PipeSeries) && enBlanco(PIPELotes)) return 0;
    qint32 resultado = 0;
    QStringList series, lotes;
    Steps::run({[&] { DescomponeSerieLote(PipeSeries, series); }, [&] { DescomponeSerieLote(PIPELotes, lotes); },
                [&] {
                    // The first list sets the length; the second follows it, or
                    // stands in for it when the first is empty.
                    if (!PipeSeries.isEmpty()) {
                        while (lotes.size() < series.size()) lotes.append(QString());
                        while (lotes.size() > series.size()) lotes.removeLast();
                    } else if (!PIPELotes.isEmpty()) {
                        // One blank serial per lot slot, the closing one included, lets the count
                        // below work as it does with serials: "|L1|L2|" gives three slots and 2
                        // items.
                        series = QStringList();
                        for (qsizetype i = 0; i < lotes.size(); ++i) series.append(QString());
                    }
                    while (lotes.size() < series.size()) lotes.append(QString());
                },
                [&] {
                    if (SinConsolidar) {
                        resultado = qint32(series.size() - 1);
                        return;
                    }
                    QSet<QString> distintas;
                    for (qsizetype i = 0; i < series.size(); ++i) {
                        // Items hold no bar after the split, so it keeps the parts apart: "A1"
                        // with "B" and "A" with "1B" stay different keys.
                        const QString clave = series[i].trimmed() + Barra + lotes[i].trimmed();
                        if (Utilidades::QuitaCaracteres(clave, QStringLiteral("|")).trimmed().isEmpty()) continue;
                        distintas.insert(clave.toCaseFolded());
                    }
                    resultado = qint32(distintas.size());
                }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("Cuenta_Series_Lotes")); });
    return resultado;
}

// Positions start at 1; one below that or past the last item gives the empty text. Unlike
// DescomponeSerieLote it does not trim the item: position 2 of "|A| B |" is " B ". The overflow
// error goes to the caller.
QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion) {
    if (QuePosicion < 1) return QString();
    QString resto = sinBarraInicial(Serie_Lote);
    if (!resto.isEmpty() && !resto.contains(Barra)) resto += Barra;
    qsizetype desde = 0;
    qint32 posicion = 0;
    while (desde < resto.size()) {
        const qsizetype barra = resto.indexOf(Barra, desde);
        if (barra < 0) break;
        if (barra - desde > MaxLargoItem) throw desbordamiento();
        if (++posicion == QuePosicion) return resto.mid(desde, barra - desde);
        desde = barra + 1;
        if (QStringView(resto).mid(desde).trimmed().isEmpty()) break;
    }
    return QString();
}

// Puts a space before each item, so a result with items starts with one. Repeats are found without
// regard to case and the first spelling stays: "|A|b|B|" gives " A b".
QString ClsCmnCptes::StrSerieLote(const QString& Serie_Lote) {
    QString resultado;
    QString resto = sinBarraInicial(Serie_Lote);
    QSet<QString> tomados;
    Steps::run({[&] {
                   qsizetype desde = 0;
                   while (desde < resto.size()) {
                       const qsizetype barra = resto.indexOf(Barra, desde);
                       if (barra < 0) break;
                       if (barra - desde > MaxLargoItem) throw desbordamiento();
                       const QString item = resto.mid(desde, barra - desde).trimmed();
                       if (!item.isEmpty() && !tomados.contains(item.toCaseFolded())) {
                           tomados.insert(item.toCaseFolded());
                           resultado += u' ' + item;
                       }
                       desde = barra + 1;
                       if (QStringView(resto).mid(desde).trimmed().isEmpty()) break;
                   }
               }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("StrSerieLote")); });
    return resultado;
}

// "|P1*5|P2|" gives positions {"P1", "P2", ""} and quantities {"5", "", ""}, always of equal size.
// The lot array is not brought to that size, so check its own before using a shared index.
void ClsCmnCptes::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                 QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                 QStringList& ArrLote) {
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    Steps::run(
        {[&] {
             QString resto = sinBarraInicial(Posicion_Lote);
             if (!resto.contains(Barra)) return;
             // A last item without its bar is read as if it had one.
             if (!resto.endsWith(Barra)) resto += Barra;
             qsizetype desde = 0;
             while (desde < resto.size()) {
                 const qsizetype barra = resto.indexOf(Barra, desde);
                 if (barra < 0) break;
                 if (barra - desde > MaxLargoItem || ArrPosiciones.size() > MaxItems) throw desbordamiento();
                 ArrPosiciones.last() = resto.mid(desde, barra - desde).trimmed();
                 ArrPosiciones.append(QString());
                 desde = barra + 1;
                 if (QStringView(resto).mid(desde).trimmed().isEmpty()) break;
             }
             // Position and quantity either side of the first "*"; an item
             // without one is a position with no quantity.
             for (qsizetype i = 0; i + 1 < ArrPosiciones.size(); ++i) {
                 // A copy, because the slot is overwritten below with the part before the star.
                 // Later stars stay in the quantity: "P*3*2" gives "P" and "3*2".
                 const QString item = ArrPosiciones[i];
                 const qsizetype asterisco = item.indexOf(u'*');
                 ArrCantidades.last() = asterisco < 0 ? QString() : item.mid(asterisco + 1);
                 ArrCantidades.append(QString());
                 if (asterisco >= 0) ArrPosiciones[i] = item.left(asterisco);
             }
         },
         [&] { DescomponeSerieLote(PIPELotes, ArrLote); }},
        [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("DescomponePosicionCantidadLote")); });
}

// Serie holds amounts here, and the result is the lot beside the first amount above a default
// Moneda: "|0|3|" with "|A|B|" gives "B". Both arguments are changed for the caller, since
// CaracterClave is taken out of them first.
QString ClsCmnCptes::ExtraeSerieLoteConValor(QString& Serie, QString& Lote) {
    const QString y = QString(CaracterClave);
    Lote = Utilidades::QuitaCaracteres(Lote, y);
    Serie = Utilidades::QuitaCaracteres(Serie, y);
    QStringList valores, lotes;
    DescomponeSerieLote(Serie, valores);
    DescomponeSerieLote(Lote, lotes);
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (Utilidades::ValorNumerico(valores[i].trimmed()) > Moneda()) {
            // The closing slot of lotes covers an index one past the last lot: "|0|5|" with "|A|"
            // gives the empty text, while "|0|0|5|" with "|A|" throws.
            if (i >= lotes.size()) throw AppError(9, QStringLiteral("Subíndice fuera del intervalo"));
            return lotes[i];
        }
    }
    return QString();
}

// Empty items count too: "|A||B|" gives 3.
qint32 ClsCmnCptes::Cantidad_Series_Lotes(const QString& Pipes) {
    if (Pipes.isEmpty()) return 0;
    qint32 resultado = 0;
    QStringList arreglo;
    Steps::run({[&] { DescomponeSerieLote(Pipes, arreglo); }, [&] { resultado = qint32(arreglo.size() - 1); }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("Cantidad_Series_Lotes")); });
    return resultado;
}

// Puts CaracterClave before every bar but the leading one. The first character is replaced by a
// bar without a look at it, so a list lacking its leading bar would lose a character of its first
// item. An empty text gives "|".
QString ClsCmnCptes::InsertaCHR255(const QString& iPipe) {
    QString resto = iPipe.mid(1);
    resto.replace(Barra, QString(CaracterClave) + Barra);
    return Barra + resto;
}

// Gives the position, from 1, of the first match, ignoring case and outer blanks. Without a match
// it gives the item count plus one, so callers must compare with the count: in "|A|B|", "b" gives
// 2 and "C" gives 3. A list with no bar beyond the leading one gives 0.
qint32 ClsCmnCptes::Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) {
    qint32 resultado = 0;
    Steps::run({[&] {
                   QString resto = sinBarraInicial(PipeSeriesLotes);
                   if (!resto.contains(Barra)) return;
                   // A last item without its bar is still an item.
                   if (!resto.endsWith(Barra)) resto += Barra;
                   const QString buscado = QueSerieLote.trimmed();
                   qint32 n = 1;
                   qsizetype desde = 0;
                   while (desde < resto.size()) {
                       const qsizetype barra = resto.indexOf(Barra, desde);
                       if (barra < 0) break;
                       if (barra - desde > MaxLargoItem || n > MaxItems) throw desbordamiento();
                       if (resto.mid(desde, barra - desde).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
                           resultado = n;
                           return;
                       }
                       ++n;
                       desde = barra + 1;
                       if (QStringView(resto).mid(desde).trimmed().isEmpty()) break;
                   }
                   resultado = n;
               }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("Busca_Lotes_Series")); });
    return resultado;
}
