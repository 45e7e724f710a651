// The storekeeper's actions in the article lookup and its basket: lines
// added, changed, put in another unit and removed, selections saved and
// loaded by name and from their list, the quantity panel, and the basket
// handed back to the report. The walker keeps the basket as it made it, and
// from it and the articles' equivalences what the report must show after.

#include <QApplication>
#include <QLineEdit>

#include "jornada/panolero.h"
#include "platform/ui/frame.h"
#include "voucher_class/grilla_parte.h"

namespace Jornada {

using namespace GrillaParte;

namespace {

QString plegado(const QString& nombre) { return nombre.trimmed().toCaseFolded(); }

QString lineaPropia(const QString& codigo, const QString& unidad, double cantidad) {
    return Maestro::clave(codigo) + u'|' + unidad.trimmed().toUpper() + u'|' + QString::number(cantidad, 'g', 15);
}

}  // namespace

QStringList JornadaTest::propiasDeCesta() const {
    QStringList out;
    for (const LineaCesta& l : cesta_)
        if (l.origen == 0) out << lineaPropia(l.codigo, l.unidad, l.cantidad);
    return out;
}

// The lookup brought forward on its basket, when it is open.
FrmConsArticulos* JornadaTest::cestaAdelante() {
    FrmConsArticulos* c = consulta();
    if (!c || !c->isVisible()) return nullptr;
    adelante(*c);
    pestanaCesta(*c);
    return c;
}

// The selection's name box clicked, with the keyboard in it.
Ui::TextBox* JornadaTest::cajaNombre(FrmConsArticulos& c) {
    Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
    if (!usable(nombre)) return nullptr;
    QTest::mouseClick(nombre, Qt::LeftButton);
    return QApplication::focusWidget() == nombre ? nombre : nullptr;
}

void JornadaTest::borrador(const Accion& a) {
    FrmMvFermiat& w = parte();
    adelante(w);
    const bool abierta = consulta() && consulta()->isVisible();
    // A line whose cell holds no number, or an edit still open, reaches the
    // basket as the window settles it: followed as shown.
    bool sabida = w.txtEdit2->isHidden();
    for (const FilaVista& v : filasVistas()) {
        bool ok = false;
        numeroTecleado(v.cantidad, &ok);
        sabida = sabida && ok;
    }
    // Mostly, a refused edit still open in the report is left first.
    if (a.a != 0 && !w.txtEdit2->isHidden()) {
        QTest::keyClick(w.txtEdit2, Qt::Key_Escape);
        QApplication::processEvents();
        sigueLoVisto(false, QString());
    }
    if (usable(w.CmdBorrador))
        clic(w.CmdBorrador);
    else
        atajo(Qt::Key_B);
    FrmConsArticulos* c = consulta();
    if (!c) return;
    adelante(*c);
    pestanaCesta(*c);
    if (abierta) {
        // Brought forward again, the basket keeps what was done in it and
        // takes what the report changed meanwhile: followed as shown.
        cestaSabida_ = false;
        sigueCestaVista(false, QString());
        return;
    }
    // A fresh basket holds the report's lines.
    cestaSabida_ = true;
    cesta_.clear();
    quitadasCesta_.clear();
    recibidasEnSeleccion_.clear();
    propiasCargadas_.clear();
    nombreSinComprobar_ = false;
    for (const Linea& l : pantalla_.lineas)
        cesta_.append({l.codigo, l.cantidad, l.unidad, l.numero, false});
    sigueCestaVista(sabida, QStringLiteral("cesta-recibida"));
}

void JornadaTest::cestaAgrega(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    Ui::FlexGrid& g = *c->MSFlexGrid2;
    if (!clicCelda(g, g.Rows() - 1, 0) || !g.TextMatrix(g.Rows() - 1, 0).isEmpty()) {
        sigueCestaVista(false, QString());
        return;
    }
    const Articulo* art = maestro_.articulo(a.texto);
    const std::size_t marca = marcaCajas();
    escribe(a.texto);
    pulsa(QStringLiteral("Enter"));
    if (g.Col() != ColCantidad || marcaCajas() > marca || !art) {
        sigueCestaVista(false, QString());
        return;
    }
    const QString cantidad = a.teclas.value(0);
    escribe(cantidad);
    bool ok = false;
    const double q = numeroTecleado(cantidad, &ok);
    cesta_.append({art->codigo.trimmed(), ok ? q : 0, art->unidad, 0, false});
    // Sometimes the quantity is left unconfirmed in its cell.
    if (a.a == 1) {
        sigueCestaVista(ok, QStringLiteral("cesta-mostrada"));
        // A text the basket refuses, left in its editor, is refused by the
        // next move that takes it, and the cell keeps the quantity it had:
        // from here the basket is followed as shown.
        if (!ok) cestaSabida_ = false;
        return;
    }
    pulsa(QStringLiteral("Enter"));
    if (marcaCajas() > marca) {
        // Refused: the refused text is selected, and what its box asks for
        // replaces it.
        escribe(QStringLiteral("1"));
        pulsa(QStringLiteral("Enter"));
        cesta_.last().cantidad = 1;
        const QList<LineaCesta> vistas = cestaVista();
        if (!vistas.isEmpty() && !ok)
            sigueCestaVista(true, QStringLiteral("cesta-cantidad-rechazada"));
        else
            sigueCestaVista(false, QString());
        return;
    }
    sigueCestaVista(ok && q >= 0, QStringLiteral("cesta-mostrada"));
}

void JornadaTest::cestaCambia(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    Ui::FlexGrid& g = *c->MSFlexGrid2;
    if (g.Rows() <= 1) return;
    const int fila = 1 + a.a % (g.Rows() - 1);
    const QString codigo = g.TextMatrix(fila, ColArticulo).trimmed();
    if (!clicCelda(g, fila, ColCantidad)) return;
    const std::size_t marca = marcaCajas();
    escribe(a.texto);
    pulsa(QStringLiteral("Enter"));
    bool ok = false;
    const double q = numeroTecleado(a.texto, &ok);
    // The row's line in the walker's basket: the first of its code.
    int k = -1;
    int ordinal = 0;
    for (int r = 1; r < fila; ++r)
        if (!g.TextMatrix(r, ColArticulo).trimmed().isEmpty()) ++ordinal;
    const QList<LineaCesta> vistas = cestaVista();
    if (!codigo.isEmpty() && ordinal < vistas.size())
        for (qsizetype i = 0; i < cesta_.size(); ++i)
            if (cesta_[i].codigo.compare(codigo, Qt::CaseInsensitive) == 0) {
                k = int(i);
                break;
            }
    if (k < 0 || !ok || q < 0 || marcaCajas() > marca) {
        sigueCestaVista(false, QString());
        return;
    }
    // Which of several lines of one code changed is told by the screen.
    bool unica = true;
    for (qsizetype i = k + 1; i < cesta_.size(); ++i)
        if (cesta_[i].codigo.compare(codigo, Qt::CaseInsensitive) == 0) unica = false;
    if (!unica) {
        sigueCestaVista(false, QString());
        return;
    }
    cesta_[k].cantidad = q;
    if (cesta_[k].origen > 0) cesta_[k].cambiada = true;
    sigueCestaVista(true, QStringLiteral("cesta-mostrada"));
}

void JornadaTest::cestaUnidad(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    Ui::FlexGrid& g = *c->MSFlexGrid2;
    // A line of the basket's own, one code of its kind, is put in another unit.
    QList<int> propias;
    for (qsizetype i = 0; i < cesta_.size(); ++i) {
        int mismas = 0;
        for (const LineaCesta& o : cesta_)
            if (o.codigo.compare(cesta_[i].codigo, Qt::CaseInsensitive) == 0) ++mismas;
        if (cesta_[i].origen == 0 && mismas == 1) propias << int(i);
    }
    if (propias.isEmpty()) return;
    // Half the time a line whose article converts from the unit typed, so
    // that the conversion on the way back is walked often.
    QList<int> convertibles;
    for (int i : propias) {
        const Articulo* art = maestro_.articulo(cesta_[i].codigo);
        if (art && art->unidad.compare(a.texto, Qt::CaseInsensitive) != 0 &&
            maestro_.equivalencia(cesta_[i].codigo, a.texto) != 0)
            convertibles << i;
    }
    const QList<int>& elegibles = a.a % 2 == 0 && !convertibles.isEmpty() ? convertibles : propias;
    const int k = elegibles[(a.a / 2) % elegibles.size()];
    int fila = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, ColArticulo).trimmed().compare(cesta_[k].codigo, Qt::CaseInsensitive) == 0) fila = r;
    if (fila < 0 || !clicCelda(g, fila, ColUnidad)) return;
    const std::size_t marca = marcaCajas();
    escribe(a.texto);
    pulsa(QStringLiteral("Enter"));
    if (marcaCajas() > marca) {
        sigueCestaVista(false, QString());
        return;
    }
    cesta_[k].unidad = a.texto.toUpper();
    sigueCestaVista(true, QStringLiteral("cesta-mostrada"));
}

