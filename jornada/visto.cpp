// What the storekeeper sees: the report's lines in their visible cells and
// the basket's, compared with the walker's record after every step. Where
// the walker knew what its keys would show, a difference is a failure; the
// record then follows what is shown, as a storekeeper goes on from what he
// sees (what is hidden from him, a line's order and lots, stays the
// walker's own).

#include <QApplication>

#include "jornada/panolero.h"
#include "voucher_class/grilla_parte.h"

namespace Jornada {

using namespace GrillaParte;

double JornadaTest::numeroTecleado(const QString& texto, bool* ok) {
    // A point or a comma marks the decimals, as the cells take them.
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool leido = false;
    const double n = t.toDouble(&leido);
    if (ok) *ok = leido && !t.isEmpty();
    return leido ? n : 0;
}

QDate JornadaTest::fechaDeCaja(const QString& texto) {
    const QString t = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) {
            if (d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

bool JornadaTest::mismoNumero(const QString& visto, double esperado) {
    bool ok = false;
    const double n = numeroTecleado(visto, &ok);
    return (ok || visto.trimmed().isEmpty()) && std::abs(n - esperado) < 1e-6;
}

QList<JornadaTest::FilaVista> JornadaTest::filasVistas() {
    QList<FilaVista> out;
    if (!FrmMvFermiat::existe()) return out;
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const bool editor = !w.txtEdit2->isHidden();
    // What an open editor holds is what its cell takes when it is left or
    // the report checked, emptied included (a quantity so left is blank, and
    // a save makes it 1).
    auto celda = [&](int r, int c) {
        if (editor && r == g.Row() && c == g.Col()) return w.txtEdit2->text().trimmed();
        return g.TextMatrix(r, c).trimmed();
    };
    const bool deposito = g.ColWidth(ColDeposito) > 0 && !g.isColumnHidden(ColDeposito);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        FilaVista f{r, celda(r, ColArticulo), celda(r, ColUnidad), deposito ? celda(r, ColDeposito) : QString(),
                    celda(r, ColCantidad)};
        // Another article's code open in its cell's editor is committed as
        // any typed code is: the line takes the article's unit, and a line
        // without a quantity yet the 1 a code shows as it is confirmed.
        if (editor && r == g.Row() && g.Col() == ColArticulo &&
            f.codigo.compare(g.TextMatrix(r, ColArticulo).trimmed(), Qt::CaseInsensitive) != 0)
            if (const Articulo* art = maestro_.articulo(f.codigo)) {
                f.unidad = art->unidad;
                if (f.cantidad.isEmpty()) f.cantidad = QStringLiteral("1");
            }
        // A unit emptied in its open editor (kept over its cell when the
        // editor is left with Tab) is no unit typed: the line keeps its
        // article's own.
        if (f.unidad.isEmpty())
            if (const Articulo* art = maestro_.articulo(f.codigo)) f.unidad = art->unidad;
        if (!f.codigo.isEmpty()) out << f;
    }
    return out;
}

QList<LineaCesta> JornadaTest::cestaVista() {
    QList<LineaCesta> out;
    FrmConsArticulos* c = consulta();
    if (!c) return out;
    Ui::FlexGrid& g = *c->MSFlexGrid2;
    const bool editor = !c->txtEdit2->isHidden();
    auto celda = [&](int r, int col) {
        if (editor && r == g.Row() && col == g.Col()) return c->txtEdit2->text().trimmed();
        return g.TextMatrix(r, col).trimmed();
    };
    for (int r = 1; r < g.Rows(); ++r) {
        const QString codigo = celda(r, ColArticulo);
        if (codigo.isEmpty()) continue;
        // A line without a unit (the report's line came with its unit cell
        // emptied) counts in its article's own, as the report and the
        // hand-back count it.
        QString unidad = celda(r, ColUnidad);
        if (unidad.isEmpty())
            if (const Articulo* art = maestro_.articulo(codigo)) unidad = art->unidad;
        out.append({codigo, numeroTecleado(celda(r, ColCantidad)), unidad, 0, false});
    }
    return out;
}

QString JornadaTest::textoLinea(const Linea& l) const {
    QString t = QStringLiteral("%1 %2 %3").arg(l.codigo, QString::number(l.cantidad), l.unidad);
    if (!l.deposito.isEmpty()) t += QStringLiteral(" dep ") + l.deposito;
    if (l.idLinea > 0) t += QStringLiteral(" orden ") + l.orden.trimmed() + u'/' + QString::number(l.idLinea);
    if (l.conLotes) {
        QStringList lotes;
        for (const LoteVisto& v : l.lotes) lotes << v.lote + u'/' + v.serie + u'=' + QString::number(v.cantidad);
        t += QStringLiteral(" lotes ") + lotes.join(u',');
    }
    return t;
}

Linea* JornadaTest::lineaDeFila(int fila) {
    const QList<FilaVista> vistas = filasVistas();
    for (qsizetype k = 0; k < vistas.size() && k < pantalla_.lineas.size(); ++k)
        if (vistas[k].fila == fila)
            return vistas[k].codigo.compare(pantalla_.lineas[k].codigo, Qt::CaseInsensitive) == 0 ? &pantalla_.lineas[k]
                                                                                                  : nullptr;
    return nullptr;
}

namespace {

// The longest run of equal codes the two lists share, as pairs of positions;
// among runs as long, the one that keeps most lines on their own rows (a
// code typed over one of two equal lines leaves the other where it was).
QList<QPair<int, int>> alinea(const QStringList& a, const QStringList& b) {
    const int n = int(a.size()), m = int(b.size());
    auto igual = [&](int i, int j) { return a[i].compare(b[j], Qt::CaseInsensitive) == 0; };
    auto valor = [](int i, int j) { return 1000 + (i == j ? 1 : 0); };
    std::vector<std::vector<int>> t(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j) {
            t[i][j] = std::max(t[i + 1][j], t[i][j + 1]);
            if (igual(i, j)) t[i][j] = std::max(t[i][j], t[i + 1][j + 1] + valor(i, j));
        }
    QList<QPair<int, int>> pares;
    for (int i = 0, j = 0; i < n && j < m;) {
        if (igual(i, j) && t[i][j] == t[i + 1][j + 1] + valor(i, j)) {
            pares.append({i, j});
            ++i;
            ++j;
        } else if (t[i + 1][j] >= t[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pares;
}

}  // namespace

void JornadaTest::sigueLoVisto(bool sabido, const QString& clase, bool enOrden) {
    if (!FrmMvFermiat::existe()) return;
    // Keys a walk of the grid sent on into the remarks box: the remarks are
    // what he typed there, as the box shows it.
    if (tecleadoEnObservaciones()) {
        pantalla_.cab.observaciones = textoCaja("ControladoPor");
        while (pantalla_.cab.observaciones.endsWith(u' ')) pantalla_.cab.observaciones.chop(1);
    }
    const QList<FilaVista> vistas = filasVistas();
    const QString depositoCabecera = pantalla_.cab.deposito;
    if (sabido) {
        // A header depot never typed is the one its box shows (the window
        // opens with the default depot there): a line it checks takes that.
        const QString depositoMostrado =
            depositoCabecera.trimmed().isEmpty() ? textoCaja("IdDeposito").trimmed() : depositoCabecera.trimmed();
        // Each line as shown and as recorded, compared in order (or, where
        // the order is the window's to choose, as two lists of lines).
        auto vista = [](const FilaVista& v) {
            return QStringLiteral("%1 %2 %3%4").arg(v.codigo.toUpper(), QString::number(numeroTecleado(v.cantidad)), v.unidad.toUpper(),
                                                    v.deposito.isEmpty() ? QString() : QStringLiteral(" dep ") + v.deposito);
        };
        auto registrada = [&](const Linea& l, bool conDeposito) {
            const QString dep = l.deposito.isEmpty() ? depositoMostrado : l.deposito.trimmed();
            return QStringLiteral("%1 %2 %3%4").arg(l.codigo.toUpper(), QString::number(l.cantidad), l.unidad.toUpper(),
                                                    conDeposito ? QStringLiteral(" dep ") + dep : QString());
        };
        const bool conDeposito = !vistas.isEmpty() && !vistas.first().deposito.isEmpty();
        // A line of a code no article has shows no unit or depot of its own.
        QStringList visto, esperado;
        for (const FilaVista& v : vistas)
            if (maestro_.articulo(v.codigo)) visto << vista(v);
        for (const Linea& l : pantalla_.lineas)
            if (maestro_.articulo(l.codigo)) esperado << registrada(l, conDeposito);
        QStringList a = visto, b = esperado;
        if (!enOrden) {
            a.sort();
            b.sort();
        }
        if (a != b)
            falla(clase, QStringLiteral("el parte muestra\n    ") + visto.join(QStringLiteral("\n    ")) +
                             QStringLiteral("\n  y lo tecleado pide\n    ") + esperado.join(QStringLiteral("\n    ")));
    }
    // The record follows the screen: a line still shown keeps what the
    // walker knows of it; a line new to the screen is what it shows.
    QStringList codigosVistos, codigosRegistro;
    for (const FilaVista& v : vistas) codigosVistos << v.codigo;
    for (const Linea& l : pantalla_.lineas) codigosRegistro << l.codigo;
    const QList<QPair<int, int>> pares = alinea(codigosVistos, codigosRegistro);
    QList<Linea> nuevas;
    for (int k = 0, p = 0; k < int(vistas.size()); ++k) {
        const FilaVista& v = vistas[k];
        Linea l;
        if (p < pares.size() && pares[p].first == k) {
            l = pantalla_.lineas[pares[p].second];
            ++p;
        } else {
            l.numero = ++numeroLinea_;
        }
        l.codigo = v.codigo;
        l.unidad = v.unidad;
        bool ok = false;
        const double q = numeroTecleado(v.cantidad, &ok);
        l.cantidad = ok ? q : 0;
        l.cantidadEnBlanco = v.cantidad.trimmed().isEmpty();
        if (!v.deposito.isEmpty()) l.deposito = v.deposito == depositoCabecera.trimmed() ? QString() : v.deposito;
        nuevas << l;
    }
    pantalla_.lineas = nuevas;
    // Lots a dialog of the step gave a row that the record did not know then.
    const QList<LotesAceptados> pendientes = std::exchange(lotesDelPaso_, {});
    for (const LotesAceptados& p : pendientes)
        if (Linea* l = lineaDeFila(p.fila); l && Maestro::clave(l->codigo) == Maestro::clave(p.articulo)) {
            l->conLotes = true;
            l->lotes = p.lotes;
        }
}

void JornadaTest::sigueCestaVista(bool sabida, const QString& clase) {
    if (!consulta()) return;
    const QList<LineaCesta> vistas = cestaVista();
    auto texto = [](const LineaCesta& l) {
        return QStringLiteral("%1 %2 %3").arg(l.codigo.trimmed().toUpper(), QString::number(l.cantidad), l.unidad.trimmed().toUpper());
    };
    QStringList visto, esperado;
    for (const LineaCesta& l : vistas) visto << texto(l);
    for (const LineaCesta& l : cesta_) esperado << texto(l);
    QStringList a = visto, b = esperado;
    a.sort();
    b.sort();
    if (a != b && !sabida) cestaSabida_ = false;
    if (sabida && cestaSabida_ && a != b)
        falla(clase, QStringLiteral("la cesta muestra\n    ") + visto.join(QStringLiteral("\n    ")) +
                         QStringLiteral("\n  y lo hecho en ella pide\n    ") + esperado.join(QStringLiteral("\n    ")));
    // The basket as shown, each line keeping what the walker knows of it:
    // the same line shown, else a line of the same code.
    QList<LineaCesta> nuevas = vistas;
    QList<LineaCesta> resto = cesta_;
    QList<bool> tomada(nuevas.size(), false);
    for (int pasada = 0; pasada < 2; ++pasada)
        for (qsizetype k = 0; k < nuevas.size(); ++k) {
            if (tomada[k]) continue;
            for (qsizetype i = 0; i < resto.size(); ++i) {
                const bool igual = pasada == 0 ? texto(resto[i]) == texto(nuevas[k])
                                               : resto[i].codigo.compare(nuevas[k].codigo, Qt::CaseInsensitive) == 0;
                if (!igual) continue;
                nuevas[k].origen = resto[i].origen;
                nuevas[k].cambiada = resto[i].cambiada;
                resto.removeAt(i);
                tomada[k] = true;
                break;
            }
        }
    // A line new to the basket of a code the report holds and the basket did
    // not: the report's, received now.
    QSet<int> recibidas;
    for (const LineaCesta& l : nuevas) recibidas.insert(l.origen);
    // A report's line taken out of the basket (or emptied with it) and sent
    // again because it changed in the report is in the basket once more:
    // it stays in the report at the hand-back.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (qsizetype k = 0; k < nuevas.size(); ++k) {
            if (tomada[k] || nuevas[k].origen > 0) continue;
            for (const Linea& l : pantalla_.lineas)
                if (!recibidas.contains(l.numero) && quitadasCesta_.contains(l.numero) == (pasada == 1) &&
                    l.codigo.compare(nuevas[k].codigo, Qt::CaseInsensitive) == 0) {
                    nuevas[k].origen = l.numero;
                    recibidas.insert(l.numero);
                    quitadasCesta_.removeAll(l.numero);
                    break;
                }
        }
    cesta_ = nuevas;
}

QString JornadaTest::dondeEstaElFoco() {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return QStringLiteral("ninguna parte");
    if (FrmMvFermiat::existe()) {
        FrmMvFermiat& w = parte();
        if (foco == w.MSFlexGrid2 || foco == w.txtEdit2)
            return QStringLiteral("la celda (%1, %2) del parte").arg(w.MSFlexGrid2->Row()).arg(w.MSFlexGrid2->Col());
    }
    if (auto* caja = qobject_cast<Ui::TextBox*>(foco); caja && !caja->DataField().isEmpty())
        return QStringLiteral("la caja ") + caja->DataField();
    return foco->objectName().isEmpty() ? QString::fromLatin1(foco->metaObject()->className()) : foco->objectName();
}

}  // namespace Jornada
