// The storekeeper's actions on the report window: its header, its number,
// its remarks, the work orders ticked and the lines typed, each kept in the
// walker's record as typed, and what the window shows checked against it.

#include <QApplication>
#include <QRegularExpression>

#include "common/regional.h"
#include "jornada/panolero.h"
#include "platform/ui/check_box.h"
#include "voucher_class/grilla_parte.h"

namespace Jornada {

using namespace GrillaParte;

namespace {

// A number as the storekeeper means it: digits, blanks around them allowed,
// more than zero. Anything else is no number and must be refused.
qint64 numeroPlano(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 8) return 0;
    for (QChar c : t)
        if (!c.isDigit()) return 0;
    return t.toLongLong();
}

bool soloCifras(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

void JornadaTest::reiniciaRegistro() {
    // The basket outlives the report: what it received from it goes or
    // becomes its own, as the window lets it go; followed as shown.
    for (LineaCesta& l : cesta_) {
        l.origen = 0;
        l.cambiada = false;
    }
    cestaSabida_ = false;
    quitadasCesta_.clear();
    recibidasEnSeleccion_.clear();
    pantalla_ = Parte{};
    pantalla_.cab.fecha = QDate::currentDate();
    numeroTecleado_ = false;
    correccion_ = false;
    cabeceraTraida_.clear();
    enLineas_ = false;
    claveIncierta_ = false;
    // The number the window proposes now already counts what another
    // workstation stored before.
    otraEstacionGrabo_ = false;
}

// ---------------------------------------------------------------- header

// The header's code boxes typed: what each shows afterwards is the record's.
// A refusal is mostly followed by what its box asks: a code that exists.
void JornadaTest::cabeceraEntera(const Accion& a) {
    adelante(parte());
    struct Campo {
        const char* dataField;
        QString texto;
        QString* registro;
    };
    const Campo campos[] = {{"IdDeposito", QString::number(a.a), &pantalla_.cab.deposito},
                            {"IdMotivoStock", a.texto, &pantalla_.cab.motivo},
                            {"IdTecnico", a.b ? QString::number(a.b) : QString(), &pantalla_.cab.tecnico}};
    for (const Campo& c : campos) {
        const std::size_t marca = marcaCajas();
        if (!cajaCabecera(c.dataField, c.texto)) continue;
        const bool rechazada = marcaCajas() > marca;
        if (rechazada && siguienteBit()) cajaCabecera(c.dataField, QStringLiteral("1"));
        const QString muestra = textoCaja(c.dataField).trimmed();
        if (!rechazada && soloCifras(c.texto) && muestra != c.texto)
            falla(QStringLiteral("mostrado-cabecera"), QStringLiteral("se tecleó %1 en %2 y la caja muestra %3")
                                                           .arg(c.texto, QString::fromLatin1(c.dataField), muestra));
        *c.registro = muestra;
    }
    buscar();
}

void JornadaTest::codigoCabecera(const Accion& a) {
    adelante(parte());
    const char* const dataFields[] = {"IdDeposito", "IdMotivoStock", "IdTecnico"};
    QString* registros[] = {&pantalla_.cab.deposito, &pantalla_.cab.motivo, &pantalla_.cab.tecnico};
    const std::size_t marca = marcaCajas();
    if (!cajaCabecera(dataFields[a.a % 3], a.texto)) return;
    if (marcaCajas() > marca && siguienteBit()) cajaCabecera(dataFields[a.a % 3], QStringLiteral("1"));
    *registros[a.a % 3] = textoCaja(dataFields[a.a % 3]).trimmed();
}

void JornadaTest::fecha(const Accion& a) {
    adelante(parte());
    QDate meant;
    QString texto = a.texto;
    if (a.texto.startsWith(u'-')) {
        meant = QDate::currentDate().addDays(-a.texto.mid(1).toInt());
        texto = Regional::TextoFechaCorta(meant);
    }
    const std::size_t marca = marcaCajas();
    if (!cajaCabecera("FECHA", texto)) return;
    const bool rechazada = cajasDesde(marca).join(u' ').contains(QStringLiteral("Fecha"));
    // Letters the box does not take never reach it: what it shows is the record's.
    if (!meant.isValid() && !rechazada && textoCaja("FECHA").trimmed() != texto.trimmed()) {
        pantalla_.cab.fecha = fechaDeCaja(textoCaja("FECHA"));
        return;
    }
    if (meant.isValid() && rechazada)
        falla(QStringLiteral("fecha-rechazada"), QStringLiteral("la fecha %1 se rechazó: %2").arg(texto, cajasDesde(marca).join(u' ')));
    if (!meant.isValid() && !rechazada && !texto.isEmpty())
        falla(QStringLiteral("fecha-no-rechazada"), QStringLiteral("la fecha \"%1\" no es una fecha y se aceptó").arg(texto));
    if (meant.isValid()) {
        pantalla_.cab.fecha = meant;
        return;
    }
    // As its box asks: a date that is one.
    if (rechazada && siguienteBit()) {
        meant = QDate::currentDate().addDays(-3);
        const std::size_t otra = marcaCajas();
        cajaCabecera("FECHA", Regional::TextoFechaCorta(meant));
        if (marcaCajas() == otra) pantalla_.cab.fecha = meant;
    } else {
        pantalla_.cab.fecha = QDate();
    }
}

void JornadaTest::observaciones(const Accion& a) {
    FrmMvFermiat& w = parte();
    adelante(w);
    Ui::TextBox* box = caja("ControladoPor");
    if (!usable(box)) return;
    QTest::mouseClick(box, Qt::LeftButton);
    if (QApplication::focusWidget() != box) return;
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (a.a)
        pega(a.texto);
    else
        escribe(a.texto);
    // A one-line box takes a pasted line break as a blank.
    const QString esperado = QString(a.texto).replace(u'\n', u' ');
    if (box->text() != esperado)
        falla(QStringLiteral("mostrado-observaciones"),
              QStringLiteral("se %1 «%2» en \"Observaciones\" y la caja tiene «%3»")
                  .arg(a.a ? QStringLiteral("pegó") : QStringLiteral("tecleó"), QString(a.texto).replace(u'\n', QStringLiteral("\\n")),
                       box->text().replace(u'\n', QStringLiteral("\\n"))));
    pantalla_.cab.observaciones = box->text();
    while (pantalla_.cab.observaciones.endsWith(u' ')) pantalla_.cab.observaciones.chop(1);
    (void)tecleadoEnObservaciones();
}

void JornadaTest::buscar() {
    FrmMvFermiat& w = parte();
    const bool antes = w.MSFlexGrid2->isEnabled();
    if (usable(w.CmdBuscar))
        clic(w.CmdBuscar);
    else
        atajo(Qt::Key_B);
    // The report takes its lines: none yet.
    if (!antes && w.MSFlexGrid2->isEnabled()) {
        enLineas_ = true;
        pantalla_.lineas.clear();
        sigueLoVisto(true, QStringLiteral("mostrado-lineas"));
    }
}

// ---------------------------------------------------------------- the number

bool JornadaTest::tecleaNumero(const QString& sucursal, const QString& numero, const QString& letra, bool& letraRehusada) {
    letraRehusada = false;
    struct Parte_ {
        const char* dataField;
        QString texto;
        qint64 valor;
        QString plano;
    };
    const Parte_ partes[] = {{"SUCURSAL", sucursal, numeroPlano(sucursal), QStringLiteral("1")},
                             {"NUMERO", numero, numeroPlano(numero), QString::number(std::max<qint64>(1, numeroPlano(numero)))}};
    for (const Parte_& p : partes) {
        const std::size_t marca = marcaCajas();
        if (!cajaCabecera(p.dataField, p.texto)) return false;
        const bool rechazada = marcaCajas() > marca;
        // A number that is no number is refused where it was typed; branch 2
        // may be outside the books and refused too.
        if (p.valor == 0 && !rechazada)
            falla(QStringLiteral("numero-no-rechazado"),
                  QStringLiteral("\"%1\" en %2 no es un número y se aceptó: la caja muestra \"%3\"")
                      .arg(p.texto, QString::fromLatin1(p.dataField), textoCaja(p.dataField)));
        if (p.valor > 0 && rechazada && p.valor == 1)
            falla(QStringLiteral("numero-rechazado"), QStringLiteral("\"%1\" en %2 se rechazó: %3")
                                                          .arg(p.texto, QString::fromLatin1(p.dataField), cajasDesde(marca).join(u' ')));
        // As its box asks (or as the storekeeper who sees a number he did
        // not mean): the number typed plainly.
        if (p.valor == 0 || rechazada) {
            if (!cajaCabecera(p.dataField, p.plano)) return false;
        } else if (numeroPlano(textoCaja(p.dataField)) != p.valor) {
            falla(QStringLiteral("mostrado-numero"), QStringLiteral("se tecleó \"%1\" en %2 y la caja muestra \"%3\"")
                                                         .arg(p.texto, QString::fromLatin1(p.dataField), textoCaja(p.dataField)));
        }
    }
    const std::size_t marca = marcaCajas();
    if (!cajaCabecera("LETRA", letra)) return false;
    if (letra.trimmed().toUpper() != u"X") {
        letraRehusada = true;
        if (marcaCajas() == marca)
            falla(QStringLiteral("numero-no-rechazado"), QStringLiteral("la letra \"%1\" se aceptó").arg(letra));
        return cajaCabecera("LETRA", QStringLiteral("X"));
    }
    return true;
}

void JornadaTest::numero(const Accion& a) {
    adelante(parte());
    QStringList t = a.teclas;
    if (t.size() != 3) return;
    if (a.b == 0) {
        // The report another workstation stored meanwhile, typed plainly.
        if (ultimaDeOtra_.isEmpty()) return;
        t = {QString::number(ultimaDeOtra_.left(4).toInt()), QString::number(ultimaDeOtra_.mid(4, 8).toInt()),
             ultimaDeOtra_.mid(12)};
    }
    const std::size_t marca = marcaCajas();
    // The letter's box reads the whole number: another number there, even
    // one refused (a letter no book has, a kit's components), ends the
    // stored header the boxes were given, and the stored report's number
    // typed after it brings the header back again. A branch or number
    // refused in its own box reads no number.
    bool letraRehusada = false;
    if (!tecleaNumero(t[0], t[1], t[2], letraRehusada)) {
        claveIncierta_ = true;
        return;
    }
    if (letraRehusada) cabeceraTraida_.clear();
    const QString clave = QStringLiteral("%1%2X")
                              .arg(numeroPlano(textoCaja("SUCURSAL")), 4, 10, QLatin1Char('0'))
                              .arg(numeroPlano(textoCaja("NUMERO")), 8, 10, QLatin1Char('0'));
    if (cajasDesde(marca).join(u' ').contains(QStringLiteral("guarda los insumos"))) {
        // A kit's component voucher is no report: refused, and the storekeeper
        // types another. Until he does, the window replaces no stored report:
        // the one corrected before no longer is, and what its rows issued
        // against a work order counts as issued.
        claveIncierta_ = true;
        cabeceraTraida_.clear();
        correccion_ = false;
        return;
    }
    // The header comes back once per number (also when another workstation
    // stored it after it was typed): typed again, with no other number
    // between, it stays as the storekeeper left it.
    const bool yaCargada = cabeceraTraida_ == clave;
    numeroTecleado_ = true;
    claveIncierta_ = false;
    pantalla_.cab.clave = clave;
    correccion_ = guardados_.contains(clave);
    if (!correccion_) cabeceraTraida_.clear();
    if (!correccion_ || yaCargada) return;
    cabeceraTraida_ = clave;
    // A stored report's number brings its header back, whoever stored it.
    const Cabecera& g = guardados_[clave].cab;
    Cabecera& c = pantalla_.cab;
    c.fecha = g.fecha;
    c.deposito = g.deposito;
    c.motivo = g.motivo;
    c.tecnico = g.tecnico;
    c.observaciones = g.observaciones;
    const QString vista = QStringList{textoCaja("FECHA").trimmed(), textoCaja("IdDeposito").trimmed(),
                                      textoCaja("IdMotivoStock").trimmed(), textoCaja("IdTecnico").trimmed(),
                                      textoCaja("ControladoPor")}
                              .join(QStringLiteral(" | "));
    const QString esperada = QStringList{Regional::TextoFechaCorta(g.fecha), g.deposito, g.motivo, g.tecnico, g.observaciones}
                                 .join(QStringLiteral(" | "));
    if (vista != esperada)
        falla(QStringLiteral("cabecera-de-correccion"),
              QStringLiteral("el número %1 es de un parte guardado: la cabecera muestra «%2» y el parte guardado es «%3»")
                  .arg(numeroLegible(clave), vista, esperada));
    // What the boxes show is what the correction stores.
    c.fecha = fechaDeCaja(textoCaja("FECHA"));
    c.deposito = textoCaja("IdDeposito").trimmed();
    c.motivo = textoCaja("IdMotivoStock").trimmed();
    c.tecnico = textoCaja("IdTecnico").trimmed();
    c.observaciones = textoCaja("ControladoPor");
}

// ---------------------------------------------------------------- work orders

// What a work order's supply line may still issue: what it asks for less
// what was issued against it (and not given back), the report being
// corrected left out.
double JornadaTest::aplicable(const QString& orden, qint64 linea) {
    const QString propio = correccion_ ? pantalla_.cab.clave : QString();
    const QString fila = cruda_.filas(
        QStringLiteral("SELECT i.Cantidad, IFNULL((SELECT -SUM(s.Cantidad) - IFNULL(SUM((SELECT SUM(d.Cantidad) FROM "
                       "V_MV_STOCK d WHERE d.TC <> 'PE' AND d.TC_Origen = 'PE' AND d.Anulado = 0 AND d.Id_Origen = "
                       "s.ID)), 0) FROM V_MV_STOCK s WHERE s.TC = 'PE' AND s.Anulado = 0 AND s.Cantidad < 0 AND "
                       "s.TC_Origen = 'OT' AND s.Id_Origen = i.id AND s.IdComprobante_Origen = i.IDCOMPROBANTE AND "
                       "NOT (s.IdComprobante = '%1' AND s.IdComplemento = 0)), 0) FROM V_MV_CpteInsumos i WHERE i.id = %2")
            .arg(propio)
            .arg(linea)).value(0);
    Q_UNUSED(orden);
    return std::max(0.0, fila.section(u'|', 0, 0).toDouble() - std::max(0.0, fila.section(u'|', 1, 1).toDouble()));
}

void JornadaTest::marcaOrden(const Accion& a) {
    FrmMvFermiat& w = parte();
    adelante(w);
    Ui::ListView& lista = *w.lvwDB;
    const int cuantas = lista.ListItems().Count();
    if (!usable(&lista) || cuantas == 0) return;
    if ((w.ChkCompleta->Value() == Ui::CheckBox::vbChecked) != (a.b != 0)) clic(w.ChkCompleta);
    const bool completa = w.ChkCompleta->Value() == Ui::CheckBox::vbChecked;
    Ui::ListItem item = lista.ListItems().Item(1 + a.a % cuantas);
    const QString clave = item.Key();
    const bool marcada = item.Checked();
    lista.scrollToItem(item.item());
    const QRect fila = lista.visualItemRect(item.item());
    const int x = lista.header()->sectionViewportPosition(0) + lista.columnWidth(0) * 3 / 4;
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(x, fila.center().y()));
    if (QApplication::focusWidget() != &lista) return;
    // The open edit a tick or untick meets is the window's to settle: what
    // follows is told by what it shows.
    const bool editorAbierto = !w.txtEdit2->isHidden();
    QTest::keyClick(&lista, Qt::Key_Space);
    if (item.Checked() == marcada) {
        sigueLoVisto(false, QString());
        return;
    }
    if (marcada) {
        for (qsizetype i = pantalla_.lineas.size() - 1; i >= 0; --i)
            if (pantalla_.lineas[i].idLinea > 0 && pantalla_.lineas[i].orden.compare(clave, Qt::CaseInsensitive) == 0)
                pantalla_.lineas.removeAt(i);
    } else {
        for (const LineaOrden& o : maestro_.lineasOrden(clave)) {
            Linea l;
            const Articulo* art = maestro_.articulo(o.articulo);
            l.codigo = art ? art->codigo.trimmed() : o.articulo;
            l.unidad = o.unidad;
            l.cantidad = completa ? aplicable(clave, o.id) : 0;
            l.orden = clave;
            l.idLinea = o.id;
            l.numero = ++numeroLinea_;
            pantalla_.lineas.append(l);
        }
    }
    if (editorAbierto) {
        sigueLoVisto(false, QString());
        return;
    }
    sigueLoVisto(true, QStringLiteral("mostrado-orden"));
}

// ---------------------------------------------------------------- lines

// One line typed by keys into a row: its code, Enter to the unit, Enter,
// Enter to the quantity, the quantity and Enter. The record holds it as
// typed; what the window then shows, and where the next key lands, are
// checked: a line typed after another goes on from the next row's code.
void JornadaTest::registraLineaNueva(int fila, const QString& codigo, double cantidad) {
    int posicion = 0;
    for (const FilaVista& v : filasVistas())
        if (v.fila < fila) ++posicion;
    const Articulo* art = maestro_.articulo(codigo);
    Linea l;
    l.codigo = codigo.trimmed();
    l.unidad = art ? art->unidad : QString();
    l.cantidad = cantidad;
    l.numero = ++numeroLinea_;
    pantalla_.lineas.insert(std::min<qsizetype>(posicion, pantalla_.lineas.size()), l);
}

bool JornadaTest::tecleaLinea(int fila, const QString& codigo, const QString& cantidad, bool seguida) {
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const Articulo* art = maestro_.articulo(codigo);
    bool ok = false;
    const double q = numeroTecleado(cantidad, &ok);
    registraLineaNueva(fila, codigo, q);
    const std::size_t marca = marcaCajas();
    escribe(codigo);
    pulsa(QStringLiteral("Enter"));
    if (marcaCajas() > marca) return false;  // the code refused
    // Enter on to the quantity, as the storekeeper sees the cursor go; it
    // walks the line's own cells.
    for (int i = 0; i < 4 && g.Col() != ColCantidad && g.Row() == fila && marcaCajas() == marca; ++i)
        pulsa(QStringLiteral("Enter"));
    if (marcaCajas() > marca) return false;
    if (g.Row() != fila) {
        falla(QStringLiteral("enter-sale-de-la-linea"),
              QStringLiteral("Enter tras el código %1 de la fila %2 llevó el cursor a la celda (%3, %4)")
                  .arg(codigo)
                  .arg(fila)
                  .arg(g.Row())
                  .arg(g.Col()));
        if (!clicCelda(g, fila, ColCantidad)) return false;
    }
    if (g.Col() != ColCantidad) return false;
    const QString antes = dondeEstaElFoco();
    escribe(cantidad);
    const QString tras = dondeEstaElFoco() + (w.txtEdit2->isHidden() ? QStringLiteral(", sin editor") : QStringLiteral(", editor «") + w.txtEdit2->text() + u'»');
    pulsa(QStringLiteral("Enter"));
    QApplication::processEvents();
    if (marcaCajas() > marca) return false;
    if (!art || !ok) return false;
    // A dialog the quantity opened gave the keyboard back to the report, as
    // the window system does.
    if (QApplication::activeWindow() != &w) adelante(w);
    // The row shows what was typed: the article, its unit, the quantity (of
    // a tracked article, the quantity its lots came to).
    const Linea* registrada = lineaDeFila(fila);
    FilaVista vista;
    for (const FilaVista& v : filasVistas())
        if (v.fila == fila) vista = v;
    const double esperada = registrada ? registrada->cantidad : q;
    // A tracked article's quantity is what its dialog settled, when the
    // dialog was accepted; left, the window keeps what it keeps.
    const bool cantidadSabida = !(art->lote || art->serie) || (registrada && registrada->conLotes);
    if (vista.codigo.compare(codigo.trimmed(), Qt::CaseInsensitive) != 0 ||
        vista.unidad.compare(art->unidad, Qt::CaseInsensitive) != 0 ||
        (cantidadSabida && !mismoNumero(vista.cantidad, esperada)))
        falla(seguida ? QStringLiteral("mostrado-lineas-seguidas") : QStringLiteral("mostrado-linea"),
              QStringLiteral("se tecleó %1 %2 en la fila %3 y muestra «%4 %5 %6» (antes de la cantidad el teclado "
                             "estaba en %7; tras ella en %8)")
                  .arg(codigo, cantidad)
                  .arg(fila)
                  .arg(vista.codigo, vista.cantidad, vista.unidad, antes, tras));
    sigueLoVisto(false, QString());
    // The next line is typed from the next row's code.
    const bool enGrilla = QApplication::focusWidget() == g.viewport() || QApplication::focusWidget() == &g ||
                          QApplication::focusWidget() == w.txtEdit2;
    if (!enGrilla || g.Row() != fila + 1 || g.Col() != ColArticulo) {
        falla(QStringLiteral("tecla-tras-cantidad"),
              QStringLiteral("tras la cantidad de la fila %1 y Enter, la próxima tecla va a %2 y no al código de la fila %3")
                  .arg(fila)
                  .arg(dondeEstaElFoco())
                  .arg(fila + 1));
        // The storekeeper clicks where he means to go on.
        if (g.Rows() <= fila + 1) return false;
        if (!clicCelda(g, fila + 1, ColArticulo)) return false;
    }
    return true;
}

void JornadaTest::linea(const Accion& a) {
    FrmMvFermiat& w = parte();
    adelante(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    if (!usable(&g)) return;
    int fila = -1;
    if (a.a == 3 && g.Rows() > 2) {
        fila = g.FixedRows() + a.b % (g.Rows() - g.FixedRows());
    } else {
        // The empty row after the last line, where lines are typed.
        for (int r = g.Rows() - 1; r >= g.FixedRows() && g.TextMatrix(r, 0).isEmpty(); --r) fila = r;
        // Every row holds a line: Insert on the last one makes an empty row.
        if (fila < 0 && clicCelda(g, g.Rows() - 1, ColArticulo)) {
            pulsa(QStringLiteral("Insert"));
            if (g.TextMatrix(g.Rows() - 2, 0).isEmpty()) fila = g.Rows() - 2;
        }
    }
    if (fila < 0 || !clicCelda(g, fila, ColArticulo)) {
        sigueLoVisto(false, QString());
        return;
    }
    // The usual walk into an empty row is the walker's to know; any other
    // is followed by what the window shows.
    const QStringList usual{QStringLiteral("Enter"), QStringLiteral("Enter"), QStringLiteral("Enter")};
    const bool vacia = g.TextMatrix(fila, ColArticulo).isEmpty() && w.txtEdit2->isHidden();
    if (vacia && a.teclas.size() == 5 && a.teclas.mid(0, 3) == usual && a.teclas[4] == u"Enter") {
        tecleaLinea(fila, a.texto, a.teclas[3].mid(1), false);
        sigueLoVisto(false, QString());
        return;
    }
    // A line typed into an empty row (one Insert made above a line, too)
    // takes its place in the record among the lines shown, so that a lot
    // dialog its keys open is its own and not the line's now below it.
    if (vacia) registraLineaNueva(fila, a.texto, 0);
    escribe(a.texto);
    for (const QString& t : a.teclas) {
        if (t == u"ClicCantidad")
            clicCelda(g, fila, ColCantidad);
        else
            pulsa(t);
    }
    sigueLoVisto(false, QString());
}

void JornadaTest::lineasSeguidas(const Accion& a) {
    FrmMvFermiat& w = parte();
    adelante(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    if (!usable(&g) || !w.txtEdit2->isHidden()) return;
    // From the empty row after the last line.
    int fila = g.Rows() - 1;
    if (!g.TextMatrix(fila, ColArticulo).isEmpty()) return;
    while (fila > g.FixedRows() && g.TextMatrix(fila - 1, ColArticulo).isEmpty()) --fila;
    if (!clicCelda(g, fila, ColArticulo)) return;
    for (const QString& par : a.teclas) {
        const QString codigo = par.section(u'|', 0, 0);
        QString cantidad = par.section(u'|', 1, 1);
        const Articulo* art = maestro_.articulo(codigo);
        if (!art) continue;
        // An article kept by lot or serial number is issued whole.
        if ((art->lote || art->serie) && numeroTecleado(cantidad) != std::floor(numeroTecleado(cantidad)))
            cantidad = QStringLiteral("1");
        if (!tecleaLinea(fila, codigo, cantidad, true)) break;
        ++fila;
    }
    sigueLoVisto(false, QString());
}

}  // namespace Jornada