void JornadaTest::cestaQuita(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    Ui::FlexGrid& g = *c->MSFlexGrid2;
    if (g.Rows() <= 1) return;
    const int fila = 1 + a.a % (g.Rows() - 1);
    const QString codigo = g.TextMatrix(fila, ColArticulo).trimmed();
    const double q = numeroTecleado(g.TextMatrix(fila, ColCantidad));
    if (!clicCelda(g, fila, 0)) return;
    const int filas = g.Rows();
    pulsa(QStringLiteral("Delete"));
    // A key that removed no row (an editor took it) leaves the line the
    // basket's as it was.
    if (g.Rows() >= filas) {
        sigueCestaVista(false, QString());
        return;
    }
    for (qsizetype i = 0; i < cesta_.size() && !codigo.isEmpty(); ++i)
        if (cesta_[i].codigo.compare(codigo, Qt::CaseInsensitive) == 0 && std::abs(cesta_[i].cantidad - q) < 1e-9) {
            if (cesta_[i].origen > 0) quitadasCesta_ << cesta_[i].origen;
            cesta_.removeAt(i);
            break;
        }
    sigueCestaVista(false, QString());
}

void JornadaTest::vaciar() {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    preguntaVaciar_ = true;
    clic(c->CmdVaciar);
    preguntaVaciar_ = false;
    sigueCestaVista(true, QStringLiteral("cesta-vaciada"));
}

