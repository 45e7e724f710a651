/*
 * Turns a report's typed and seen lines into the rows, header, kit components and accounting sums
 * that a save should leave, reads the stored counterparts through base_, and tells the mismatches
 * as Spanish messages; an empty list means agreement. Both sides of the row comparison pass
 * through one text formatter, so they can be compared as sorted strings. Lines refused by seGraba
 * count nowhere in what is expected. The class keeps only two references, so its methods can be
 * called in any order and each query sees the tables as they stand then.
 */
#include "jornada/registro.h"

#include <QHash>
#include <cmath>

#include "jornada/base_cruda.h"

namespace Jornada {

namespace {

// Doubles inner quotes so that a value such as O'X becomes 'O''X' and stays one SQL literal. The
// argument is copied first because replace() changes the string in place.
QString sql(const QString& texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Negating a zero gives -0.0, which would print as "-0.0000" and differ from "0.0000" as text;
// since -0.0 == 0 holds, it is replaced by a plain zero.
QString cantidad(double q) { return QString::number(q == 0 ? 0.0 : q, 'f', 4); }

// Unlike trimmed(), keeps leading blanks and takes off only spaces at the end, so an article code
// or a remark that begins with a blank still counts as different.
QString sinBlancosFinales(QString t) {
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

// The one row format for expected and stored rows. The article must stay the first field, because
// diferencias() changes the case of field 0 alone, and the order of the fields is spelled out in
// its message.
QString fila(const QString& articulo, double q, const QString& unidad, const QString& deposito, const QString& lote,
             const QString& serie, const QString& tc, const QString& cpte, qint64 id, double costo) {
    return QStringList{sinBlancosFinales(articulo), cantidad(q),       unidad.trimmed(), deposito.trimmed(),
                       lote.trimmed(),             serie.trimmed(),    tc.trimmed(),     cpte.trimmed(),
                       QString::number(id),        cantidad(costo)}
        .join(u'|');
}

// Each key whose sum stored differs from the sum expected, told by `texto`
// with the key, the stored and the expected sums.
QStringList comparaSumas(const QHash<QString, double>& esperado, const QHash<QString, double>& guardado,
                         double tolerancia, const QString& texto) {
    // The keys of both sides are joined, so a sum present on one side only is compared with 0, the
    // default of value(). Sorting gives the messages a steady order, which QHash does not.
    QStringList d;
    QStringList claves = esperado.keys() + guardado.keys();
    claves.removeDuplicates();
    claves.sort();
    for (const QString& k : claves)
        if (std::abs(esperado.value(k) - guardado.value(k)) > tolerancia)
            d << texto.arg(k, cantidad(guardado.value(k)), cantidad(esperado.value(k)));
    return d;
}

}  // namespace

// Must be asked before the result of maestro_.articulo() is dereferenced, as the callers here do.
// Only a quantity of exactly zero is left out; a negative one takes part.
bool Oraculo::seGraba(const Linea& l) const { return maestro_.articulo(l.codigo) && l.cantidad != 0; }

QStringList Oraculo::filasEsperadas(const Parte& parte) const {
    QStringList out;
    // The depot is settled in three steps: the line's own, else the header's, else the master's
    // default.
    const QString depositoCabecera =
        parte.cab.deposito.isEmpty() ? maestro_.depositoPorDefecto() : parte.cab.deposito;
    for (const Linea& l : parte.lineas) {
        if (!seGraba(l)) continue;
        const Articulo& a = *maestro_.articulo(l.codigo);
        const QString deposito = l.deposito.isEmpty() ? depositoCabecera : l.deposito;
        // With the key "OT  000100000102X 0", the first 4 characters give "OT  ", which fila()
        // trims to "OT", and the next 13 give "000100000102X". A line without an order line id has
        // empty origin fields, whatever its order text holds.
        const QString tc = l.idLinea > 0 ? l.orden.left(4) : QString();
        const QString cpte = l.idLinea > 0 ? l.orden.mid(4, 13) : QString();
        // Stock going out is stored negative: a typed 3 is expected as -3.0000.
        if (!l.conLotes) {
            out << fila(a.codigo, -l.cantidad, l.unidad, deposito, QString(), QString(), tc, cpte, l.idLinea, a.costo);
            continue;
        }
        // With lots, the rows come from the quantities seen in the dialog and the line's own
        // quantity is not used. A line whose lots are all zero, or that has none, expects no row.
        for (const LoteVisto& v : l.lotes)
            if (v.cantidad != 0)
                out << fila(a.codigo, -v.cantidad, l.unidad, deposito, v.lote, v.serie, tc, cpte, l.idLinea, a.costo);
    }
    // Sorted because the order of storing is not checked. Repeated rows are kept, so two equal
    // lines need two equal stored rows.
    out.sort();
    return out;
}

// Annulled rows are read too, since the query does not filter on Anulado; diferenciasCabecera() is
// what tells them.
QStringList Oraculo::filasGuardadas(const QString& clave) const {
    QStringList out;
    for (const QString& f : base_.filas(
             QStringLiteral("SELECT IdArticulo, Cantidad, IFNULL(IdUnidad, ''), IFNULL(IdDeposito, ''), IFNULL(NroLote, ''), "
                            "IFNULL(NroSerie, ''), IFNULL(TC_Origen, ''), IFNULL(IdComprobante_Origen, ''), "
                            "IFNULL(Id_Origen, 0), IFNULL(Costo, 0) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = ") +
             sql(clave) + QStringLiteral(" AND IdComplemento = 0"))) {
        const QStringList c = f.split(u'|');
        // Numbers are parsed and written again by fila(), so a stored -3 becomes -3.0000 as on the
        // expected side.
        out << fila(c[0], c[1].toDouble(), c[2], c[3], c[4], c[5], c[6], c[7], c[8].toLongLong(), c[9].toDouble());
    }
    out.sort();
    return out;
}

QStringList Oraculo::diferencias(const Parte& parte, bool asientos) const {
    QStringList d;
    const QStringList esperadas = filasEsperadas(parte);
    const QStringList guardadas = filasGuardadas(parte.cab.clave);
    // Rows that differ only in how the article is spelled are told apart:
    // the code is stored as typed instead of as the master spells it.
    auto enMayusculas = [](QStringList filas) {
        // Only the article is put in capitals; a lot or unit that differs in case remains a
        // difference. The rows are sorted again because the change of case can alter their order.
        for (QString& f : filas) f = f.section(u'|', 0, 0).toUpper() + u'|' + f.section(u'|', 1);
        filas.sort();
        return filas;
    };
    if (esperadas != guardadas)
        d << (enMayusculas(esperadas) == enMayusculas(guardadas) ? QStringLiteral("artículo como se tecleó, ")
                                                                 : QString()) +
                 QStringLiteral("filas (artículo|cantidad|unidad|depósito|lote|serie|tc|orden|línea|costo): se guardó\n    ") +
                 guardadas.join(QStringLiteral("\n    ")) + QStringLiteral("\n  y lo tecleado y visto pide\n    ") +
                 esperadas.join(QStringLiteral("\n    "));
    d << diferenciasCabecera(parte) << diferenciasInsumos(parte);
    if (asientos) d << diferenciasAsiento(parte);
    return d;
}

// With no row stored under the key there is nothing to compare and the list is empty; the missing
// rows are told by the row comparison in diferencias().
QStringList Oraculo::diferenciasCabecera(const Parte& parte) const {
    QStringList d;
    const Cabecera& c = parte.cab;
    const QString motivo = c.motivo.isEmpty() ? maestro_.motivoPorDefecto() : c.motivo;
    // Every row of the report carries its header: each distinct value is told.
    const QStringList vistos = base_.filas(
        QStringLiteral("SELECT DISTINCT substr(Fecha, 1, 10), IFNULL(ControladoPor, ''), TRIM(IFNULL(IdTecnico, '')), "
                       "TRIM(IFNULL(IdMotivoStock, '')), Anulado FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = ") +
        sql(c.clave) + QStringLiteral(" AND IdComplemento = 0"));
    // The closing "0" is the expected Anulado, so an annulled report is told as a header
    // difference.
    const QString esperado = QStringList{c.fecha.toString(QStringLiteral("yyyy-MM-dd")), c.observaciones,
                                         c.tecnico.trimmed(), motivo.trimmed(), QStringLiteral("0")}
                                 .join(QStringLiteral(" | "));
    for (const QString& v : vistos) {
        QStringList campos = v.split(u'|');
        // Remarks that contain '|' split into extra fields; such a row is told as it came instead
        // of being compared with its fields shifted.
        if (campos.size() != 5) {
            d << QStringLiteral("la cabecera guardada no se pudo leer: ") + v;
            continue;
        }
        campos[1] = sinBlancosFinales(campos[1]);
        const QString guardado = campos.join(QStringLiteral(" | "));
        // The remarks "null" stored as nothing is a fault of its own.
        QStringList sinNull = campos;
        if (c.observaciones.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0 && campos[1].isEmpty())
            sinNull[1] = c.observaciones;
        // The short message is used only when putting the remarks back makes the whole header
        // match. If another field differs as well, the general message is given.
        if (guardado != esperado && sinNull.join(QStringLiteral(" | ")) == esperado)
            d << QStringLiteral("observaciones «%1» guardadas vacías").arg(c.observaciones);
        else if (guardado != esperado)
            d << QStringLiteral("cabecera (fecha | observaciones | técnico | motivo | anulado): se guardó «%1» y lo "
                                "tecleado y visto pide «%2»")
                     .arg(guardado, esperado);
    }
    return d;
}

// Sums by kit, component and depot, so several lines of one kit fall under the same key.
// Components stored for a report that expects none are told too, against an expected 0.
QStringList Oraculo::diferenciasInsumos(const Parte& parte) const {
    QHash<QString, double> esperado;
    const QString depositoCabecera =
        parte.cab.deposito.isEmpty() ? maestro_.depositoPorDefecto() : parte.cab.deposito;
    for (const Linea& l : parte.lineas) {
        if (!seGraba(l)) continue;
        const Articulo& a = *maestro_.articulo(l.codigo);
        if (!a.kit) continue;
        const QString deposito = l.deposito.isEmpty() ? depositoCabecera : l.deposito;
        // Components go out with the kit, hence the subtraction: 2 kits that take 3 of a component
        // each add -6 to its key.
        for (const Componente& c : maestro_.formula(a.codigo))
            esperado[Maestro::clave(a.codigo) + u'|' + c.articulo + u'|' + deposito.trimmed()] -= l.cantidad * c.cantidad;
    }
    QHash<QString, double> guardado;
    // The kit's code is read from ControladoPor, and the rows are found by their origin, not by
    // their own number. GROUP BY yields one row a key, so insert() below overwrites nothing.
    for (const QString& f : base_.filas(
             QStringLiteral("SELECT UPPER(TRIM(ControladoPor)) || '|' || UPPER(TRIM(IdArticulo)) || '|' || TRIM(IdDeposito), "
                            "SUM(Cantidad) FROM V_MV_STOCK WHERE TC = 'PE' AND TRIM(TC_Origen) = 'PE' AND "
                            "IdComprobante_Origen = ") +
             sql(parte.cab.clave) + QStringLiteral(" AND Anulado = 0 GROUP BY 1")))
        guardado.insert(f.section(u'|', 0, 2), f.section(u'|', 3, 3).toDouble());
    return comparaSumas(esperado, guardado, 1e-6,
                        QStringLiteral("insumos (kit|insumo|depósito) %1: se guardó %2 y la fórmula del kit pide %3"));
}

// Compares sums by account and side, not single entry lines, so how an amount is divided among
// lines does not matter here.
QStringList Oraculo::diferenciasAsiento(const Parte& parte) const {
    // The value of what goes out, at the master's cost, to each category's
    // inventory account; the whole against the reason's account.
    QHash<QString, double> esperado;
    double total = 0;
    for (const Linea& l : parte.lineas) {
        if (!seGraba(l)) continue;
        const Articulo& a = *maestro_.articulo(l.codigo);
        double q = l.cantidad;
        // As in filasEsperadas(), the lots seen decide the quantity of a line that has them.
        if (l.conLotes) {
            q = 0;
            for (const LoteVisto& v : l.lotes) q += v.cantidad;
        }
        // An article without an inventory account takes no part in the entry.
        if (a.cuenta.isEmpty()) continue;
        // Each line is rounded to four decimals before it is added: 3 at a cost of 0.12344 is
        // 0.37032 and counts as 0.3703. The total adds the rounded amounts, so both sides of the
        // expected entry agree.
        const double importe = std::round(q * a.costo * 10000) / 10000;
        esperado[a.cuenta + QStringLiteral("|H")] += importe;
        total += importe;
    }
    const QString motivo = parte.cab.motivo.isEmpty() ? maestro_.motivoPorDefecto() : parte.cab.motivo;
    // When nothing has a value no debit is expected, and a credit of 0 in the hash equals a
    // missing one.
    if (total > 0) esperado[maestro_.cuentaMotivo(motivo) + QStringLiteral("|D")] += total;
    QHash<QString, double> guardado;
    // The entry table keeps the key in three columns: "000100000003X" is looked up as "0001",
    // "00000003" and "X".
    const QString& k = parte.cab.clave;
    for (const QString& f : base_.filas(
             QStringLiteral("SELECT TRIM(Cuenta) || '|' || [DEBE-HABER], SUM(Importe) FROM MV_ASIENTOS WHERE TRIM(TC) = "
                            "'PE' AND SUCURSAL = ") +
             sql(k.mid(0, 4)) + QStringLiteral(" AND NUMERO = ") + sql(k.mid(4, 8)) + QStringLiteral(" AND LETRA = ") +
             sql(k.mid(12)) + QStringLiteral(" GROUP BY 1")))
        guardado.insert(f.section(u'|', 0, 1), f.section(u'|', 2, 2).toDouble());
    // The tolerance lets one unit of the fourth decimal pass (0.0001) but not two (0.0002).
    QStringList d = comparaSumas(
        esperado, guardado, 0.00015,
        QStringLiteral("asiento (cuenta|lado) %1: se guardó %2 y las cantidades al costo del maestro dan %3"));
    // The entry's lines belong to the whole voucher, so they are added once, to the last message,
    // and queried only when something differs.
    if (!d.isEmpty())
        d.last() += QStringLiteral("; sus líneas (cuenta|lado|importe|asiento): ") +
                    base_.filas(QStringLiteral("SELECT TRIM(Cuenta), [DEBE-HABER], Importe, [Numero Asiento] FROM MV_ASIENTOS "
                                               "WHERE TRIM(TC) = 'PE' AND SUCURSAL = ") +
                                sql(k.mid(0, 4)) + QStringLiteral(" AND NUMERO = ") + sql(k.mid(4, 8)) +
                                QStringLiteral(" AND LETRA = ") + sql(k.mid(12)))
                        .join(QStringLiteral("; "));
    return d;
}

// The reverse of filasEsperadas(): the sign is turned back so quantities read as typed. An unknown
// key gives a report with only its key, no lines and an invalid date.
Parte Oraculo::leeGuardado(const QString& clave) const {
    Parte p;
    p.cab.clave = clave;
    for (const QString& f : base_.filas(
             QStringLiteral("SELECT TRIM(IdArticulo), -Cantidad, TRIM(IFNULL(IdUnidad, '')), TRIM(IFNULL(IdDeposito, '')), "
                            "TRIM(IFNULL(NroLote, '')), TRIM(IFNULL(NroSerie, '')), TRIM(IFNULL(TC_Origen, '')), "
                            "TRIM(IFNULL(IdComprobante_Origen, '')), IFNULL(Id_Origen, 0), substr(Fecha, 1, 10), "
                            "IFNULL(ControladoPor, ''), TRIM(IFNULL(IdTecnico, '')), TRIM(IFNULL(IdMotivoStock, '')), "
                            "Anulado FROM V_MV_STOCK WHERE TC = 'PE' AND IdComplemento = 0 AND IdComprobante = ") +
             sql(clave) + QStringLiteral(" ORDER BY ID"))) {
        const QStringList c = f.split(u'|');
        if (c.size() < 14) continue;
        Linea l;
        l.codigo = c[0];
        l.cantidad = c[1].toDouble();
        l.unidad = c[2];
        l.deposito = c[3];
        // Tracking is judged by the row alone: one stored with neither lot nor serial comes back
        // as a line without lots.
        if (!c[4].isEmpty() || !c[5].isEmpty()) {
            l.conLotes = true;
            l.lotes.append({c[4], c[5], l.cantidad});
        }
        if (c[8].toLongLong() > 0) {
            // Padding "OT" to 4 characters and adding " 0" rebuilds the list key, so
            // filasEsperadas() can cut it at the same positions again.
            l.orden = c[6].leftJustified(4, u' ') + c[7] + QStringLiteral(" 0");
            l.idLinea = c[8].toLongLong();
        }
        // The header is taken from the row with the lowest ID. Its depot is that row's depot,
        // while each line keeps its own.
        if (p.lineas.isEmpty()) {
            p.cab.fecha = QDate::fromString(c[9], QStringLiteral("yyyy-MM-dd"));
            p.cab.observaciones = sinBlancosFinales(c[10]);
            p.cab.tecnico = c[11];
            p.cab.motivo = c[12];
            p.cab.deposito = c[3];
        }
        // One annulled row is enough to mark the whole report.
        p.anulado = p.anulado || c[13].toInt() != 0;
        p.lineas.append(l);
    }
    return p;
}

// Drops and splits lines by the same rules as filasEsperadas(), but returns them as lines with
// positive-as-typed quantities, the master's spelling and the depot filled in. The header is
// copied unchanged, even where its depot is empty.
Parte Oraculo::comoGuardado(const Parte& parte) const {
    Parte p;
    p.cab = parte.cab;
    const QString depositoCabecera =
        parte.cab.deposito.isEmpty() ? maestro_.depositoPorDefecto() : parte.cab.deposito;
    for (const Linea& l : parte.lineas) {
        if (!seGraba(l)) continue;
        Linea base = l;
        base.codigo = maestro_.articulo(l.codigo)->codigo.trimmed();
        if (base.deposito.isEmpty()) base.deposito = depositoCabecera;
        base.lotes.clear();
        if (!l.conLotes) {
            p.lineas.append(base);
            continue;
        }
        // A line of 5 taken as 3 from one lot and 2 from another becomes two lines, of 3 and 2,
        // each with its single lot; the other fields are copied to both.
        for (const LoteVisto& v : l.lotes) {
            if (v.cantidad == 0) continue;
            Linea una = base;
            una.cantidad = v.cantidad;
            una.lotes = {v};
            p.lineas.append(una);
        }
    }
    return p;
}

}  // namespace Jornada