// ---------------------------------------------------------------- saved selections

void JornadaTest::seleccionNombre(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    Ui::TextBox* nombre = cajaNombre(*c);
    if (!nombre) return;
    QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
    escribe(a.texto);
    nombreSinComprobar_ = true;
    cargaConTecla(a.texto, a.a ? QStringLiteral("Tab") : QStringLiteral("Enter"));
}

bool JornadaTest::teclaCompruebaNombre(const QString& tecla) {
    FrmConsArticulos* c = consulta();
    if (!c || !c->isVisible() || !c->isActiveWindow()) return false;
    Ui::TextBox* nombre = c->Campo(QStringLiteral("NOMBRE"));
    if (!nombre || QApplication::focusWidget() != nombre) return false;
    // Enter, Esc and the arrows check the name as it stands; Tab only a name
    // typed since it was last checked or filled.
    if (tecla == u"Tab" || tecla == u"Backtab") return nombreSinComprobar_;
    return tecla == u"Enter" || tecla == u"Escape" || tecla == u"Up" || tecla == u"Down";
}

void JornadaTest::cargaConTecla(const QString& texto, const QString& tecla) {
    const std::size_t marca = marcaCajas();
    respuestas_.clear();
    pulsa(tecla);
    nombreSinComprobar_ = false;
    const auto it = maestro_.selecciones.constFind(plegado(texto));
    if (it == maestro_.selecciones.constEnd()) {
        sigueCestaVista(true, QStringLiteral("cesta-seleccion"));
        return;
    }
    // Lines the storekeeper added or changed since the basket was last
    // loaded, saved or emptied are not replaced without asking (the report's
    // lines stay, as they stand).
    const QStringList ahora = propiasDeCesta();
    const bool propias = !ahora.isEmpty() && ahora != propiasCargadas_;
    bool carga = true;
    if (propias) {
        const int respuesta = respuestas_.isEmpty() ? 0 : respuestas_.last().second;
        if (marcaCajas() == marca) {
            falla(QStringLiteral("seleccion-sin-pregunta"),
                  QStringLiteral("el nombre «%1» tecleado con %2 cargó su selección sobre líneas agregadas o cambiadas "
                                 "en la cesta sin preguntar")
                      .arg(texto, tecla));
        } else {
            carga = respuesta == Ui::vbYes;
        }
    }
    if (carga) {
        QList<LineaCesta> nueva;
        for (const LineaSeleccion& s : *it) {
            const Articulo* art = maestro_.articulo(s.articulo);
            nueva.append({art ? art->codigo.trimmed() : s.articulo, s.cantidad, s.unidad, 0, false});
        }
        // The report's lines stay as they stand; the basket's own go. A
        // report's line the selection was saved with from this basket, still
        // as it was, is the selection's line, not a second one.
        const QSet<int> guardadas = recibidasEnSeleccion_.value(plegado(texto));
        QSet<qsizetype> tomadas;
        for (const LineaCesta& l : cesta_) {
            if (l.origen <= 0) continue;
            qsizetype igual = -1;
            for (qsizetype i = 0; guardadas.contains(l.origen) && i < nueva.size() && igual < 0; ++i)
                if (!tomadas.contains(i) && nueva[i].origen == 0 &&
                    nueva[i].codigo.compare(l.codigo, Qt::CaseInsensitive) == 0 &&
                    nueva[i].unidad.trimmed().compare(l.unidad.trimmed(), Qt::CaseInsensitive) == 0 &&
                    std::abs(nueva[i].cantidad - l.cantidad) < 0.00005)
                    igual = i;
            if (igual < 0) {
                nueva.append(l);
                continue;
            }
            tomadas.insert(igual);
            nueva[igual] = l;
        }
        cesta_ = nueva;
        propiasCargadas_ = propiasDeCesta();
    }
    sigueCestaVista(true, QStringLiteral("cesta-seleccion"));
}

void JornadaTest::seleccionLista(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    // A name the list holds, as the storekeeper reads it there.
    QString buscado = plegado(a.texto);
    if (!maestro_.selecciones.contains(buscado)) {
        if (maestro_.selecciones.isEmpty()) return;
        QStringList nombres = maestro_.selecciones.keys();
        nombres.sort();
        buscado = nombres.first();
    }
    const QString texto = maestro_.nombresSeleccion.value(buscado, buscado);
    Ui::TextBox* nombre = cajaNombre(*c);
    if (!nombre) return;
    bool elegida = false;
    modalPropio_ = [this, texto, &elegida](QWidget& lista) {
        if (auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"))) {
            // Clicked, and typed key by key, accented letters too.
            QTest::mouseClick(buscar, Qt::LeftButton);
            escribe(texto);
            QTest::keyClick(buscar, Qt::Key_Return);
            elegida = true;
        }
    };
    QTest::keyClick(nombre, Qt::Key_F5);
    modalPropio_ = nullptr;
    if (!elegida) {
        sigueCestaVista(false, QString());
        return;
    }
    // Every line of the basket stays, after the selection's, which come in
    // at the top; what the selection brought counts as loaded. The list
    // writes the name into the box.
    nombreSinComprobar_ = false;
    propiasCargadas_.clear();
    QList<LineaCesta> traidas;
    for (const LineaSeleccion& s : maestro_.selecciones.value(buscado)) {
        const Articulo* art = maestro_.articulo(s.articulo);
        traidas.append({art ? art->codigo.trimmed() : s.articulo, s.cantidad, s.unidad, 0, false});
        propiasCargadas_ << lineaPropia(traidas.last().codigo, s.unidad, s.cantidad);
    }
    cesta_ = traidas + cesta_;
    sigueCestaVista(true, QStringLiteral("cesta-seleccion-lista"));
}

bool JornadaTest::editorCestaRehusa(FrmConsArticulos& c) {
    if (c.txtEdit2->isHidden()) return false;
    Ui::FlexGrid& g = *c.MSFlexGrid2;
    const QString t = c.txtEdit2->text().trimmed();
    if (g.Col() == ColCantidad) {
        // A number, without a sign; an empty quantity is none.
        bool ok = false;
        const double q = numeroTecleado(t, &ok);
        return !t.isEmpty() && (!ok || q < 0 || t.contains(u'-') || t.contains(u'+'));
    }
    // A code other than the cell's that names no article.
    return g.Col() == ColArticulo && !t.isEmpty() &&
           t.compare(g.TextMatrix(g.Row(), ColArticulo).trimmed(), Qt::CaseInsensitive) != 0 && !maestro_.articulo(t);
}

void JornadaTest::seleccionGuarda(const Accion& a) {
    FrmConsArticulos* c = cestaAdelante();
    if (!c) return;
    if (!usable(c->CmdGuardaBorrador)) return;
    Ui::TextBox* nombre = cajaNombre(*c);
    if (!nombre) return;
    QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
    escribe(a.texto);
    nombreSinComprobar_ = true;
    // A quantity or code left open in the basket's editor is taken first:
    // one the cell refuses is told in a box, and nothing is saved.
    const bool rehusada = editorCestaRehusa(*c);
    const std::size_t marca = marcaCajas();
    respuestas_.clear();
    clic(c->CmdGuardaBorrador);
    if (rehusada) {
        if (marcaCajas() == marca)
            falla(QStringLiteral("seleccion-guardada"),
                  QStringLiteral("«Guardar» con «%1» en la cesta sin confirmar no lo rehusó").arg(c->txtEdit2->text()));
        sigueCestaVista(false, QString());
        return;
    }
    const QString k = plegado(a.texto);
    const QString anterior = maestro_.nombresSeleccion.value(k);
    bool guarda = true;
    if (!anterior.isNull() && anterior != a.texto.trimmed()) {
        // Another spelling of a stored name: asked before it is overwritten.
        if (marcaCajas() == marca || respuestas_.isEmpty())
            falla(QStringLiteral("seleccion-sin-pregunta"),
                  QStringLiteral("«%1» se guardó sobre la selección «%2» sin preguntar").arg(a.texto, anterior));
        else
            guarda = respuestas_.last().second == Ui::vbYes;
        if (guarda) otroNombre_.insert(k, anterior);
    }
    if (guarda) {
        ++cuentas_.seleccionesGuardadas;
        QList<LineaSeleccion> lineas;
        // A code no article has (refused, left in its cell) is no line of it.
        for (const LineaCesta& l : cestaVista())
            if (maestro_.articulo(l.codigo)) lineas.append({Maestro::clave(l.codigo), l.cantidad, l.unidad});
        maestro_.selecciones.insert(k, lineas);
        maestro_.nombresSeleccion.insert(k, a.texto.trimmed());
        QSet<int>& recibidas = recibidasEnSeleccion_[k];
        recibidas.clear();
        for (const LineaCesta& l : cesta_)
            if (l.origen > 0) recibidas.insert(l.origen);
    }
    // The names stored are the names typed.
    QStringList guardados = cruda_.filas(QStringLiteral(
        "SELECT IFNULL(nombre, '<Null>') FROM V_CPTES_MODELO_CAB WHERE TCDefault = '@@@@' ORDER BY 1"));
    QStringList esperados;
    for (auto it = maestro_.nombresSeleccion.cbegin(); it != maestro_.nombresSeleccion.cend(); ++it) {
        const QString otro = otroNombre_.value(it.key());
        esperados << (guardados.contains(otro) ? otro : it.value());
    }
    guardados.sort();
    esperados.sort();
    if (guardados != esperados) {
        falla(QStringLiteral("seleccion-guardada"), QStringLiteral("las selecciones guardadas se llaman «%1» y se "
                                                                   "guardaron como «%2»")
                                                        .arg(guardados.join(QStringLiteral("», «")),
                                                             esperados.join(QStringLiteral("», «"))));
        // Told once: from here on the selections are what the file holds.
        maestro_.leeSelecciones(cruda_);
        otroNombre_.clear();
    }
    sigueCestaVista(false, QString());
    // The basket's own lines are kept under the name now.
    if (guarda) propiasCargadas_ = propiasDeCesta();
}

// ---------------------------------------------------------------- the quantity panel

void JornadaTest::panelCantidad(const Accion& a) {
    FrmConsArticulos* c = consulta();
    if (!c || !c->isVisible()) return;
    adelante(*c);
    QTabBar* pestanas = c->SSTab2->tabBar();
    if (c->SSTab2->currentIndex() != 0 && usable(pestanas))
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    Ui::ListView& lista = *c->ListView1;
    // An empty list is loaded first, as the storekeeper presses "Buscar".
    if (usable(&lista) && lista.topLevelItemCount() == 0 && usable(c->CmdBuscar)) {
        clic(c->CmdBuscar);
        adelante(*c);
    }
    if (!usable(&lista) || lista.topLevelItemCount() == 0 || !c->FrmCantidad->isHidden()) return;
    QTreeWidgetItem* primero = lista.topLevelItem(0);
    lista.scrollToItem(primero);
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, lista.visualItemRect(primero).center());
    if (QApplication::focusWidget() != &lista) return;
    for (int i = 0; i < a.a; ++i) QTest::keyClick(&lista, Qt::Key_Down);
    for (int i = 0; i < a.b; ++i) QTest::keyClick(&lista, Qt::Key_Up);
    QTreeWidgetItem* actual = lista.currentItem();
    if (!actual) return;
    const QString codigo = actual->text(0).trimmed();
    QTest::keyClick(&lista, Qt::Key_Return);
    if (c->FrmCantidad->isHidden()) return;
    ++cuentas_.paneles;
    const Articulo* art = maestro_.articulo(codigo);
    if (!art) return;
    // The panel shows the article its Enter was pressed on.
    if (!c->LblDescripcion->text().contains(art->descripcion.trimmed(), Qt::CaseInsensitive) ||
        c->TxtUnidad->text().trimmed().compare(art->unidad, Qt::CaseInsensitive) != 0)
        falla(QStringLiteral("panel-cantidad"),
              QStringLiteral("Enter en %1 (%2) abrió el panel de cantidad con «%3» en %4")
                  .arg(codigo, art->descripcion, c->LblDescripcion->text(), c->TxtUnidad->text()));
    const QString unidad = c->TxtUnidad->text().trimmed();
    QTest::keyClick(c->TxtCantidad, Qt::Key_A, Qt::ControlModifier);
    escribe(a.texto);
    pulsa(QStringLiteral("Enter"));
    if (!c->FrmCantidad->isHidden()) {
        sigueCestaVista(false, QString());
        return;
    }
    cesta_.append({art->codigo.trimmed(), numeroTecleado(a.texto), unidad, 0, false});
    sigueCestaVista(true, QStringLiteral("cesta-panel"));
}

// ---------------------------------------------------------------- the hand-back

void JornadaTest::devuelve(const Accion& a) {
    FrmConsArticulos* c = consulta();
    if (!c || !c->isVisible()) return;
    adelante(*c);
    // What the report must show: its lines less those removed in the
    // basket, the quantities changed there, and the basket's own lines after
    // them in the article's unit (a box holds its equivalence in units).
    Parte antes = pantalla_;
    Parte despues = pantalla_;
    QString sinEquivalencia, otraUnidad;
    // A line of an unknown code, or of no quantity in another unit, comes
    // back as the window takes it, and so does a report whose lines hold
    // what their cells refuse: followed as shown.
    bool sabido = parte().txtEdit2->isHidden() && cestaSabida_;
    for (const FilaVista& v : filasVistas()) {
        bool ok = false;
        numeroTecleado(v.cantidad, &ok);
        const Articulo* art = maestro_.articulo(v.codigo);
        sabido = sabido && ok && art && v.unidad.compare(art->unidad, Qt::CaseInsensitive) == 0;
    }
    for (const LineaCesta& l : cesta_) sabido = sabido && maestro_.articulo(l.codigo);
    for (qsizetype i = despues.lineas.size() - 1; i >= 0; --i)
        if (quitadasCesta_.contains(despues.lineas[i].numero)) despues.lineas.removeAt(i);
    for (const LineaCesta& l : cesta_) {
        const Articulo* art = maestro_.articulo(l.codigo);
        if (l.origen > 0) {
            if (!l.cambiada) continue;
            for (Linea& r : despues.lineas)
                if (r.numero == l.origen) {
                    r.cantidad = l.cantidad;
                    r.conLotes = false;
                    r.lotes.clear();
                }
            continue;
        }
        if (!art || (l.cantidad == 0 && l.unidad.compare(art->unidad, Qt::CaseInsensitive) != 0)) sabido = false;
        Linea r;
        r.codigo = l.codigo;
        r.unidad = art ? art->unidad : l.unidad;
        // A line without a unit counts in the article's own, as it goes back.
        const bool otra = art && !l.unidad.trimmed().isEmpty() && l.unidad.compare(art->unidad, Qt::CaseInsensitive) != 0;
        double coeficiente = otra ? maestro_.equivalencia(l.codigo, l.unidad) : 1;
        if (otra) {
            otraUnidad = l.codigo + u' ' + l.unidad;
            if (coeficiente == 0 && sinEquivalencia.isEmpty()) sinEquivalencia = otraUnidad;
        }
        r.cantidad = (l.cantidad == 0 ? 1 : l.cantidad) * coeficiente;
        r.numero = ++numeroLinea_;
        despues.lineas.append(r);
    }
    pantalla_ = despues;
    const std::size_t marca = marcaCajas();
    // A basket cell still open is checked before anything goes back, and so
    // is one of the report (what it holds is typed, not yet the line's).
    const bool editorAbierto = !c->txtEdit2->isHidden();
    const bool editorDelParte = !parte().txtEdit2->isHidden();
    // A report whose grid is greyed takes no lines yet (no "Buscar" since
    // its header, or a save running).
    const bool parteSinRenglones = !parte().MSFlexGrid2->isEnabled();
    if (a.a == 0) {
        // As the window system delivers it: the release already waits
        // while the press hands the basket back.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != c) foco = c;
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
        QTest::keyPress(foco, Qt::Key_F2);
    } else {
        clic(c->CmdAceptaCierra);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const bool devuelta = !(FrmConsArticulos::existe() && consulta()->isVisible());
    if (!devuelta && editorAbierto && marcaCajas() > marca && !consulta()->txtEdit2->isHidden()) {
        // The open cell refused: the lookup stays with it, and nothing moved.
        pantalla_ = antes;
        sigueLoVisto(true, QStringLiteral("cesta-devuelta"));
        return;
    }
    if (!sinEquivalencia.isEmpty()) {
        // A line in a unit the article has no equivalence for is refused, and
        // nothing goes back. The report tells first what it cannot take at all
        // (no lines before "Buscar", a save running, its own open cell
        // refused): that refusal need not name the line.
        pantalla_ = antes;
        const QString cajas = cajasDesde(marca).join(u' ');
        const bool rehusada = !devuelta && marcaCajas() > marca;
        const bool nombrada = rehusada && cajas.contains(sinEquivalencia.section(u' ', 0, 0), Qt::CaseInsensitive);
        const bool delParte = rehusada && (editorDelParte || parteSinRenglones);
        if (!nombrada && !delParte)
            falla(QStringLiteral("cesta-unidad"), QStringLiteral("la línea %1 de la cesta no tiene equivalencia en la unidad del artículo y la cesta %2")
                                                      .arg(sinEquivalencia, devuelta ? QStringLiteral("se devolvió") : QStringLiteral("no nombró la línea: ") + cajas));
        sigueLoVisto(false, QString());
        return;
    }
    if (!devuelta) {
        // Refused for another reason (the report is saving, takes no lines
        // yet, or its open cell refused what it holds): nothing moved.
        pantalla_ = antes;
        sigueLoVisto(!editorDelParte, QStringLiteral("cesta-devuelta"));
        return;
    }
    ++cuentas_.devoluciones;
    sigueLoVisto(sabido, otraUnidad.isEmpty() ? QStringLiteral("cesta-devuelta") : QStringLiteral("cesta-unidad"), false);
    cesta_.clear();
    quitadasCesta_.clear();
    recibidasEnSeleccion_.clear();
}

}  // namespace Jornada
